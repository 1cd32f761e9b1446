// The sound controller: the effect pool, the shuffled playlist and when the
// next track starts, the two volumes and where they are kept.

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "game_state/game_manager.hpp"
#include "sound_fixture.hpp"
#include "support/range_world.hpp"

namespace soundtest {
namespace {

// ---- Effects ------------------------------------------------------------------

TEST_F(SoundTest, EffectGoesToTheFirstIdleSourceAndIsDroppedWhenAllAreBusy) {
    Start();
    const pw::ClipRef shortEffect = Clip("short", 0.1);
    sound().PlayUIButton();
    sound().PlaySound(shortEffect);
    sound().PlayArrowHitTarget();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(effects(i).isPlaying()) << "source " << i;
    const int sounding = audio().soundingVoices();  // the music and three effects
    EXPECT_EQ(sounding, 4);

    sound().PlayBonusOpen();
    EXPECT_EQ(audio().soundingVoices(), sounding);
    EXPECT_EQ(audio().droppedOneShots(), 0u);

    // Once the short effect has ended, its source is the first idle one.
    Frames(12);
    ASSERT_FALSE(effects(1).isPlaying());
    sound().PlayNewRecord();
    EXPECT_TRUE(effects(1).isPlaying());
    EXPECT_EQ(audio().soundingVoices(), sounding);
}

// A scene that lacks clips or sources plays nothing of what is missing and
// goes on.
struct MissingCase {
    const char* name;
    SceneSetup setup;
    std::function<void(SoundController&)> spoil;
    int voicesAfterLaunchAndClick;  // music included
};
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingSounds : public SoundTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSounds, PlayNothingAndNeverCrash) {
    const MissingCase& c = GetParam();
    Start(c.setup);
    if (c.spoil) c.spoil(sound());
    Frame();
    sound().PlayArrowShot();
    sound().PlayUIButton();
    sound().PlaySound(nullptr);
    EXPECT_EQ(audio().soundingVoices(), c.voicesAfterLaunchAndClick);
    Frames(90);
    if (sound().musicSource) {
        EXPECT_EQ(music().isPlaying(), !c.setup.trackSeconds.empty());
    }
    EXPECT_EQ(log.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, MissingSounds,
    ::testing::Values(
        MissingCase{"EmptyPlaylist", SceneSetup{{}, 3, false, true, true}, {}, 2},
        MissingCase{"NoLaunchSounds", SceneSetup{{0.5}, 3, false, true, false}, {}, 2},
        MissingCase{"NoEffectSources", SceneSetup{{0.5}, 0, false, true, true}, {}, 1},
        MissingCase{"NoMusicSource", SceneSetup{{0.5}, 3, false, true, true},
                    [](SoundController& s) {
                        s.musicSource->Stop();
                        s.musicSource = {};
                    },
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Music --------------------------------------------------------------------

// The playlist order is the forward Fisher-Yates shuffle on the game's
// random generator; the first track heard is the second of the shuffled list.
TEST_F(SoundTest, ShuffledPlaylistPlaysFromItsSecondTrackAndWraps) {
    const std::uint64_t seed = 2024;
    Start(SceneSetup{{0.2, 0.25, 0.3, 0.35, 0.4}}, seed);
    std::vector<pw::ClipRef> expected = originalTracks;
    pw::Random::Seed(seed);
    const int n = static_cast<int>(expected.size());
    for (int i = 0; i < n; ++i) {
        const int j = pw::Random::Range(i, n);
        std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(j)]);
    }
    ASSERT_EQ(sound().tracks, expected);
    EXPECT_NE(expected, originalTracks);

    EXPECT_EQ(music().clip(), expected[1]);
    EXPECT_EQ(sound().track_id, 1);
    for (int k : {2, 3, 4, 0, 1}) {
        SCOPED_TRACE("track " + std::to_string(k));
        EXPECT_EQ(NextTrackHeard(), expected[static_cast<std::size_t>(k)]);
    }
}

TEST_F(SoundTest, SingleTrackPlaysAgainAndAgain) {
    Start(SceneSetup{{0.1}});
    const pw::ClipRef track = sound().tracks[0];
    int restarts = 0;
    float last = music().time();
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_EQ(music().clip(), track);
        if (music().time() < last) ++restarts;
        last = music().time();
    }
    EXPECT_GE(restarts, 8);
    EXPECT_EQ(sound().track_id, 0);
}

// With no match controller (the menu) the music never stops: the next
// track starts within a frame of the last one ending.
TEST_F(SoundTest, WithoutAMatchTheNextTrackFollowsAtOnce) {
    Start(SceneSetup{{0.2, 0.3, 0.25}});
    int silentRun = 0;
    int longestSilence = 0;
    int changes = 0;
    pw::ClipRef last = music().clip();
    for (int i = 0; i < 180; ++i) {
        Frame();
        silentRun = music().isPlaying() ? 0 : silentRun + 1;
        longestSilence = std::max(longestSilence, silentRun);
        if (music().clip() != last) ++changes;
        last = music().clip();
    }
    EXPECT_LE(longestSilence, 1);
    EXPECT_GE(changes, 9);
}

// A paused track has not ended: it waits, and goes on from where it was.
TEST_F(SoundTest, PausedMusicIsNotSkipped) {
    Start(SceneSetup{{0.5, 0.5, 0.5}});
    const pw::ClipRef playing = music().clip();
    music().Pause();
    const float at = music().time();
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(music().clip(), playing);
    EXPECT_FLOAT_EQ(music().time(), at);
    music().UnPause();
    Frame();
    EXPECT_EQ(music().clip(), playing);
    EXPECT_TRUE(music().isPlaying());
}

// In a game scene a track that ends while the match is not in play is not
// followed until play resumes.
struct NotInPlayCase {
    const char* name;
    bool playStartsAtOnce;
    std::function<void(GameController&)> stop;
    bool resumes;
};
void PrintTo(const NotInPlayCase& c, std::ostream* os) {
    *os << c.name;
}

class MusicWaitsForPlay : public SoundTest, public ::testing::WithParamInterface<NotInPlayCase> {};

TEST_P(MusicWaitsForPlay, SilentUntilPlayResumes) {
    const NotInPlayCase& c = GetParam();
    Start(SceneSetup{{0.5, 0.5, 0.5}, 3, true, c.playStartsAtOnce});
    GameController& match = *GameController::data;
    if (c.stop) c.stop(match);
    const pw::ClipRef first = music().clip();
    Frames(40);  // the track ends meanwhile
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(music().clip(), first);
    if (!c.resumes) return;

    match.TogglePause();
    Frame();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip(), sound().tracks[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, MusicWaitsForPlay,
    ::testing::Values(
        NotInPlayCase{"Paused", true, [](GameController& g) { g.TogglePause(); }, true},
        NotInPlayCase{"StartPanel", false, {}, false},
        NotInPlayCase{"MatchOver", true, [](GameController& g) { g.Complete(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Volumes --------------------------------------------------------------------

TEST_F(SoundTest, StartTakesVolumesFromTheSettings) {
    IODataFile stored;
    stored.music_volume = 0.6f;
    stored.sound_volume = 0.4f;
    StoreSettings(stored);
    Start();
    EXPECT_FLOAT_EQ(music().volume(), 0.6f);
    EXPECT_FLOAT_EQ(sound().musicVolumeSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(sound().soundVolumeSlider->value(), 0.4f);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(effects(i).volume(), 0.4f) << "source " << i;
}

TEST_F(SoundTest, VolumeChangesWaitForTheNextSave) {
    Start();
    sound().SetMusicVolume(0.8f);
    sound().SetSoundVolume(0.2f);
    EXPECT_FLOAT_EQ(IO::data->music_volume, 0.8f);
    EXPECT_FLOAT_EQ(IO::data->sound_volume, 0.2f);
    Frames(10);
    EXPECT_FLOAT_EQ(SavedSettings().music_volume, 0.3f);
    EXPECT_FLOAT_EQ(SavedSettings().sound_volume, 1.0f);

    IO::data->Save();
    EXPECT_FLOAT_EQ(SavedSettings().music_volume, 0.8f);
    EXPECT_FLOAT_EQ(SavedSettings().sound_volume, 0.2f);
}

// The range scene as built: its effects slider silences what already
// sounds, and the music keeps its own volume.
TEST(SoundRange, EffectsSliderAtZeroSilencesSoundingEffectsNotMusic) {
    GameManager::Instance().game_mode = 0;
    pwtest::LogCapture log;
    pwtest::RangeWorld range(kFrame);
    pw::World& world = range.world;
    SoundController& sound = *SoundController::data;
    sound.PlayArrowHitTarget();
    sound.PlayBonusOpen();
    world.Frame(kFrame);
    const float musicVolume = sound.musicSource->volume();

    sound.soundVolumeSlider->SetValue(0.0f);
    sound.PlayHitBullsEye();

    EXPECT_FLOAT_EQ(IO::data->sound_volume, 0.0f);
    EXPECT_FLOAT_EQ(IO::data->music_volume, musicVolume);
    EXPECT_FLOAT_EQ(sound.musicSource->volume(), musicVolume);
    pw::AudioSystem& audio = world.Service<pw::AudioSystem>();
    auto& backend = dynamic_cast<pw::NullAudioBackend&>(audio.backend());
    int effects = 0, music = 0;
    for (int slot = 0; slot < backend.slotCount(); ++slot) {
        if (!backend.IsSounding(slot)) continue;
        if (backend.gain(slot) == 0.0f) {
            ++effects;
        } else {
            ++music;
            EXPECT_FLOAT_EQ(backend.gain(slot), musicVolume);
        }
    }
    EXPECT_EQ(effects, 3);
    EXPECT_EQ(music, 1);
}

}  // namespace
}  // namespace soundtest
