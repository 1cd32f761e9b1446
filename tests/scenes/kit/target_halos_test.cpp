// Far targets read in first-person view: every ring board and intact
// breakable of a level has a glow behind it that shows where it stands and
// is large enough to see at 720p; the glows leave a broken target, and are
// not shown in the side view or while a stone flies.

#include <optional>
#include <string>
#include <vector>

#include "match/game_controller.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/viewport_rect.hpp"
#include "scenery/destruction.hpp"
#include "scenes/kit/target_halos.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

// About 22 px at 720p: the least a target's mark may take of the view's
// height to be picked out at a glance.
constexpr float kReadableHeight = 0.03f;

class TargetHalosTest : public ArcadeTest {
  protected:
    const scenes::TargetHalos& halos() { return *world->FindComponent<scenes::TargetHalos>(); }

    int Shown() {
        int shown = 0;
        for (const auto& h : halos().halos())
            shown += h.glow && h.glow->activeInHierarchy();
        return shown;
    }
};

TEST_F(TargetHalosTest, EveryTargetHasAGlowLargeEnoughToSeeBehindIt) {
    for (int level : {1, 2, 3, 4, 5, 9, 14, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevel(level);
        Frames(3);
        ASSERT_TRUE(match().fpvMode);
        // One glow for each ring board and each breakable of the level.
        int targets = 0;
        for (const auto& o : world->objects()) {
            if (!o->activeInHierarchy()) continue;
            if (o->GetComponent<destruction>()) ++targets;
            for (const pw::SceneObject* c : o->childObjects()) {
                if (c->layer() == Arrow::kScoringLayer) {
                    ++targets;
                    break;
                }
            }
        }
        ASSERT_GT(targets, 0);
        EXPECT_EQ(static_cast<int>(halos().halos().size()), targets);
        for (const auto& h : halos().halos()) {
            ASSERT_TRUE(h.target && h.glow);
            const auto own = RectOf(*h.target);
            const auto glow = RectOf(*h.glow);
            ASSERT_TRUE(own && glow) << h.target->name();
            const float x = (own->left + own->right) / 2, y = (own->top + own->bottom) / 2;
            EXPECT_TRUE(x > glow->left && x < glow->right && y > glow->top && y < glow->bottom)
                << h.target->name() << " is not in front of its glow";
            EXPECT_GE(glow->height(), kReadableHeight) << h.target->name();
            EXPECT_GE(glow->height(), own->height()) << h.target->name();
            // Behind the target, as the camera sees them.
            EXPECT_GT(lens().WorldToCameraPoint(h.glow->transform().position()).z,
                      lens().WorldToCameraPoint(h.target->transform().position()).z - 0.01f)
                << h.target->name();
        }
    }
}

TEST_F(TargetHalosTest, GlowsLeaveABrokenTargetTheSideViewAndAFlight) {
    StartLevel(2);
    Frames(3);
    const int all = Shown();
    ASSERT_GT(all, 1);
    // A break takes its own glow away, and only that one.
    for (const auto& h : halos().halos()) {
        if (!h.breakable) continue;
        h.breakable->Crushing();
        Frame();
        EXPECT_FALSE(h.glow->activeInHierarchy());
        break;
    }
    EXPECT_EQ(Shown(), all - 1);
    ASSERT_TRUE(Press("SwitchViewMode"));
    Frames(2);
    EXPECT_EQ(Shown(), 0) << "side view";
    ASSERT_TRUE(Press("SwitchViewMode"));
    Frames(2);
    EXPECT_EQ(Shown(), all - 1) << "first-person view again";
    // A first-person throw: while the stone flies the glows are off.
    Pointer(pw::InputEvent::Type::Down, {0.5f, 0.5f});
    Pointer(pw::InputEvent::Type::Move, {0.5f, 0.6f});
    Frames(30);
    Pointer(pw::InputEvent::Type::Up, {0.5f, 0.6f});
    ASSERT_TRUE(shooter().isArrowShooted);
    Frame();
    EXPECT_EQ(Shown(), 0) << "in flight";
}

}  // namespace
}  // namespace arcadetest
