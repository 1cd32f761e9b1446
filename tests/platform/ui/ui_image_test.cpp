// The geometry of pictures: plain, horizontal bars, radial clocks and kept
// proportions.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/render/texture_store.hpp"
#include "ui_test_world.hpp"

namespace {

struct ImageTest : ::testing::Test {
    pwtest::UiTestWorld ui;
    // 200 x 100 units centred: x 860..1060, y 490..590 pixels.
    pw::Ref<pw::UiImage> image = ui.Panel("image", {200, 100});

    // Returns the draw list's own vector, not a copy, so read the result before calling Draw()
    // again.
    const std::vector<pw::Vertex2D>& Draw() {
        ui.Frame();
        return ui.drawList().vertices();
    }
};

TEST_F(ImageTest, HorizontalFillIsABarFromTheLeft) {
    image->type = pw::UiImage::Type::Filled;
    image->fillAmount = 0.3f;
    const auto& v = Draw();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].x, 860, 1e-3f);
    // 0.3 of 200 units is 60. The texture coordinate stops at 0.3 too, so the picture is cut off
    // and not squeezed.
    EXPECT_NEAR(v[1].x, 860 + 60, 1e-3f);
    EXPECT_NEAR(v[1].u, 0.3f, 1e-5f);
    image->fillAmount = 0.0f;
    EXPECT_TRUE(Draw().empty());
}

// Clockwise angle from straight up, in degrees, of a point about the centre,
// measured in the rectangle's own proportions.
float Angle(const pw::Vertex2D& v) {
    // Dividing by half the width and half the height puts the corner (1060, 590) at 45 degrees.
    // The swapped atan2 arguments measure clockwise from the top.
    const float dx = (v.x - 960) / 100, dy = (v.y - 540) / 50;
    float deg = std::atan2(dx, dy) * pw::mathf::kRadToDeg;
    // The left half comes out negative: (860, 540) gives -90, so 270. Tiny negatives stay near 0
    // instead of jumping to 360.
    return deg < -1e-3f ? deg + 360 : deg;
}

struct RadialCase {
    float fill;
    // Three per triangle, one triangle per started 45 degrees: 0.6 is 216 degrees, 4.8 slices, so
    // 5 triangles and 15 vertices.
    std::size_t vertices;
    float lastAngle;  // where the sweep ends
};

void PrintTo(const RadialCase& c, std::ostream* os) {
    *os << "fill " << c.fill;
}

