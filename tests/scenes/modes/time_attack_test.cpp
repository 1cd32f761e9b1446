// Time Attack in the real scene: combo sums, the time bar and its refill,
// the target and aim bonuses with their countdowns, the best score and its
// record signal, the single game over after the last stone, and a scene
// reload that hears each hit once.

#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_controller.hpp"
#include "match/game_controller.hpp"
#include "modes/time_attack/controller_time_attack.hpp"
#include "platform/audio/audio_source.hpp"
#include "scenes/mode_scene_fixture.hpp"
#include "support/settings_file.hpp"

namespace arcadetest {
namespace {

// The long-lived adverts component, counting interstitials.
class CountingAds : public AdsController {
  public:
    void ShowInterstitial() override { ++interstitials; }
    void ShowTopSmartBanner() override {}
    void HideTopSmartBanner() override {}
    void HideTopSmallBanner() override {}
    int interstitials = 0;

  protected:
    void OnCreate() override { Ads = self<AdsController>(); }
};

class TimeAttackTest : public ModeSceneTest {
  protected:
    void Start(LevelOptions options = {}) {
        StartScene("2_TimeAttack", PrefKeys::TimeSkipHelp, options, frontend::kModeTimeAttack);
    }
    ControllerTimeAttack& mode() { return *world->FindComponent<ControllerTimeAttack>(); }
    float& bar() { return mode().timeProgress->fillAmount; }
};

TEST_F(TimeAttackTest, PointsAreComboSumsAndAMissEndsTheRun) {
    Start();
    const char* pops[] = {"10", "+10", "+10"};
    const char* combos[] = {"", "+20", "+30"};
    for (int i = 0; i < 3; ++i) {
        ThrowAtRing(10);
        EXPECT_EQ(TextOf(mode().pop_t_targetScore), pops[i]);
        if (i > 0) {
            EXPECT_EQ(TextOf(mode().pop_t_comboScore), combos[i]);
        }
    }
    EXPECT_EQ(mode().score, 60);
    ThrowAtPole();
    ThrowAtRing(10);
    EXPECT_EQ(mode().score, 70);
    EXPECT_EQ(TextOf(mode().pop_t_targetScore), "10");
    EXPECT_EQ(prefs().GetInt(PrefKeys::BestScore), 70);
    EXPECT_EQ(IO::data->bs_arcade, 70);
}

TEST_F(TimeAttackTest, TheBarDrainsInPlayAndAHitRefillsIt) {
    // The bar as the hit reaches the controller, and just after.
    float before = -1, after = -1;
    const auto first = Arrow::OnHit.Subscribe([&](int, float) { before = bar(); });
    Start();
    const auto second = Arrow::OnHit.Subscribe([&](int, float) { after = bar(); });
    const float full = bar();
    Frames(50);
    EXPECT_LT(bar(), full);
    bar() = 0.5f;
    ThrowAtRing(10);
    // A 10 refills a twentieth at speed 1.
    EXPECT_NEAR(after - before, 0.05f, 1e-5f);
    match().TogglePause();
    const float paused = bar();
    Frames(100);
    EXPECT_EQ(bar(), paused);
    EXPECT_FALSE(mode().ClockSound->isPlaying());
    Arrow::OnHit.Unsubscribe(first);
    Arrow::OnHit.Unsubscribe(second);
}

TEST_F(TimeAttackTest, ThreeBullsEyesInARowStartTheTargetBonusForThreeThrows) {
    Start();
    ThrowAtRing(9);
    ThrowAtRing(10);
    EXPECT_FALSE(mode().bonusTargetActive);
    ThrowAtRing(9);
    EXPECT_TRUE(mode().bonusTargetActive);
    Frames(50);
    EXPECT_NEAR(mode().target->transform().localScale().x, 1.3f, 1e-3f);
    ThrowAtRing(5);
    ThrowAtPole();
    EXPECT_TRUE(mode().bonusTargetActive);
    ThrowAtRing(7);
    EXPECT_FALSE(mode().bonusTargetActive);
}

TEST_F(TimeAttackTest, TimeRunningOutInFlightEndsTheGameOnceAfterTheLanding) {
    LevelOptions options;
    std::shared_ptr<CountingAds> ads;
    pw::Ref<CountingAds> adsRef;
    options.beforeLoad = [&](pw::World& w) {
        pw::World::BuildScope build(w);
        auto object = w.CreateObject("Ads");
        adsRef = object->AddComponent<CountingAds>();
        w.MarkSurvivesLoads(*object);
    };
    Start(options);
    bar() = 0.01f;  // empties within the flight
    ThrowAtRing(10);
    // A hit after time is up refills nothing.
    EXPECT_EQ(bar(), 0.0f);
    EXPECT_TRUE(mode().lastArrow);
    EXPECT_TRUE(mode().gameOverStarted());
    // No stone is loaded for after the last.
    EXPECT_TRUE(shooter().isArrowShooted);
    EXPECT_FALSE(mode().ClockSound->isPlaying());
    EXPECT_TRUE(RunUntil([&] { return Active(match().PanelComplete); }, 200));
    EXPECT_EQ(adsRef->interstitials, 1);
    EXPECT_EQ(TextOf(mode().GameOverFinalTotalScore), std::to_string(mode().score));
    // Input on the complete panel throws nothing; the game never ends twice.
    Pointer(pw::InputEvent::Type::Down, {0.3f, 0.3f});
    Frames(40);
    Pointer(pw::InputEvent::Type::Up, {0.6f, 0.6f});
    Frames(600);
    EXPECT_EQ(adsRef->interstitials, 1);
    EXPECT_EQ(hits() + fails(), 1);
    EXPECT_TRUE(log.contains("Time Attack over"));
}

// Calls `each` after every frame's work.
class FrameWatch : public pw::Component {
  public:
    std::function<void()> each;

