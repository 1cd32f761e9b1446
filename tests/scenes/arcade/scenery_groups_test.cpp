// The eighteen Arcade scenery groups, one table over all of them: each
// builds, holds what its level's objective names, keeps within reach of
// the sling and clear of the dead zone of every level that copies it (also
// where its carts run to and its turntables sweep), and nothing in it stands
// inside anything else. The carts run with the real physics.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "modes/arcade/arcade_levels.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"
#include "scenery/cart_script.hpp"
#include "scenery/destruction.hpp"
#include "scenery/rotator.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "scenes/kit/breakables.hpp"
#include "scenes/scenery_bounds.hpp"
#include "slingshot/arrow.hpp"
#include "support/log_capture.hpp"

namespace {

using scenetest::Box;
using scenetest::ForEachBelow;
using scenetest::TreeBox;

// The Arcade scene's own dead-zone centre x, which levels without one keep.
constexpr float kSceneDeadZoneX = -60.3f;
constexpr float kDeadZoneHalfWidth = 20.0f;
constexpr float kClearOfDeadZone = 3.0f;
constexpr float kNearestToSling = 15.0f;
constexpr float kSideways = 10.0f;

struct Objective {
    int group;
    int bottles, watermelons, tvSets, plates;
    int minBoards;            // ring boards (level with ring hits)
    const char* boardRiding;  // a board must ride this mover: "cart", "turntable" or none
};

void PrintTo(const Objective& c, std::ostream* os) {
    *os << "group " << c.group;
}

const Objective kObjectives[] = {
    {0, 3, 0, 0, 0, 0, nullptr},
    {1, 0, 5, 0, 0, 0, nullptr},
    {2, 0, 0, 3, 0, 0, nullptr},
    {3, 0, 0, 0, 5, 0, nullptr},
    {4, 4, 0, 0, 0, 0, nullptr},
    {5, 7, 0, 0, 0, 0, nullptr},
    {6, 0, 0, 0, 0, 1, "cart"},
    {7, 13, 0, 0, 0, 0, nullptr},
    {8, 0, 11, 0, 0, 0, nullptr},
    {9, 0, 0, 5, 0, 0, nullptr},
    {10, 5, 0, 0, 6, 0, nullptr},
    {11, 10, 0, 0, 0, 0, nullptr},
    {12, 0, 0, 0, 0, 1, "turntable"},
    {13, 0, 7, 0, 0, 0, nullptr},
    {14, 8, 5, 0, 0, 0, nullptr},
    // 15-17: their targets ask for more than their breakables pay.
    {15, 7, 0, 0, 0, 1, nullptr},
    {16, 0, 11, 0, 0, 1, nullptr},
    {17, 8, 5, 0, 0, 1, nullptr},
};

bool IsBreakable(const std::string& name) {
    return name == scenes::kBottleTemplate || name == scenes::kWatermelonTemplate ||
           name == scenes::kTvSetTemplate || name == scenes::kPlateTemplate;
}
// A ring board's centre ring marks one board.
bool IsBoardCentre(const pw::SceneObject& o) {
    return o.layer() == Arrow::kScoringLayer && o.name() == "10";
}
bool IsBoardRoot(const pw::SceneObject& o) {
    return o.name().rfind("RingBoard", 0) == 0;
}

// The nearest face of the dead zone a group must keep clear of: the
// tightest over the levels that copy it.
float NearestAllowedX(int group, std::vector<int>& levels) {
    float allowed = -1e9f;
    for (const arcade::LevelRow& row : arcade::LevelTable()) {
        if (!row.scenery || *row.scenery != group) continue;
        levels.push_back(row.level);
        const float centre = row.deadZone ? row.deadZone->x : kSceneDeadZoneX;
        allowed = std::max(allowed, centre + kDeadZoneHalfWidth + kClearOfDeadZone);
    }
    return allowed;
}

::testing::AssertionResult Within(const Box& b, float minX, const std::string& what) {
    if (b.empty()) return ::testing::AssertionSuccess();
    if (b.min.x >= minX && b.max.x <= kNearestToSling && b.min.z >= -kSideways &&
        b.max.z <= kSideways && b.min.y >= -1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << " spans x " << b.min.x << ".." << b.max.x << ", y " << b.min.y << ".."
           << b.max.y << ", z " << b.min.z << ".." << b.max.z << "; allowed x " << minX << ".."
           << kNearestToSling << ", |z| <= " << kSideways << ", y >= 0";
}

bool Below(const pw::SceneObject& o, const char* ancestorName) {
    for (const pw::SceneObject* p = o.parentObject(); p; p = p->parentObject()) {
        if (p->name() == ancestorName) return true;
    }
    return false;
}

class SceneryGroupTest : public ::testing::TestWithParam<Objective> {
  protected:
    pwtest::LogCapture log;
    pw::World world;
    pw::Ref<pw::SceneObject> root;

    void SetUp() override {
        scenes::arcade::RegisterArcadeScenery(world);
        root = world.Instantiate(scenes::arcade::SceneryGroupTemplate(GetParam().group));
    }
};

TEST_P(SceneryGroupTest, BuildsWithWhatItsObjectiveNames) {
    const Objective& o = GetParam();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "LevelData" + std::to_string(o.group));
    EXPECT_EQ(log.errors(), 0);

    std::map<std::string, int> found;
    int boards = 0;
    bool boardRides = o.boardRiding == nullptr;
    ForEachBelow(*root, [&](const pw::SceneObject& obj) {
        if (IsBreakable(obj.name())) ++found[obj.name()];
        if (IsBoardCentre(obj)) ++boards;
        if (o.boardRiding && IsBoardRoot(obj)) {
            const char* mover = std::string(o.boardRiding) == "cart" ? "Trolley" : "Platter";
            boardRides = boardRides || Below(obj, mover);
        }
        // Every breakable is a real one that waits for the player; nothing
        // else is a "Pickup".
        const bool breakable = IsBreakable(obj.name());
        EXPECT_EQ(obj.CompareTag(Arrow::kTagPickup), breakable) << obj.name();
        if (breakable) {
            auto parts = obj.GetComponent<destruction>();
            ASSERT_TRUE(parts) << obj.name();
            EXPECT_FALSE(parts->AutoDestroy) << obj.name();
            EXPECT_FALSE(parts->Chunks.empty()) << obj.name();
        }
    });
    EXPECT_EQ(found[scenes::kBottleTemplate], o.bottles);
    EXPECT_EQ(found[scenes::kWatermelonTemplate], o.watermelons);
    EXPECT_EQ(found[scenes::kTvSetTemplate], o.tvSets);
    EXPECT_EQ(found[scenes::kPlateTemplate], o.plates);
    if (o.minBoards > 0) {
        EXPECT_GE(boards, o.minBoards);
    } else {
        EXPECT_EQ(boards, 0);
    }
    EXPECT_TRUE(boardRides) << "no ring board rides a " << o.boardRiding;

    // What the group says it holds agrees with what it builds.
    auto contents = scenes::arcade::SceneryGroupContents(o.group);
    for (const auto& [name, count] : found)
        EXPECT_EQ(contents[name], count) << name;
}

TEST_P(SceneryGroupTest, StaysWithinReachAndClearOfTheDeadZoneOfEveryLevelUsingIt) {
    std::vector<int> levels;
    const float minX = NearestAllowedX(GetParam().group, levels);
    ASSERT_FALSE(levels.empty()) << "no level copies this group";
    ASSERT_TRUE(root);
    const std::string of = " (levels " + std::to_string(levels.front()) + "..)";

    ForEachBelow(*root, [&](const pw::SceneObject& o) {
        EXPECT_TRUE(Within(scenetest::MeshBox(o), minX, o.name() + of));
    });
    // Where each cart runs to: its whole load at the far waypoint.
    for (const auto& script : scenetest::ComponentsBelow<CartScript>(*root)) {
        const pw::SceneObject& trolley = script->gameObject();
        ASSERT_TRUE(script->T1 && script->T2);
        const pw::Vector3 run = script->T2->transform().position() - trolley.transform().position();
        EXPECT_TRUE(Within(TreeBox(trolley).Moved(run), minX, "a cart at its far end" + of));
    }
    // What each turntable sweeps.
    for (const auto& rotator : scenetest::ComponentsBelow<Rotator>(*root)) {
        const pw::SceneObject& platter = rotator->gameObject();
        const Box box = TreeBox(platter);
        const pw::Vector3 axis = platter.transform().position();
        float reach = 0.0f;
        for (float x : {box.min.x, box.max.x})
            for (float z : {box.min.z, box.max.z})
                reach = std::max(reach, std::hypot(x - axis.x, z - axis.z));
        Box swept{{axis.x - reach, box.min.y, axis.z - reach},
                  {axis.x + reach, box.max.y, axis.z + reach}};
        EXPECT_TRUE(Within(swept, minX, "a turntable's sweep" + of));
    }
}

TEST_P(SceneryGroupTest, NothingStandsInsideAnythingElse) {
    ASSERT_TRUE(root);
    // The placed props, pairwise (each with what it carries).
    std::vector<const pw::SceneObject*> props(root->childObjects().begin(),
                                              root->childObjects().end());
    for (std::size_t i = 0; i < props.size(); ++i) {
        for (std::size_t j = i + 1; j < props.size(); ++j) {
            EXPECT_FALSE(TreeBox(*props[i]).Overlaps(TreeBox(*props[j])))
                << props[i]->name() << " #" << i << " and " << props[j]->name() << " #" << j;
        }
    }
    // The supported objects, pairwise.
    std::vector<const pw::SceneObject*> loads;
    ForEachBelow(*root, [&](const pw::SceneObject& o) {
        if (IsBreakable(o.name()) || IsBoardRoot(o)) loads.push_back(&o);
    });
    for (std::size_t i = 0; i < loads.size(); ++i) {
        for (std::size_t j = i + 1; j < loads.size(); ++j) {
            EXPECT_FALSE(TreeBox(*loads[i]).Overlaps(TreeBox(*loads[j])))
                << loads[i]->name() << " #" << i << " and " << loads[j]->name() << " #" << j;
        }
    }
}

// A board that stood between the sling (at +x) and a breakable would catch
// the stones thrown at it; where a group holds both, the boards stand
// behind every breakable.
TEST_P(SceneryGroupTest, RingBoardsStandBehindEveryBreakable) {
    ASSERT_TRUE(root);
    float nearestBoard = -1e9f;
    float farthestBreakable = 1e9f;
    ForEachBelow(*root, [&](const pw::SceneObject& o) {
        if (IsBoardRoot(o)) nearestBoard = std::max(nearestBoard, TreeBox(o).max.x);
        if (IsBreakable(o.name()))
            farthestBreakable = std::min(farthestBreakable, TreeBox(o).min.x);
    });
    EXPECT_LT(nearestBoard, farthestBreakable)
        << "a ring board's front at x " << nearestBoard << " stands before a breakable at x "
        << farthestBreakable;
}

TEST_P(SceneryGroupTest, CartsSetOffTowardsTheirFarWaypointAtOnce) {
    ASSERT_TRUE(root);
    const auto carts = scenetest::ComponentsBelow<CartScript>(*root);
    std::vector<float> before;
    for (const auto& c : carts)
        before.push_back((c->T2->transform().position() - c->transform().position()).magnitude());
    for (int i = 0; i < 100; ++i)  // two seconds
        world.Frame(0.02);
    for (std::size_t i = 0; i < carts.size(); ++i) {
        const float after =
            (carts[i]->T2->transform().position() - carts[i]->transform().position()).magnitude();
        // One world unit a second of game time: 2 units in the two seconds.
        EXPECT_NEAR(before[i] - after, 2.0f, 0.05f) << "cart " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, SceneryGroupTest, ::testing::ValuesIn(kObjectives),
                         [](const auto& info) {
                             return "group" + std::to_string(info.param.group);
                         });

TEST(SceneryGroups, UnknownIndexHoldsNothing) {
    EXPECT_TRUE(scenes::arcade::SceneryGroupContents(-1).empty());
    EXPECT_TRUE(scenes::arcade::SceneryGroupContents(scenes::arcade::kSceneryGroupCount).empty());
}

}  // namespace
