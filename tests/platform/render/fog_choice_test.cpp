#include "platform/render/fog_choice.hpp"

#include <gtest/gtest.h>

namespace pw {
namespace {

// A mesh is fogged per vertex when its diameter spans at most a sixteenth
// of the fog's ramp; the expected answers are worked out by hand from that.
TEST(FogChoice, SmallMeshesAgainstTheRampArePerVertex) {
    struct Case {
        const char* what;
        float radius, fogStart, fogEnd;
        bool perVertex;
    };
    const Case cases[] = {
        // Arcade fog, 90 to 420: a ramp of 330, up to 20.6 across.
        {"a prop", 1.0f, 90.0f, 420.0f, true},
        {"the largest batched mesh", 4.0f, 90.0f, 420.0f, true},
        {"just within", 10.0f, 90.0f, 420.0f, true},
        {"just beyond", 10.5f, 90.0f, 420.0f, false},
        {"the ground", 250.0f, 90.0f, 420.0f, false},
        {"a point", 0.0f, 90.0f, 420.0f, true},
        // Menu fog, 40 to 160: a ramp of 120, up to 7.5 across.
        {"a menu prop", 3.5f, 40.0f, 160.0f, true},
        {"a larger menu mesh", 4.0f, 40.0f, 160.0f, false},
        // Fog as a wall or the wrong way round: nothing is per vertex.
        {"no ramp", 0.5f, 100.0f, 100.0f, false},
        {"a reversed ramp", 0.5f, 200.0f, 100.0f, false},
        {"a broken radius", -1.0f, 90.0f, 420.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FogPerVertex(c.radius, c.fogStart, c.fogEnd), c.perVertex) << c.what;
    }
}

}  // namespace
}  // namespace pw
