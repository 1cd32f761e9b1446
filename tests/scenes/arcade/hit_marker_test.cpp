// The miniature target's marker of the last hit: thrown at a ring of the
// board the level is played on (the first level's board, or one that a
// scenery group carries), the marker lands in the same ring of the
// miniature, on the same side of its centre.

#include <cmath>
#include <ostream>
#include <string>

#include "platform/physics/cylinder_collider.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/kit/scenery_props.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

struct MarkerCase {
    int level;
    const char* board;  // the group's board to throw at; empty: the first level's board
    int ring;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << (*c.board ? c.board : "first board") << ", ring "
        << c.ring;
}

class HitMarker : public ArcadeTest, public ::testing::WithParamInterface<MarkerCase> {
  protected:
    // The parent of the rings of the board to throw at.
    pw::SceneObject* Rings() {
        const MarkerCase& c = GetParam();
        if (!*c.board) return arcade().target->FindChild("Rings").get();
        pw::SceneObject* group = arcade().levelScenery().get();
        if (!group) return nullptr;
        for (pw::SceneObject* piece : group->childObjects()) {
            if (piece->name() == c.board) return piece->FindChild("Board").get();
        }
        return nullptr;
    }
    float RadiusOf(const pw::SceneObject& ring) {
        return ring.GetComponent<pw::CylinderCollider>()->radius() *
               ring.transform().lossyScale().x;
    }
};

TEST_P(HitMarker, LandsInTheRingThatScored) {
    const MarkerCase& c = GetParam();
    StartLevel(c.level, 3);
    pw::SceneObject* rings = Rings();
    ASSERT_TRUE(rings) << "no such board in the level";
    pw::SceneObject& centre = *rings->FindChild("10");
    const float ringWidth = RadiusOf(*rings->FindChild("1")) / 10.0f;
    const float halfThickness = centre.GetComponent<pw::CylinderCollider>()->height() / 2 *
                                centre.transform().lossyScale().x;
    const pw::Vector3 at = centre.transform().position();
    int scored = 0;
    auto token = Arrow::OnHit.Subscribe([&](int s, float) { scored = s; });
    // The middle of the ring's band above the centre.
    ThrowThrough(at.x + halfThickness + scenes::kStoneHitRadius,
                 at.y + ringWidth * (10.0f - static_cast<float>(c.ring) + 0.5f));
    Arrow::OnHit.Unsubscribe(token);
    // A long throw may land a ring off the one aimed at; the marker shows
    // the one that scored.
    ASSERT_GT(scored, 0) << "the throw missed the board";
    ASSERT_LT(scored, 10) << "the throw should land above the board's centre";

    // The miniature's outer band stands for the board's outer ring.
    const pw::SceneObject& miniature = *arcade().hitPointUI->parentObject();
    const float outer =
        miniature.FindChild("Band0")->GetComponent<pw::RectTransform>()->sizeDelta.x / 2;
    const pw::Vector2 marker =
        arcade().hitPointUI->GetComponent<pw::RectTransform>()->anchoredPosition;
    const float radius = std::hypot(marker.x, marker.y);
    EXPECT_GT(radius, outer * (10.0f - static_cast<float>(scored)) / 10.0f) << "ring " << scored;
    EXPECT_LE(radius, outer * (11.0f - static_cast<float>(scored)) / 10.0f) << "ring " << scored;
    EXPECT_GT(marker.y, 0.0f) << "the hit was above the board's centre";
}

INSTANTIATE_TEST_SUITE_P(Boards, HitMarker,
                         ::testing::Values(MarkerCase{1, "", 6},
                                           MarkerCase{14, scenes::kRingBoardTallTemplate, 6},
                                           MarkerCase{17, scenes::kRingBoardSmallTemplate, 3},
                                           MarkerCase{20, scenes::kRingBoardTallTemplate, 8}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Ring" +
                                    std::to_string(info.param.ring);
                         });

}  // namespace
}  // namespace arcadetest
