// The storm: flashes after a dark pause of at least the minimum, each lit
// for the thunder delay plus the short on-time with one thunder clap, still
// at time scale 0, and one routine however it is switched off and on.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/device/random.hpp"
#include "scenery/lightning.hpp"

namespace {

constexpr double kFrame = 0.02;

struct Storm {
    pw::World world;
    pw::Ref<pw::SceneObject> object = world.CreateObject("Storm");
    pw::Ref<pw::SceneObject> flash = world.CreateObject("Flash");
    pw::Ref<Lightning> lightning;

    explicit Storm(bool withClip = true) {
        pw::Random::Seed(5);
        pw::World::BuildScope build(world);
        flash->SetActive(false);
        object->AddComponent<pw::AudioSource>();
        lightning = object->AddComponent<Lightning>();
        lightning->lightning = flash;
        if (withClip)
            lightning->Thunder = {
                pw::AudioClip::Make("thunder", 8000, std::vector<float>(80, 0.1f))};
    }
    // A fresh routine with the fields as they are now.
    void Restart() {
        lightning->SetEnabled(false);
        lightning->SetEnabled(true);
    }
    // Seconds of game time each flash was lit, over `seconds` of play.
    std::vector<double> LitSpells(double seconds, double* firstFlash = nullptr) {
        std::vector<double> spells;
        double litSince = -1.0;
        for (double t = 0.0; t < seconds; t += kFrame) {
            world.Frame(kFrame);
            const bool lit = flash->activeSelf();
            const double now = world.time().time;
            if (lit && litSince < 0.0) {
                litSince = now;
                if (firstFlash && *firstFlash < 0.0) *firstFlash = now;
            }
            if (!lit && litSince >= 0.0) {
                spells.push_back(now - litSince);
                litSince = -1.0;
            }
        }
        return spells;
    }
};

TEST(Lightning, FlashesAfterTheDarkPauseForTheThunderDelayPlusTheOnTimeWithOneClapEach) {
    Storm storm;
    double first = -1.0;
    const auto spells = storm.LitSpells(600.0, &first);
    ASSERT_GE(spells.size(), 10u);
    EXPECT_GE(first, 5.0);
    for (double lit : spells) {
        EXPECT_GE(lit, 0.3 - kFrame);
        EXPECT_LE(lit, 2.1 + 2 * kFrame);
    }
    EXPECT_EQ(storm.lightning->thunders(), static_cast<int>(spells.size()));
    EXPECT_GE(storm.lightning->flashes(), storm.lightning->thunders());
}

TEST(Lightning, StandsStillAtTimeScaleZero) {
    Storm storm;
    storm.LitSpells(40.0);
    storm.world.SetTimeScale(0.0f);
    const int flashes = storm.lightning->flashes();
    const int thunders = storm.lightning->thunders();
    const bool lit = storm.flash->activeSelf();
    storm.LitSpells(120.0);
    EXPECT_EQ(storm.lightning->flashes(), flashes);
    EXPECT_EQ(storm.lightning->thunders(), thunders);
    EXPECT_EQ(storm.flash->activeSelf(), lit);
}

TEST(Lightning, DisablingPutsTheFlashOutAndEnablingAgainRunsOneRoutine) {
    Storm storm;
    storm.lightning->lightningOffMin = storm.lightning->lightningOffMax = 1.0f;
    storm.lightning->soundDelayMin = storm.lightning->soundDelayMax = 1.0f;
    storm.lightning->lightningOnMin = storm.lightning->lightningOnMax = 1.0f;
    storm.Restart();
    for (int i = 0; i < 75; ++i)
        storm.world.Frame(kFrame);  // 1.5 s: lit
    ASSERT_TRUE(storm.flash->activeSelf());
    storm.lightning->SetEnabled(false);
    EXPECT_FALSE(storm.flash->activeSelf());
    storm.lightning->SetEnabled(true);
    storm.lightning->SetEnabled(true);
    // One routine: a 3 s cycle gives ten flashes in 30 s, not twenty.
    const int before = storm.lightning->flashes();
    storm.LitSpells(30.0);
    EXPECT_NEAR(storm.lightning->flashes() - before, 10, 1);
}

TEST(Lightning, WithoutClipsOrWithZeroAndSwappedRangesItStillFlashesSafely) {
    Storm storm(/*withClip=*/false);
    storm.lightning->lightningOffMin = 0.0f;
    storm.lightning->lightningOffMax = 0.0f;
    storm.lightning->soundDelayMin = 0.5f;  // a minimum above its maximum
    storm.lightning->soundDelayMax = 0.1f;
    storm.lightning->lightningOnMin = storm.lightning->lightningOnMax = 0.0f;
    storm.Restart();
    const auto spells = storm.LitSpells(10.0);
    EXPECT_GT(spells.size(), 5u);
    EXPECT_EQ(storm.lightning->thunders(), 0);
    for (double lit : spells)
        EXPECT_LE(lit, 0.5 + 3 * kFrame);
}

}  // namespace