class RadialFill : public ImageTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialFill, SweepsClockwiseFromTheTop) {
    image->type = pw::UiImage::Type::Filled;
    image->fillMethod = pw::UiImage::FillMethod::Radial360;
    image->fillAmount = GetParam().fill;
    const auto& v = Draw();
    ASSERT_EQ(v.size(), GetParam().vertices);
    // An empty fill has no first or last vertex to check below.
    if (v.empty()) return;
    EXPECT_EQ(ui.drawList().commands().size(), 1u);
    // Every triangle is centre, start, end; they follow each other round.
    for (std::size_t i = 0; i < v.size(); i += 3) {
        EXPECT_NEAR(v[i].x, 960, 1e-3f);
        EXPECT_NEAR(v[i].y, 540, 1e-3f);
        if (i > 0) {
            // The start of each triangle must meet the end of the one before, leaving no gap or
            // overlap.
            EXPECT_NEAR(Angle(v[i + 1]), Angle(v[i - 1]), 1e-3f);
        }
    }
    EXPECT_NEAR(Angle(v[1]), 0.0f, 1e-3f);
    // A full turn ends at the top again, where Angle() gives 0, hence 360 is reduced to 0.
    EXPECT_NEAR(Angle(v.back()), std::fmod(GetParam().lastAngle, 360.0f), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Fills, RadialFill,
                         ::testing::Values(RadialCase{0.0f, 0, 0}, RadialCase{0.1f, 3, 36},
                                           RadialCase{0.25f, 6, 90}, RadialCase{0.6f, 15, 216},
                                           RadialCase{1.0f, 24, 360}));

TEST_F(ImageTest, AQuarterClockIsTheTopRightQuadrant) {
    image->type = pw::UiImage::Type::Filled;
    image->fillMethod = pw::UiImage::FillMethod::Radial360;
    image->fillAmount = 0.25f;
    for (const pw::Vertex2D& v : Draw()) {
        EXPECT_GE(v.x, 960 - 1e-3f);
        EXPECT_GE(v.y, 540 - 1e-3f);
    }
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInTheMiddle) {
    pw::TextureStore& store = ui.world.Service<pw::TextureStore>();
    image->texture = store.Add(pw::Image(50, 50));
    image->preserveAspect = true;
    const auto& v = Draw();
    ASSERT_EQ(v.size(), 4u);
    // The height limits the square: 100 x 100, so x runs from 960 - 50 to 960 + 50.
    EXPECT_NEAR(v[0].x, 910, 1e-3f);  // 100 x 100, centred in 200 x 100
    EXPECT_NEAR(v[2].x, 1010, 1e-3f);
    EXPECT_EQ(ui.drawList().commands().at(0).texture, image->texture);
}

TEST_F(ImageTest, ColourTintAndTransparency) {
    image->color = pw::Color(1, 0.5f, 0.5f, 1);
    image->tint = pw::Color(0.5f, 1, 1, 0.5f);
    const auto& v = Draw();
    ASSERT_EQ(v.size(), 4u);
    // Colour and tint are multiplied channel by channel, alpha included: 1 x 0.5, 0.5 x 1, 0.5 x
    // 1, 1 x 0.5.
    EXPECT_EQ(v[0].color, pw::Color(0.5f, 0.5f, 0.5f, 0.5f));
    image->color.a = 0;
    EXPECT_TRUE(Draw().empty());
    EXPECT_TRUE(ui.OverInterface({960, 540}));  // invisible, still a raycast target
}

// A 16 x 16 picture, opaque white but for `grey` texels of its middle
// row (0: none) and see-through corners, as a rounded panel's.
pw::Image RoundedPicture(int grey) {
    pw::Image image(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const bool corner = (x < 3 || x > 12) && (y < 3 || y > 12);
            p[0] = p[1] = p[2] = 255;
            p[3] = corner ? 0 : 255;
            if (y == 8 && x >= 8 - grey / 2 && x < 8 - grey / 2 + grey) p[0] = p[1] = p[2] = 100;
        }
    }
    return image;
}

// The texture each quad of the draw list is drawn with, in drawing order.
std::vector<pw::TextureId> QuadTextures(const pw::DrawList2D& list) {
    std::vector<pw::TextureId> textures;
    for (const pw::DrawList2D::Command& command : list.commands()) {
        for (std::uint32_t i = 0; i < command.indexCount; i += 6)
            textures.push_back(command.texture);
    }
    return textures;
}

// A sliced panel's middle is drawn as a plain colour when the picture is
// plain white there (a flat panel looks the same and samples no texture);
// its corners and edges keep the picture, and the cells keep their order.
TEST_F(ImageTest, SlicedPanelsDrawAPlainWhiteMiddleUntextured) {
    pw::TextureStore& store = ui.world.Service<pw::TextureStore>();
    image->type = pw::UiImage::Type::Sliced;
    image->sliceBorder = 0.25f;
    image->cornerSize = 20.0f;
    const pw::TextureId p = pw::kWhiteTexture;
    struct Case {
        const char* what;
        int grey;
        std::vector<pw::TextureId> textures;  // with t the panel's picture
    };
    const pw::TextureId t = store.Add(RoundedPicture(0));
    const Case cases[] = {
        {"plain white middle", 0, {t, t, t, t, p, t, t, t, t}},
        // Grey inside the middle cell's texels (4..11): the picture throughout.
        {"a grey mark in the middle", 2, {t, t, t, t, t, t, t, t, t}},
    };
    for (const Case& c : cases) {
        store.Update(t, RoundedPicture(c.grey));
        image->texture = t;
        Draw();
        EXPECT_EQ(QuadTextures(ui.drawList()), c.textures) << c.what;
        ASSERT_EQ(ui.drawList().vertices().size(), 36u) << c.what;
        // The middle cell is still the middle: 20 in from each side.
        const pw::Vertex2D& middle = ui.drawList().vertices()[16];
        EXPECT_NEAR(middle.x, 860 + 20, 1e-3f) << c.what;
        EXPECT_NEAR(middle.y, 490 + 20, 1e-3f) << c.what;
    }
}

}  // namespace
