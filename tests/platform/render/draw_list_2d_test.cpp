// What the interface's list leaves out once built: triangles hidden under a
// later opaque plain rectangle, the part of a large dim under one, and the
// whole scene under a rectangle over the window. Coverage is checked at
// pixel centres, the way a rasteriser decides which pixels a triangle draws.

#include "platform/render/draw_list_2d.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pw::Color;
using pw::DrawList2D;
using pw::Rect2D;

constexpr Rect2D kScreen{0, 0, 400, 300};
const Color kOpaque = Color::FromBytes(250, 246, 236);
const Color kDim = Color::FromBytes(10, 14, 24, 190);

// How many of the list's triangles (of colour `only`, if given) cover the
// pixel centre (x, y).
int Coverage(const DrawList2D& list, float x, float y, const Color* only = nullptr) {
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    int count = 0;
    for (const DrawList2D::Command& c : list.commands()) {
        for (std::uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3) {
            const pw::Vertex2D& a = v[idx[i]];
            const pw::Vertex2D& b = v[idx[i + 1]];
            const pw::Vertex2D& d = v[idx[i + 2]];
            if (only && !(a.color == *only)) continue;
            auto side = [&](const pw::Vertex2D& p, const pw::Vertex2D& q) {
                return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
            };
            const float s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
            if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) ++count;
        }
    }
    return count;
}

// Triangles in the list of the given colour.
int TrianglesOf(const DrawList2D& list, const Color& color) {
    int n = 0;
    for (const DrawList2D::Command& c : list.commands()) {
        for (std::uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3)
            n += list.vertices()[list.indices()[i]].color == color ? 1 : 0;
    }
    return n;
}

TEST(DrawListHideCovered, OnlyWhatALaterOpaquePlainRectangleWhollyCoversIsLeftOut) {
    const Color under = Color::FromBytes(200, 40, 40);
    struct Case {
        const char* what;
        Rect2D small;  // drawn first (or second, see coverFirst)
        Rect2D cover;  // 100 x 100 or more, to count as a cover
        Color coverColor;
        pw::TextureId coverTexture;
        bool clipped;
        bool coverFirst;
        bool hidden;
    };
    // One case a row.
    // clang-format off
    const Case cases[] = {
        {"wholly under", {120, 120, 20, 20}, {100, 100, 100, 100}, kOpaque, pw::kWhiteTexture, false, false, true},
        {"edge to edge", {100, 100, 100, 100}, {100, 100, 100, 100}, kOpaque, pw::kWhiteTexture, false, false, true},
        {"sticking out", {190, 120, 20, 20}, {100, 100, 100, 100}, kOpaque, pw::kWhiteTexture, false, false, false},
        {"drawn over it", {120, 120, 20, 20}, {100, 100, 100, 100}, kOpaque, pw::kWhiteTexture, false, true, false},
        {"translucent cover", {120, 120, 20, 20}, {100, 100, 100, 100}, kDim, pw::kWhiteTexture, false, false, false},
        {"textured cover", {120, 120, 20, 20}, {100, 100, 100, 100}, kOpaque, 3, false, false, false},
        {"clipped cover", {120, 120, 20, 20}, {100, 100, 100, 100}, kOpaque, pw::kWhiteTexture, true, false, false},
        {"tiny cover", {120, 120, 4, 4}, {118, 118, 8, 8}, kOpaque, pw::kWhiteTexture, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList2D list;
        auto cover = [&] {
            if (c.clipped) list.PushClip(kScreen);
            list.AddRect(c.cover, c.coverColor, c.coverTexture);
            if (c.clipped) list.PopClip();
        };
        if (c.coverFirst) cover();
        list.AddRect(c.small, under, 5);  // text, say: textured
        if (!c.coverFirst) cover();
        list.HideCovered(kScreen);
        EXPECT_EQ(TrianglesOf(list, under), c.hidden ? 0 : 2);
        EXPECT_EQ(TrianglesOf(list, c.coverColor), 2) << "the cover itself stays";
        EXPECT_FALSE(list.hidesScreen());
    }
}

TEST(DrawListHideCovered, ALargeDimIsCutAroundAnOpaqueFaceAndDrawnOnceEverywhereElse) {
    DrawList2D list;
    list.AddRect(kScreen, kDim);
    const Rect2D face{100, 50, 200, 150};
    list.AddRect(face, kOpaque);
    list.AddRect({110, 60, 30, 30}, Color::FromBytes(0, 0, 200));  // on the face: kept
    list.HideCovered(kScreen);
    EXPECT_FALSE(list.hidesScreen());
    // Every pixel centre: the dim exactly once outside the face, never on it.
    for (float y = 0.5f; y < kScreen.height; y += 1.0f) {
        for (float x = 0.5f; x < kScreen.width; x += 1.0f) {
            const bool onFace = face.Contains(x, y);
            const int dims = Coverage(list, x, y, &kDim);
            ASSERT_EQ(dims, onFace ? 0 : 1) << "at " << x << ", " << y;
            if (onFace) {
                ASSERT_GE(Coverage(list, x, y), 1) << "the face still drawn";
            }
        }
    }
}

TEST(DrawListHideCovered, ARectangleOverTheWholeWindowHidesEverythingBeforeIt) {
    DrawList2D list;
    list.AddRect({-50, -50, 120, 80}, Color::FromBytes(1, 2, 3), 4);  // partly off the window
    list.AddRect(kScreen, kDim);
    list.AddRect(kScreen, kOpaque);
    list.AddRect({10, 10, 50, 50}, Color::FromBytes(0, 0, 200), 6);  // the clock, over it
    list.HideCovered(kScreen);
    EXPECT_TRUE(list.hidesScreen());
    EXPECT_EQ(list.indices().size(), 12u) << "the cover and what is over it";
    EXPECT_EQ(TrianglesOf(list, kOpaque), 2);

    // One pixel short of the window hides the scene no longer.
    list.Clear();
    EXPECT_FALSE(list.hidesScreen());
    list.AddRect({0, 0, kScreen.width - 1, kScreen.height}, kOpaque);
    list.HideCovered(kScreen);
    EXPECT_FALSE(list.hidesScreen());
}

// The colour at pixel centre (x, y) of the list blended over `under` the way
// the renderer blends (source alpha over the rest), textures taken as white.
Color Composite(const DrawList2D& list, float x, float y, Color under) {
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const DrawList2D::Command& c : list.commands()) {
        if (c.clipped && !c.clip.Contains(x, y)) continue;
        for (std::uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3) {
            const pw::Vertex2D& a = v[idx[i]];
            const pw::Vertex2D& b = v[idx[i + 1]];
            const pw::Vertex2D& d = v[idx[i + 2]];
            auto side = [&](const pw::Vertex2D& p, const pw::Vertex2D& q) {
                return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
            };
            const float s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
            if (!((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0))) continue;
            const Color& src = a.color;
            under = {src.r * src.a + under.r * (1 - src.a), src.g * src.a + under.g * (1 - src.a),
                     src.b * src.a + under.b * (1 - src.a), 1};
        }
    }
    return under;
}

