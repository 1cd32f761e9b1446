/*
 * Keeps one table of countries and paints each flag pixel by pixel from its design and colours.
 * The names and the textures are both read off that table in its order, so an index into one fits
 * the other. The table and the names are built once for the program, while the textures are made
 * at the first request in each world and kept there.
 */
#include "scenes/menu/flags.hpp"

#include <array>
#include <cmath>

#include "platform/core/color.hpp"
#include "platform/render/image.hpp"

namespace scenes {
namespace {

// 96 x 64 gives every flag a 3:2 shape, whatever its country's official proportions. The measures
// of the designs below are fractions of these two numbers.
constexpr int kFlagWidth = 96;
constexpr int kFlagHeight = 64;

enum class Design {
    Vertical,      // equal bands from left to right
    Horizontal,    // equal bands from top to bottom
    NordicCross,   // field, cross (with an inner cross when a third colour is given)
    CentredCross,  // field, a square cross in the middle
    Disc,          // field, a disc (left of centre when `offsetDisc`)
};

// Entries of `colors` from `count` on are blank and are not read. The crosses and the disc need at
// least two colours: the field first, then the figure.
struct Flag {
    const char* country;
    Design design;
    std::array<pw::Color, 3> colors;
    int count;  // colours used
    bool offsetDisc = false;
};

pw::Color Rgb(int r, int g, int b) {
    return pw::Color::FromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                static_cast<std::uint8_t>(b));
}

// The order here is the order of the drop-down list. A new country needs only a row here, since
// names and pictures follow, but the open list then grows by a row too.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"Bangladesh", Design::Disc, {Rgb(0, 106, 78), Rgb(244, 42, 65), {}}, 2, true},
        {"Denmark", Design::NordicCross, {Rgb(200, 16, 46), Rgb(255, 255, 255), {}}, 2},
        {"Finland", Design::NordicCross, {Rgb(255, 255, 255), Rgb(0, 47, 108), {}}, 2},
        {"France", Design::Vertical, {Rgb(0, 35, 149), Rgb(255, 255, 255), Rgb(237, 41, 57)}, 3},
        {"Germany", Design::Horizontal, {Rgb(20, 20, 20), Rgb(221, 0, 0), Rgb(255, 206, 0)}, 3},
        {"Indonesia", Design::Horizontal, {Rgb(206, 17, 38), Rgb(255, 255, 255), {}}, 2},
        {"Ireland", Design::Vertical, {Rgb(22, 155, 98), Rgb(255, 255, 255), Rgb(255, 136, 62)}, 3},
        {"Italy", Design::Vertical, {Rgb(0, 146, 70), Rgb(255, 255, 255), Rgb(206, 43, 55)}, 3},
        {"Japan", Design::Disc, {Rgb(255, 255, 255), Rgb(188, 0, 45), {}}, 2},
        {"Netherlands",
         Design::Horizontal,
         {Rgb(174, 28, 40), Rgb(255, 255, 255), Rgb(33, 70, 139)},
         3},
        {"Norway", Design::NordicCross, {Rgb(186, 12, 47), Rgb(255, 255, 255), Rgb(0, 32, 91)}, 3},
        {"Poland", Design::Horizontal, {Rgb(255, 255, 255), Rgb(220, 20, 60), {}}, 2},
        {"Romania", Design::Vertical, {Rgb(0, 43, 127), Rgb(252, 209, 22), Rgb(206, 17, 38)}, 3},
        {"Sweden", Design::NordicCross, {Rgb(0, 106, 167), Rgb(254, 204, 0), {}}, 2},
        {"Switzerland", Design::CentredCross, {Rgb(218, 41, 28), Rgb(255, 255, 255), {}}, 2},
        {"Ukraine", Design::Horizontal, {Rgb(0, 87, 183), Rgb(255, 215, 0), {}}, 2},
    };
    return flags;
}

