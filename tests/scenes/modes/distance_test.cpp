// Distance in the real scene: ring points move the sling away, misses cost
// hearts, the game ends when they are gone, and the best distance is kept
// at once. The board's sweep is held still so that aimed throws land.

#include <optional>
#include <ostream>
#include <string>

#include "match/game_controller.hpp"
#include "modes/distance/controller_distance.hpp"
#include "platform/render/animator.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "support/settings_file.hpp"

namespace arcadetest {
namespace {

// Drives "3_DistanceKing" with aimed throws and reads the results back from the controller's
// labels and fields, the saved settings and the preferences. Each scene test calls Start first,
// because the accessors and throws use the world it builds. The stand's height rule is checked
// twice: as a plain function without a scene, then through a throw.
class DistanceTest : public ModeSceneTest {
  protected:
    void Start(LevelOptions options = {}) {
        // Copied out before the hook is replaced, so the new hook can still run the caller's own
        // one after stilling the board.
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
    // A ring's score times 0.3 m is added: 10 + 3.0 = 13.0, then + 2.7 = 15.7, then + 0.3 = 16.0.
    const char* shown[] = {"13.0 M", "15.7 M", "16.0 M"};
    const int scores[] = {10, 9, 1};
    for (int i = 0; i < 3; ++i) {
        ThrowAtRing(scores[i]);
        EXPECT_EQ(TextOf(mode().distanceTxt), shown[i]);
    }
    // The bow's world x is three times the distance shown, so 10 m stands at 30 and 16 m at 48.
    // The tolerance allows for rounding in the summed steps.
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
    // Six more seconds of play after the panel opens, to show that no further miss is counted.
    Frames(300);
    EXPECT_EQ(fails(), 7);
    EXPECT_TRUE(log.contains("Distance over"));
}

TEST_F(DistanceTest, ANewBestIsKeptAtOnceAndSignalledOnce) {
    LevelOptions options;
    // The record has to be on disk before the scene loads for the first label to show 11.5.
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
    // Compared with the live distance rather than 13.6, which the float sum need not equal
    // exactly.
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
    // Empty means the stand is left at its present height.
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

// 30.0 gives no height, not the 10 of the band below it; 40.0 likewise does not give 12.
INSTANTIATE_TEST_SUITE_P(Bounds, StandHeight,
                         ::testing::Values(StandCase{21.9f, {}}, StandCase{22.0f, {}},
                                           StandCase{22.3f, 10.0f}, StandCase{30.0f, {}},
                                           StandCase{30.1f, 12.0f}, StandCase{40.0f, {}},
                                           StandCase{40.2f, 14.0f}));

TEST_F(DistanceTest, TheStandRisesWithTheDistance) {
    LevelOptions options;
    options.afterLoad = [](pw::World& w) {
        // Set before the first frame, so one ten (20 + 3 = 23) passes the 22 m bound.
        w.FindComponent<ControllerDistance>()->startDistance = 20;
    };
    Start(options);
    ThrowAtRing(10);  // 23 m
    EXPECT_FLOAT_EQ(mode().This_Bow->transform().position().y, 10.0f);
}

// Ring points in metres, as the game adds them: the product in single precision.
float After(float start, int ring) {
    return start + static_cast<float>(ring) * 0.3f;
}

struct DistanceRecordCase {
    const char* name;
    float savedBest;  // the settings file's best as the game starts (0: none)
    int ring;
    bool newRecord;
    float savedAfter;  // the best the settings file on disk holds after the throw
};

void PrintTo(const DistanceRecordCase& c, std::ostream* os) {
    *os << c.name;
}

class DistanceRecords : public DistanceTest,
                        public ::testing::WithParamInterface<DistanceRecordCase> {};

// Only a longer distance beats the best, and it is signalled only over a
// best that stood before the game.
TEST_P(DistanceRecords, OnlyALongerDistanceIsARecordAndOnlyOverAnEarlierOne) {
    const DistanceRecordCase& c = GetParam();
    LevelOptions options;
    options.beforeLoad = [&](pw::World&) {
        if (c.savedBest > 0) {
            IODataFile record;
            record.bs_distance = c.savedBest;
            pwtest::StoreSettings(dir, record);
        }
    };
    Start(options);
    ASSERT_EQ(mode().distance, 10.0f);
    ThrowAtRing(c.ring);
    ASSERT_EQ(hits(), 1);
    EXPECT_EQ(mode().hitRecord, c.newRecord);
    EXPECT_FLOAT_EQ(pwtest::SavedSettings(dir).bs_distance, c.savedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, DistanceRecords,
    ::testing::Values(DistanceRecordCase{"FirstGame", 0.0f, 2, false, After(10, 2)},
                      DistanceRecordCase{"EqualDistance", After(10, 10), 10, false, After(10, 10)},
                      DistanceRecordCase{"Beaten", After(10, 9), 10, true, After(10, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

// More lives than heart icons give as many lives as there are icons, shown
// from the start.
TEST_F(DistanceTest, NeverMoreLivesThanHearts) {
    LevelOptions options;
    options.afterLoad = [](pw::World& w) {
        w.FindComponent<ControllerDistance>()->startLifesCount = 10;
    };
    Start(options);
    const int hearts = static_cast<int>(mode().Hearts.size());
    ASSERT_LT(hearts, 10);
    EXPECT_EQ(mode().lifes, hearts);
    EXPECT_EQ(TextOf(mode().ShotsText), std::to_string(hearts));
    ThrowAtPole();
    EXPECT_EQ(TextOf(mode().ShotsText), std::to_string(hearts - 1));
}

}  // namespace
}  // namespace arcadetest