TEST(DrawListFoldDims, ABlackDimOverTheWholeWindowDarkensWhatIsUnderItInsteadOfBeingDrawn) {
    const Color black = Color(0, 0, 0, 0.45f);
    struct Layer {
        Rect2D rect;
        Color color;
        pw::TextureId texture = pw::kWhiteTexture;
        bool clipped = false;
    };
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        float shade;  // the scene's darkening the folds leave, worked out by hand
    };
    const Rect2D label{20, 20, 60, 20}, face{100, 50, 200, 150};
    // clang-format off
    const Case cases[] = {
        {"dim over a label, a dialog over it", {{label, Color(1, 0.8f, 0.2f, 0.9f), 5}, {kScreen, black}, {face, kOpaque}}, 0.55f},
        {"dim larger than the window", {{label, kOpaque}, {{-10, -10, 500, 400}, black}}, 0.55f},
        {"two dims", {{label, Color(0.3f, 0.6f, 0.9f)}, {kScreen, black}, {face, Color(0.2f, 0.2f, 0.2f, 0.5f)}, {kScreen, Color(0, 0, 0, 0.5f)}}, 0.275f},
        {"tinted dim: drawn", {{label, kOpaque}, {kScreen, kDim}, {face, kOpaque}}, 1.0f},
        {"a dim short of the window: drawn", {{label, kOpaque}, {{0, 0, 399, 300}, black}}, 1.0f},
        {"clipped dim: drawn", {{label, kOpaque}, {kScreen, black, pw::kWhiteTexture, true}}, 1.0f},
    };
    // clang-format on
    const Color scene = Color::FromBytes(70, 150, 220);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto build = [&](DrawList2D& list) {
            for (const Layer& layer : c.layers) {
                if (layer.clipped) list.PushClip(kScreen);
                list.AddRect(layer.rect, layer.color, layer.texture);
                if (layer.clipped) list.PopClip();
            }
        };
        DrawList2D drawn, folded;
        build(drawn);
        build(folded);
        folded.HideCovered(kScreen);
        EXPECT_FLOAT_EQ(folded.sceneShade(), c.shade);
        if (c.shade < 1.0f) {
            EXPECT_EQ(TrianglesOf(folded, black), 0) << "the dim is not drawn";
        }
        // The same picture at every pixel centre: the list as built over the
        // scene, and the folded list over the scene darkened.
        const Color dark{scene.r * c.shade, scene.g * c.shade, scene.b * c.shade, 1};
        for (float y = 0.5f; y < kScreen.height; y += 7.0f) {
            for (float x = 0.5f; x < kScreen.width; x += 7.0f) {
                const Color want = Composite(drawn, x, y, scene);
                const Color got = Composite(folded, x, y, dark);
                ASSERT_NEAR(got.r, want.r, 1e-5f) << x << ", " << y;
                ASSERT_NEAR(got.g, want.g, 1e-5f) << x << ", " << y;
                ASSERT_NEAR(got.b, want.b, 1e-5f) << x << ", " << y;
            }
        }
    }
}

}  // namespace