  protected:
    void OnAfterFrame() override {
        if (each) each();
    }
};

// The HUD says the stone in hand is the last one from the moment time is
// up, and never before; once that stone has landed there is none in hand.
// Time runs out with the stone still loaded, and with it in flight.
TEST_F(TimeAttackTest, TheLastStoneIsAnnouncedAtTimeUpAndNotBefore) {
    for (const bool inFlight : {false, true}) {
        SCOPED_TRACE(inFlight ? "stone in flight" : "stone loaded");
        // Frames seen in each phase, and those whose hint was wrong.
        int before = 0, last = 0, landed = 0, wrong = 0;
        LevelOptions options;
        options.afterLoad = [&](pw::World& w) {
            pw::World::BuildScope build(w);
            w.CreateObject("Watch")->AddComponent<FrameWatch>()->each = [&] {
                ControllerTimeAttack& m = mode();
                const bool shown = Active(m.LastStoneHint);
                if (!m.lastArrow) {
                    ++before;
                    wrong += shown;
                } else if (!m.gameOverStarted()) {
                    ++last;
                    wrong += !shown;
                } else {
                    ++landed;
                    wrong += shown;
                }
            };
        };
        Start(options);
        ASSERT_TRUE(mode().LastStoneHint);
        if (inFlight) {
            bar() = 0.01f;  // empties within the flight
        } else {
            bar() = 0.02f;  // 1.2 s of play, then the player takes the last throw
            ASSERT_TRUE(RunUntil([&] { return mode().lastArrow; }, 200));
            Frames(100);
            EXPECT_TRUE(shooter().currentArrow && !shooter().isArrowShooted);
        }
        ThrowAtRing(10);
        EXPECT_TRUE(mode().gameOverStarted());
        EXPECT_GT(before, 0);
        EXPECT_GT(last, 0);
        EXPECT_GT(landed, 0);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(TimeAttackTest, AReloadHearsEachHitOnce) {
    Start();
    world->LoadScene("2_TimeAttack");
    Frames(3);
    ThrowAtRing(10);
    EXPECT_EQ(mode().score, 10);
}

TEST_F(TimeAttackTest, ABarThatWouldFillIsRefused) {
    LevelOptions options;
    options.afterLoad = [](pw::World& w) {
        w.FindComponent<ControllerTimeAttack>()->gameSpeed = -2;
    };
    Start(options);
    EXPECT_EQ(mode().gameSpeed, 1.0f);
    EXPECT_EQ(log.errors(), 1);
}

// A speed of 0 is a speed: the bar stands still and time never runs out.
TEST_F(TimeAttackTest, AStillBarIsASpeedAndNeverDrains) {
    LevelOptions options;
    options.afterLoad = [](pw::World& w) {
        w.FindComponent<ControllerTimeAttack>()->gameSpeed = 0;
    };
    Start(options);
    EXPECT_EQ(mode().gameSpeed, 0.0f);
    EXPECT_EQ(log.errors(), 0);
    const float full = bar();
    Frames(500);
    EXPECT_EQ(bar(), full);
    EXPECT_FALSE(mode().lastArrow);
}

// The target bonus lasts three throws, misses included: it is still on
// after the second miss and off after the third.
TEST_F(TimeAttackTest, TheTargetBonusEndsOnItsThirdMiss) {
    Start();
    for (int i = 0; i < 3; ++i)
        ThrowAtRing(9);
    ASSERT_TRUE(mode().bonusTargetActive);
    for (int miss = 1; miss <= 3; ++miss) {
        ThrowAtPole();
        EXPECT_EQ(mode().bonusTargetActive, miss < 3) << "after miss " << miss;
    }
    EXPECT_EQ(mode().bonusTargetThrows, 0);
    EXPECT_EQ(mode().comboHits_bonusTarget, 0);
}

// An aim bonus earned a second time lasts its three throws again.
TEST_F(TimeAttackTest, ASecondAimBonusLastsAsLongAsTheFirst) {
    Start();
    for (int round = 1; round <= 2; ++round) {
        bar() = 1.0f;  // sixteen throws outlast a full bar
        for (int hit = 0; hit < 5; ++hit)
            ThrowAtRing(1);
        ASSERT_TRUE(mode().bonusAimActive) << "round " << round;
        for (int thrown = 1; thrown <= 3; ++thrown) {
            ThrowAtRing(1);
            EXPECT_EQ(mode().bonusAimActive, thrown < 3)
                << "round " << round << ", bonus throw " << thrown;
        }
    }
}

struct RecordCase {
    const char* name;
    int savedBest;        // the settings file's best as the game starts (0: none)
    int storedBestScore;  // the "BestScore" preference as it starts
    std::vector<int> rings;
    bool newRecord;  // the new-record signal is given
    int savedAfter;  // the best the settings file on disk holds after the throws
    int bestScoreAfter;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeAttackRecords : public TimeAttackTest,
                          public ::testing::WithParamInterface<RecordCase> {};

// A best is beaten only by a higher score, goes to the file on disk at
// once, and is signalled only when a best stood before the game; the
// "BestScore" preference never falls.
TEST_P(TimeAttackRecords, ABestIsBeatenOnlyByMoreAndSignalledOnlyOverAnEarlierOne) {
    const RecordCase& c = GetParam();
    LevelOptions options;
    options.beforeLoad = [&](pw::World& w) {
        if (c.savedBest > 0) {
            IODataFile record;
            record.bs_arcade = c.savedBest;
            pwtest::StoreSettings(dir, record);
        }
        w.prefs().SetInt(PrefKeys::BestScore, c.storedBestScore);
    };
    Start(options);
    for (int ring : c.rings)
        ThrowAtRing(ring);
    ASSERT_EQ(hits(), static_cast<int>(c.rings.size()));
    EXPECT_EQ(mode().hitRecord, c.newRecord);
    EXPECT_EQ(pwtest::SavedSettings(dir).bs_arcade, c.savedAfter);
    EXPECT_EQ(prefs().GetInt(PrefKeys::BestScore), c.bestScoreAfter);
}

// Two tens in a row score 10 + 20.
INSTANTIATE_TEST_SUITE_P(
    Rule, TimeAttackRecords,
    ::testing::Values(RecordCase{"FirstGame", 0, 0, {10}, false, 10, 10},
                      RecordCase{"EqualScore", 10, 0, {10}, false, 10, 10},
                      RecordCase{"Beaten", 15, 0, {10, 10}, true, 30, 30},
                      RecordCase{"BelowTheStoredBestScore", 0, 100, {10}, false, 10, 100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arcadetest