// The colour of pixel (x, y), rows from the top.
pw::Color ColourAt(const Flag& flag, int x, int y) {
    // Sampling at the pixel's centre keeps u and v strictly between 0 and 1 and makes the figures
    // symmetrical.
    const float u = (x + 0.5f) / kFlagWidth, v = (y + 0.5f) / kFlagHeight;
    // Cuts 0..1 into `count` equal bands. Three bands over 64 rows change at rows 21 and 43,
    // giving 21, 22 and 21 rows. The minimum keeps the index in range should t reach 1.
    const auto band = [&](float t) {
        return flag.colors[static_cast<std::size_t>(
            std::min(flag.count - 1, static_cast<int>(t * flag.count)))];
    };
    switch (flag.design) {
        case Design::Vertical:
            return band(u);
        case Design::Horizontal:
            return band(v);
        case Design::NordicCross: {
            // The cross's upright stands at 3/8 of the width.
            const float dx = std::abs(x + 0.5f - kFlagWidth * 0.375f);
            const float dy = std::abs(y + 0.5f - kFlagHeight * 0.5f);
            // Half widths, 6.4 and 3.2 pixels: the cross comes out 12 pixels wide and its inner
            // cross 6.
            const float outer = kFlagHeight * 0.1f, inner = kFlagHeight * 0.05f;
            // The inner cross must be tested first, because its pixels also lie inside the outer
            // one and would take that colour.
            if (flag.count == 3 && (dx < inner || dy < inner)) return flag.colors[2];
            if (dx < outer || dy < outer) return flag.colors[1];
            return flag.colors[0];
        }
        case Design::CentredCross: {
            const float dx = std::abs(x + 0.5f - kFlagWidth * 0.5f);
            const float dy = std::abs(y + 0.5f - kFlagHeight * 0.5f);
            // Half the width and half the length of an arm, 6.4 and 20.48 pixels, so each bar is
            // 12 pixels wide and 40 long. Both are taken from the height to keep the cross square.
            const float arm = kFlagHeight * 0.1f, reach = kFlagHeight * 0.32f;
            if ((dx < arm && dy < reach) || (dy < arm && dx < reach)) return flag.colors[1];
            return flag.colors[0];
        }
        case Design::Disc: {
            const float cx = kFlagWidth * (flag.offsetDisc ? 0.45f : 0.5f);
            const float dx = x + 0.5f - cx, dy = y + 0.5f - kFlagHeight * 0.5f;
            // Compares squares, so no root is needed. The radius is 19.2 pixels, and an offset
            // disc has its centre at x 43.2 instead of 48.
            if (dx * dx + dy * dy < std::pow(kFlagHeight * 0.3f, 2.0f)) return flag.colors[1];
            return flag.colors[0];
        }
    }
    // Reached only if the design is none of the listed values.
    return flag.colors[0];
}

pw::Image Draw(const Flag& flag) {
    pw::Image image(kFlagWidth, kFlagHeight);
    for (int y = 0; y < kFlagHeight; ++y) {
        for (int x = 0; x < kFlagWidth; ++x) {
            const pw::Color c = ColourAt(flag, x, y);
            std::uint8_t* p = image.pixel(x, y);
            // Rounding brings back the byte the colour was made from; plain truncation could turn
            // 105.999 into 105.
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255.0f));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255.0f));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255.0f));
            p[3] = 255;
        }
    }
    return image;
}

// A type of its own, so that the world can hold the list as a service and each world has its own
// texture ids.
struct MadeFlags {
    std::vector<pw::TextureId> ids;
};

}  // namespace

const std::vector<std::string>& CountryNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Flag& flag : Flags())
            out.emplace_back(flag.country);
        return out;
    }();
    return names;
}

const std::vector<pw::TextureId>& CountryFlags(pw::World& world) {
    MadeFlags& made = world.Service<MadeFlags>();
    // An empty list means that this world has not drawn its flags yet. Later calls return the same
    // ids without drawing again.
    if (made.ids.empty()) {
        for (const Flag& flag : Flags())
            made.ids.push_back(world.Service<pw::TextureStore>().Add(Draw(flag)));
    }
    return made.ids;
}

}  // namespace scenes
