// Distance in the real scene: ring points move the sling away, misses cost
// hearts, the game ends when they are gone, and the best distance is kept
// at once. The board's sweep is held still so that aimed throws land.

#include <optional>

#include "modes/distance/controller_distance.hpp"
#include "platform/render/animator.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "support/settings_file.hpp"

namespace arcadetest {
namespace {

class DistanceTest : public ModeSceneTest {
  protected:
    void Start(LevelOptions options = {}) {
        auto after = options.afterLoad;
        options.afterLoad = [after](pw::World& w) {
            // The carrier's animator holds the board at its rest pose.
            w.Find("Target")->GetComponent<pw::Animator>()->SetEnabled(false);
            if (after) after(w);
        };
        StartScene("3_DistanceKing", PrefKeys::DistanceSkipHelp, options, frontend::kModeDistance);
    }
    ControllerDistance& mode() { return *world->FindComponent<ControllerDistance>(); }
};

TEST_F(DistanceTest, RingPointsMoveTheSlingAwayByThreeTenthsOfAMetreEach) {
    Start();
    EXPECT_EQ(TextOf(mode().distanceTxt), "10.0 M");
    EXPECT_FLOAT_EQ(shooter().Bow->transform().position().x, 30.0f);
    const char* shown[] = {"13.0 M", "15.7 M", "16.0 M"};
    const int scores[] = {10, 9, 1};
    for (int i = 0; i < 3; ++i) {
        ThrowAtRing(scores[i]);
        EXPECT_EQ(TextOf(mode().distanceTxt), shown[i]);
    }
    EXPECT_NEAR(shooter().Bow->transform().position().x, 16.0f * 3, 1e-3f);
    EXPECT_EQ(TextOf(mode().ShotsText), "7");
}

TEST_F(DistanceTest, SevenMissesUseUpSevenHeartsAndEndTheGame) {
    Start();
    for (int i = 0; i < 7; ++i)
        ThrowAtPole();
    EXPECT_EQ(TextOf(mode().ShotsText), "0");
    for (const auto& heart : mode().Hearts)
        EXPECT_EQ(heart->transform().localScale().x, 0.0f);
    EXPECT_TRUE(mode().gameOverStarted());
    EXPECT_TRUE(RunUntil([&] { return Active(match().PanelComplete); }, 200));
    Frames(300);
    EXPECT_EQ(fails(), 7);
    EXPECT_TRUE(log.contains("Distance over"));
}

TEST_F(DistanceTest, ANewBestIsKeptAtOnceAndSignalledOnce) {
    LevelOptions options;
    options.beforeLoad = [&](pw::World&) {
        IODataFile record;
        record.bs_distance = 11.5f;
        pwtest::StoreSettings(dir, record);
    };
    Start(options);
    EXPECT_EQ(TextOf(mode().bestDistanceTxt), "11.5 M");
    ThrowAtRing(2);  // 10.6 m: not past the best
    EXPECT_FALSE(mode().hitRecord);
    ThrowAtRing(10);  // 13.6 m
    EXPECT_TRUE(mode().hitRecord);
    EXPECT_FLOAT_EQ(pwtest::SavedSettings(dir).bs_distance, mode().distance);
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::BestDistance), mode().distance);
    EXPECT_EQ(TextOf(mode().bestDistanceTxt), "13.6 M");
}

TEST_F(DistanceTest, BullsEyesShowHeartsWithoutAddingLives) {
    Start();
    ThrowAtRing(10);
    EXPECT_EQ(TextOf(mode().pop_delta_hearts->child(0)->GetComponent<pw::Text>()), "+2");
    EXPECT_EQ(mode().lifes, 7);
}

struct StandCase {
    float distance;
    std::optional<float> height;
};

void PrintTo(const StandCase& c, std::ostream* os) {
    *os << c.distance << " m";
}

class StandHeight : public ::testing::TestWithParam<StandCase> {};

// The bounds are strict: exactly 22, 30 and 40 keep the height there was.
TEST_P(StandHeight, RisesPastEachBound) {
    EXPECT_EQ(ControllerDistance::StandHeightFor(GetParam().distance), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Bounds, StandHeight,
                         ::testing::Values(StandCase{21.9f, {}}, StandCase{22.0f, {}},
                                           StandCase{22.3f, 10.0f}, StandCase{30.0f, {}},
                                           StandCase{30.1f, 12.0f}, StandCase{40.0f, {}},
                                           StandCase{40.2f, 14.0f}));

TEST_F(DistanceTest, TheStandRisesWithTheDistance) {
    LevelOptions options;
    options.afterLoad = [](pw::World& w) {
        w.FindComponent<ControllerDistance>()->startDistance = 20;
    };
    Start(options);
    ThrowAtRing(10);  // 23 m
    EXPECT_FLOAT_EQ(mode().This_Bow->transform().position().y, 10.0f);
}

}  // namespace
}  // namespace arcadetest
