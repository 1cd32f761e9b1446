// What a player sees of a shot: the first switch to the side view frames the
// sling and every target of the level, as any later switch does; the score
// board and sling markers face the side camera; the score pop-ups stand
// upright in either view.

#include <optional>
#include <string>
#include <vector>

#include "match/game_controller.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/viewport_rect.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "slingshot/adaptive_camera.hpp"

namespace arcadetest {
namespace {

struct ScreenSize {
    int width, height;
};

class SideViewTest : public ArcadeTest {
  protected:
    void StartAt(int level, ScreenSize size) {
        LevelOptions options;
        options.beforeLoad = [size](pw::World& w) {
            w.Service<pw::Screen>().width = size.width;
            w.Service<pw::Screen>().height = size.height;
        };
        StartLevel(level, options);
    }
    // Presses VIEW and lets the zoom and the pivot settle.
    void SwitchAndSettle() {
        ASSERT_TRUE(Press("SwitchViewMode"));
        Frames(120);
    }

    // The level's targets: ring discs and breakable objects in play.
    std::vector<const pw::SceneObject*> Targets() {
        std::vector<const pw::SceneObject*> targets;
        for (const auto& o : world->objects()) {
            if (!o->activeInHierarchy()) continue;
            if (o->layer() == Arrow::kScoringLayer || o->CompareTag(Arrow::kTagPickup))
                targets.push_back(o.get());
        }
        return targets;
    }
    static bool Inside(const pw::ViewportRect& r) {
        return r.left >= 0 && r.right <= 1 && r.top >= 0 && r.bottom <= 1;
    }
    static std::string Show(const std::optional<pw::ViewportRect>& r) {
        if (!r) return "nowhere";
        return "[" + std::to_string(r->left) + ", " + std::to_string(r->top) + ", " +
               std::to_string(r->right) + ", " + std::to_string(r->bottom) + "]";
    }
};

TEST_F(SideViewTest, TheFirstSwitchFramesTheSlingAndEveryTargetOnEveryLevel) {
    for (ScreenSize size : {ScreenSize{1280, 720}, ScreenSize{800, 600}}) {
        for (int level = 1; level <= 20; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(size.width) +
                         "x" + std::to_string(size.height));
            StartAt(level, size);
            SwitchAndSettle();
            const auto sling = RectOf(*shooter().SlingShotObject);
            ASSERT_TRUE(sling && Inside(*sling)) << "sling " << Show(sling);
            const std::vector<const pw::SceneObject*> targets = Targets();
            ASSERT_FALSE(targets.empty());
            for (const pw::SceneObject* target : targets) {
                const auto rect = RectOf(*target);
                EXPECT_TRUE(rect && Inside(*rect)) << target->name() << " " << Show(rect);
            }
            // A second switch, through the first-person view and back, frames
            // the same way as the first.
            const float first = lens().orthographicSize;
            ASSERT_TRUE(Press("SwitchViewMode"));
            Frames(5);
            SwitchAndSettle();
            EXPECT_NEAR(lens().orthographicSize, first, 0.01f * first);
        }
    }
}

// The ground stays where the side view put it, however the view's size
// changes: the next stone's zoom, or a window that changes shape while the
// side view shows (which also fits the view to the sling again).
TEST_F(SideViewTest, TheGroundLineHoldsThroughTheNextZoomAndAResize) {
    StartAt(2, {1280, 720});
    SwitchAndSettle();
    // The ground's height in the view, from the bottom edge.
    const auto groundLine = [&] { return lens().WorldToViewportPoint({0, 0, 0}).y; };
    const float line = groundLine();
    ASSERT_GT(line, 0.05f);
    ASSERT_LT(line, 0.5f);
    ThrowThrough(0.0f, 12.0f);  // over everything: a miss, and the next stone's zoom
    Frames(120);
    EXPECT_NEAR(groundLine(), line, 0.005f) << "after the next stone's zoom";
    for (ScreenSize size : {ScreenSize{800, 600}, ScreenSize{2560, 1080}, ScreenSize{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        world->Service<pw::Screen>().width = size.width;
        world->Service<pw::Screen>().height = size.height;
        Frames(120);
        EXPECT_NEAR(groundLine(), line, 0.005f);
        const auto sling = RectOf(*shooter().SlingShotObject);
        EXPECT_TRUE(sling && Inside(*sling)) << "sling " << Show(sling);
    }
}

// Each ring board (and the sling) carries a flat marker for the side view:
// hidden in first-person view, shown in the side view with its face turned
// to the camera, however the board under it turns.
TEST_F(SideViewTest, MarkersShowOnlyInTheSideViewAndFaceItsCamera) {
    StartAt(14, {1280, 720});  // a board on a turntable, a tall one and a small one
    const auto faces = [&] {
        std::vector<const pw::SceneObject*> found;
        for (const auto& o : world->objects()) {
            const pw::SceneObject* parent = o->parentObject();
            // Markers of the level in play (the first level's board is off).
            if (o->name() == "Face" && parent && parent->name() == "SideMarker" &&
                parent->activeInHierarchy())
                found.push_back(o.get());
        }
        return found;
    };
    ASSERT_GE(faces().size(), 4u) << "three boards and the sling";
    for (const pw::SceneObject* face : faces())
        EXPECT_FALSE(face->activeInHierarchy()) << "first-person view";
    SwitchAndSettle();
    for (int check = 0; check < 3; ++check) {
        const pw::Vector3 forward = lens().transform().rotation() * pw::Vector3::forward();
        for (const pw::SceneObject* face : faces()) {
            EXPECT_TRUE(face->activeInHierarchy());
            // A flat marker shows its front towards -z of its own frame.
            const pw::Vector3 front = face->transform().rotation() * pw::Vector3::back();
            EXPECT_LT(pw::Vector3::Dot(front, forward), -0.999f)
                << face->parentObject()->parentObject()->name();
        }
        Frames(40);  // the turntable turns on
    }
    ASSERT_TRUE(Press("SwitchViewMode"));
    Frames(2);
    for (const pw::SceneObject* face : faces())
        EXPECT_FALSE(face->activeInHierarchy()) << "back in first-person view";
}

// The largest turn, in degrees, of a pop-up on the interface that is shown
// (its scale not zero): text drawn turned is misread.
float MostTurnedPopUp(pw::World& world, std::string* which) {
    float most = 0.0f;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->name().rfind("pop_", 0) != 0) continue;
        if (o->transform().lossyScale().x < 0.05f) continue;
        const float turn =
            pw::Quaternion::Angle(o->transform().rotation(), pw::Quaternion::identity());
        if (turn > most) {
            most = turn;
            *which = o->name();
        }
    }
    return most;
}

TEST_F(ArcadeTest, PopUpsFaceTheCameraInBothViews) {
    for (bool sideView : {false, true}) {
        SCOPED_TRACE(sideView ? "side view" : "first-person view");
        StartLevel(1);
        if (sideView) match().SwitchViewMode();
        Frames(5);
        ASSERT_EQ(match().fpvMode, !sideView);
        // Two hits in a row (the second with its combo), as a flight's
        // contact with the rings reports them.
        bool shown = false;
        for (int score : {9, 10}) {
            Arrow::OnHit.Raise(score, 0.0f);
            for (int i = 0; i < 60; ++i) {
                Frame();
                std::string which;
                EXPECT_LT(MostTurnedPopUp(*world, &which), 1.0f) << which << " frame " << i;
                shown |= arcade().pop_t_targetScore->transform().localScale().x > 0.5f;
            }
        }
        EXPECT_TRUE(shown);
    }
}

}  // namespace
}  // namespace arcadetest
