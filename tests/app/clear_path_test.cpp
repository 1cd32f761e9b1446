// Whether the bot sees its throw's path clear: an arc from the sling
// towards -x against boxes standing on the field.

#include "app/clear_path.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::Arc;
using app::PathIsClear;

// From 50 m out and 5 m up, 20 m/s across and 10 m/s up under g = 10: the
// top is near 10 m up at x 30, the arc passes 8.6 m at x 40 and x 20 and is
// back near 5 m at x 10.
const Arc kThrow{{50, 5, 0}, -20.0f, 10.0f, 10.0f};
constexpr float kUntil = 0.0f;  // the target's x
constexpr float kMargin = 0.2f;

pw::Bounds Box(pw::Vector3 centre, pw::Vector3 size) {
    return {centre, size};
}

TEST(ClearPath, TellsWhatStandsInTheArcsWay) {
    struct Case {
        const char* name;
        pw::Bounds box;
        bool clear;
    };
    const Case cases[] = {
        {"a post through the arc", Box({20, 5, 0}, {0.4f, 10, 0.4f}), false},
        {"a board across the top of the arc", Box({30, 10, 0}, {2, 0.2f, 1}), false},
        {"a low table the arc passes over", Box({40, 1, 0}, {2, 2, 1}), true},
        {"a shelf high above where the arc comes down", Box({10, 9, 0}, {3, 0.2f, 1}), true},
        {"beyond the target", Box({-3, 0, 0}, {2, 8, 1}), true},
        {"behind the sling", Box({52, 5, 0}, {1, 1, 1}), true},
        {"beside the plane of flight", Box({20, 5, 3}, {1, 10, 1}), true},
        {"grazed within the stone's radius", Box({40, 10, 0}, {2, 2, 1}), false},
        {"passed just under, the radius spared", Box({40, 10.3f, 0}, {2, 2, 1}), true},
    };
    for (const Case& c : cases) {
        const std::vector<pw::Bounds> boxes{c.box};
        EXPECT_EQ(PathIsClear(kThrow, kUntil, boxes, kMargin), c.clear) << c.name;
    }
}

TEST(ClearPath, OneBoxInTheWayIsEnough) {
    const std::vector<pw::Bounds> boxes{Box({40, 1, 0}, {2, 2, 1}),
                                        Box({20, 5, 0}, {0.4f, 10, 0.4f})};
    EXPECT_FALSE(PathIsClear(kThrow, kUntil, boxes, kMargin));
    EXPECT_TRUE(PathIsClear(kThrow, kUntil, std::span(boxes).first(1), kMargin));
}

}  // namespace
