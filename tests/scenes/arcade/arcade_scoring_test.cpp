// What a hit and a miss do in the real Arcade scene: ring points, combos and
// their pop-ups, the five-sector collection and its bonus stones, the aim
// bonus with its lamps, and a miss that clears exactly what it should.

#include <algorithm>

#include "scenes/mode_scene_fixture.hpp"
#include "support/settings_file.hpp"

namespace arcadetest {
namespace {

// A lit lamp is pure green.
bool Lit(const pw::Ref<pw::UiImage>& lamp) {
    return lamp->color == pw::Color(0.0f, 1.0f, 0.0f, 1.0f);
}

int LitCount(const std::vector<pw::Ref<pw::UiImage>>& lamps) {
    return static_cast<int>(std::count_if(lamps.begin(), lamps.end(), Lit));
}

TEST_F(ArcadeTest, ComboPopUpsCountTheRunAndOnlyRingPointsScore) {
    StartLevel(1, 6);
    ThrowAtRing(7);
    EXPECT_EQ(TextOf(arcade().pop_t_targetScore), "7");
    ThrowAtRing(8);
    EXPECT_EQ(TextOf(arcade().pop_t_targetScore), "+8");
    EXPECT_EQ(TextOf(arcade().pop_t_comboScore), "+15");
    EXPECT_EQ(arcade().score, 15);  // the combo sum is shown, not added
    EXPECT_EQ(arcade().comboHits, 2);
    EXPECT_TRUE(Active(arcade().hitPointUI));
}

TEST_F(ArcadeTest, FiveBandsWithoutARepeatGiveFiveStonesAndResetLater) {
    StartLevel(1, 8);
    const int before = arcade().currentArrowsCount;
    for (int score : {1, 3, 5, 7})
        ThrowAtRing(score);
    EXPECT_EQ(std::count(arcade().Sectors.begin(), arcade().Sectors.end(), "done"), 4);
    EXPECT_EQ(arcade().sectorSprites[0]->color.a, 1.0f);
    EXPECT_EQ(arcade().sectorSprites[4]->color.a, 0.5f);
    ThrowAtRing(9);
    // Five throws taken, five stones given.
    EXPECT_EQ(arcade().currentArrowsCount, before - 5 + 5);
    EXPECT_EQ(TextOf(arcade().pop_t_arrow), "+5");
    // The collection starts over 1.75 s after the bonus (the throw above
    // already ran past that).
    EXPECT_EQ(std::count(arcade().Sectors.begin(), arcade().Sectors.end(), "done"), 0);
    for (const auto& sprite : arcade().sectorSprites)
        EXPECT_EQ(sprite->color.a, 0.5f);
}

TEST_F(ArcadeTest, ARepeatedBandStartsTheCollectionOver) {
    StartLevel(1, 5);
    ThrowAtRing(3);
    ThrowAtRing(5);
    ThrowAtRing(6);  // band of 5 again
    EXPECT_EQ(std::count(arcade().Sectors.begin(), arcade().Sectors.end(), "done"), 1);
    EXPECT_EQ(arcade().Sectors[2], "done");
}

TEST_F(ArcadeTest, FiveHitsInARowStartTheAimBonusForThreeThrows) {
    StartLevel(1, 9);
    for (int hit = 1; hit <= 4; ++hit) {
        ThrowAtRing(1);
        EXPECT_EQ(LitCount(arcade().aimLamps), hit) << "after hit " << hit;
        EXPECT_TRUE(Lit(arcade().aimLamps[static_cast<std::size_t>(hit - 1)]));
        EXPECT_FALSE(arcade().bonusAimActive);
    }
    ThrowAtRing(1);
    EXPECT_TRUE(arcade().bonusAimActive);
    EXPECT_TRUE(shooter().isAimExtended);  // the stone loaded after the fifth hit
    for (const auto& lamp : arcade().aimLamps)
        EXPECT_EQ(lamp->transform().localScale().x, 0.0f);
    // The three throws of the bonus, hit or miss.
    ThrowAtRing(1);
    ThrowAtPole();
    EXPECT_TRUE(arcade().bonusAimActive);
    ThrowAtRing(1);
    EXPECT_FALSE(arcade().bonusAimActive);
    EXPECT_FALSE(shooter().isAimExtended);
    EXPECT_EQ(arcade().comboHits_bonusAim, 0);
    for (const auto& lamp : arcade().aimLamps)
        EXPECT_EQ(lamp->transform().localScale().x, 1.0f);
}

TEST_F(ArcadeTest, AMissClearsTheRunAndNothingElse) {
    StartLevel(1, 6);
    IO::data->bs_arcade = 0;
    ThrowAtRing(9);
    ThrowAtRing(4);
    ASSERT_EQ(arcade().comboHits, 2);
    ASSERT_TRUE(Active(arcade().hitPointUI));
    const int score = arcade().score;
    const int count = arcade().currentArrowsCount;
    const int best = IO::data->bs_arcade;

    ThrowAtPole();
    EXPECT_EQ(arcade().comboHits, 0);
    EXPECT_EQ(arcade().comboScore, 0);
    EXPECT_EQ(arcade().comboHits_bonusAim, 0);
    EXPECT_EQ(arcade().comboHits_bonusTarget, 0);
    EXPECT_EQ(LitCount(arcade().aimLamps), 0);
    EXPECT_EQ(std::count(arcade().Sectors.begin(), arcade().Sectors.end(), "done"), 0);
    EXPECT_FALSE(Active(arcade().hitPointUI));
    EXPECT_EQ(arcade().currentArrowsCount, count - 1);
    EXPECT_EQ(TextOf(arcade().arrowsCountTxt), std::to_string(count - 1));
    EXPECT_EQ(TextOf(arcade().pop_t_arrow), "-1");
    EXPECT_EQ(arcade().pop_t_arrow->transform().localScale().x, 0.0f);
    EXPECT_EQ(arcade().score, score);
    EXPECT_EQ(IO::data->bs_arcade, best);
    EXPECT_FALSE(arcade().bonusAimActive);
}

// The best score reaches the settings file on every hit that raises it.
TEST_F(ArcadeTest, ANewBestIsSavedOnEveryRiseAndSignalledOnce) {
    LevelOptions options;
    options.stones = 4;
    // A best above 0 stood in the file when the level began.
    options.beforeLoad = [this](pw::World&) {
        IODataFile record;
        record.bs_arcade = 3;
        pwtest::StoreSettings(dir, record);
    };
    StartLevel(1, options);
    ThrowAtRing(2);  // 2: not past the best
    EXPECT_FALSE(arcade().hitRecord);
    EXPECT_EQ(pwtest::SavedSettings(dir).bs_arcade, 3);
    ThrowAtRing(5);  // 7
    EXPECT_EQ(pwtest::SavedSettings(dir).bs_arcade, 7);
    EXPECT_TRUE(arcade().hitRecord);
    EXPECT_EQ(TextOf(arcade().bestScoreTxt), "7");
    ThrowAtRing(6);  // 13
    EXPECT_EQ(pwtest::SavedSettings(dir).bs_arcade, 13);
    EXPECT_EQ(TextOf(arcade().bestScoreTxt), "13");
}

}  // namespace
}  // namespace arcadetest
