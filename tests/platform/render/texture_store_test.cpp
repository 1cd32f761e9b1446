// Pictures by id, and which parts of a picture can be drawn as a plain
// colour: the texels a linear filter reads over a region must all be opaque
// white.

#include <gtest/gtest.h>

#include "platform/render/texture_store.hpp"

namespace {

// 16 x 16: opaque white inside, a ring two texels wide of see-through black.
pw::Image WhiteInsideARing() {
    pw::Image image(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool ring = x < 2 || y < 2 || x > 13 || y > 13;
            std::uint8_t* p = image.pixel(x, y);
            p[0] = p[1] = p[2] = p[3] = ring ? 0 : 255;
        }
    }
    return image;
}

struct RegionCase {
    const char* what;
    float u0, v0, u1, v1;
    bool white;
};

// A sample at u reads texels floor(16u - 0.5) and the one after: the white
// texels 2..13 are read alone from u = 2.5/16 to just short of 13.5/16
// (there texel 14 comes in, if at a weight of nothing).
const RegionCase kRegions[] = {
    {"well inside", 0.25f, 0.25f, 0.75f, 0.75f, true},
    {"the widest region that reads only white", 2.5f / 16, 2.5f / 16, 13.4f / 16, 13.4f / 16, true},
    {"a sample at the ring's inner edge blends in the ring", 2.0f / 16, 0.5f, 0.5f, 0.5f, false},
    {"reaching the ring on the far side", 0.5f, 0.5f, 0.5f, 14.0f / 16, false},
    {"the corners given the other way round", 0.75f, 0.75f, 0.25f, 0.25f, true},
    {"the whole picture", 0, 0, 1, 1, false},
    {"far outside on every side", -1e30f, -1e30f, 1e30f, 1e30f, false},
};

TEST(TextureStorePlainWhite, ReadsWhatALinearFilterReads) {
    pw::TextureStore store;
    const pw::TextureId id = store.Add(WhiteInsideARing());
    for (const RegionCase& c : kRegions) {
        EXPECT_EQ(store.PlainWhite(id, c.u0, c.v0, c.u1, c.v1), c.white) << c.what;
        // Asked again (the answer kept): the same.
        EXPECT_EQ(store.PlainWhite(id, c.u0, c.v0, c.u1, c.v1), c.white) << c.what << ", again";
    }
}

TEST(TextureStorePlainWhite, FollowsThePictureAndRefusesWhatIsNotThere) {
    pw::TextureStore store;
    EXPECT_TRUE(store.PlainWhite(pw::kWhiteTexture, 0, 0, 1, 1));
    EXPECT_FALSE(store.PlainWhite(99, 0.25f, 0.25f, 0.75f, 0.75f));
    const pw::TextureId id = store.Add(WhiteInsideARing());
    ASSERT_TRUE(store.PlainWhite(id, 0.25f, 0.25f, 0.75f, 0.75f));
    // A grey middle, then white again: each version answers for itself.
    pw::Image grey = WhiteInsideARing();
    grey.pixel(8, 8)[0] = 128;
    store.Update(id, grey);
    EXPECT_FALSE(store.PlainWhite(id, 0.25f, 0.25f, 0.75f, 0.75f));
    store.Update(id, WhiteInsideARing());
    EXPECT_TRUE(store.PlainWhite(id, 0.25f, 0.25f, 0.75f, 0.75f));
    // Half see-through white is not plain white.
    pw::Image faint = WhiteInsideARing();
    faint.pixel(8, 8)[3] = 200;
    store.Update(id, faint);
    EXPECT_FALSE(store.PlainWhite(id, 0.25f, 0.25f, 0.75f, 0.75f));
    store.Update(id, pw::Image());
    EXPECT_FALSE(store.PlainWhite(id, 0, 0, 1, 1));
}

}  // namespace
