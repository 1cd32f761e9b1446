// AudioSource on the null backend: voices play, pause, loop and end on
// unscaled frame time exactly as a device would play them, deterministically.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/core/world.hpp"
#include "support/log_capture.hpp"
#include "test_clips.hpp"

namespace {

using audiotest::Sine;

// The members are initialised in this order, and it matters: the world comes first, then the null
// system is installed as its service, and only then is a source added. Tests drive time with Run
// and read the outcome from the source, the system or the device itself.
struct NullPlayback : ::testing::Test {
    pw::World world;
    // Owned by the audio system, which the world holds as a service, so the pointer is good only
    // as long as this world keeps that system.
    pw::NullAudioBackend* device = InstallNullSystem(world);
    pw::Ref<pw::AudioSource> source = AddSource("speaker");

    // A null system whose backend the test can inspect.
    static pw::NullAudioBackend* InstallNullSystem(pw::World& w) {
        auto backend = std::make_unique<pw::NullAudioBackend>(pw::AudioSystem::kVoices);
        // Taken before the move, which leaves the unique_ptr empty.
        pw::NullAudioBackend* seen = backend.get();
        w.SetService(std::make_shared<pw::AudioSystem>(std::move(backend)));
        return seen;
    }
    pw::Ref<pw::AudioSource> AddSource(const std::string& name) {
        return world.CreateObject(name)->AddComponent<pw::AudioSource>();
    }
    pw::AudioSystem& audio() { return world.Service<pw::AudioSystem>(); }
    void Run(int frames, double dt = 0.02) {
        for (int i = 0; i < frames; ++i)
            world.Frame(dt);
    }
};

// No service is set here, so this checks what a world provides by itself when asked for its audio
// system.
TEST(AudioSystemDefault, IsTheSilentNullSystem) {
    pw::World world;
    EXPECT_EQ(world.Service<pw::AudioSystem>().backend().name(), "null");
    EXPECT_EQ(world.Service<pw::AudioSystem>().backend().slotCount(), pw::AudioSystem::kVoices);
}

TEST_F(NullPlayback, ClipEndsAfterItsLengthOfUnscaledFrameTime) {
    // The frame count is 0.5 s divided by the clip time one frame covers. At dt 0.05 and pitch 2 a
    // frame covers 0.1 s, giving 5 frames. At dt 1.0 a frame counts as 1/3 s, so the clip is still
    // playing after one and over after two.
    struct Case {
        double dt;
        float timeScale, pitch;
        int frames;  // frames until a 0.5 s clip has ended
    } cases[] = {
        {0.1, 1.0f, 1.0f, 5},       {0.02, 1.0f, 1.0f, 25},  // rounding of 25 float steps
        {1.0 / 60, 1.0f, 1.0f, 30}, {0.02, 0.0f, 1.0f, 25},  // time scale 0: sound goes on
        {0.02, 3.0f, 1.0f, 25},     {0.05, 1.0f, 2.0f, 5},   // pitch 2 plays twice as fast
        {1.0, 1.0f, 1.0f, 2},  // long frames count a third of a second
    };
    for (const Case& c : cases) {
        // A new world for each row, so a time scale or a running voice does not carry over.
        pw::World w;
        InstallNullSystem(w);
        auto s = w.CreateObject("s")->AddComponent<pw::AudioSource>();
        w.SetTimeScale(c.timeScale);
        s->SetClip(Sine(0.5));
        s->SetPitch(c.pitch);
        s->Play();
        // Stops one frame short of the end, so the checks on both sides of the last frame catch a
        // clip that ends a frame early or late.
        for (int i = 0; i + 1 < c.frames; ++i)
            w.Frame(c.dt);
        EXPECT_TRUE(s->isPlaying()) << "dt " << c.dt << " scale " << c.timeScale;
        // The same frame limit and pitch applied by hand: for dt 0.05 at pitch 2, 0.05 * 4 * 2 =
        // 0.4 s.
        EXPECT_NEAR(s->time(), std::min(c.dt, 1.0 / 3) * (c.frames - 1) * c.pitch, 1e-4);
        w.Frame(c.dt);
        EXPECT_FALSE(s->isPlaying()) << "dt " << c.dt << " scale " << c.timeScale;
        EXPECT_EQ(s->time(), 0.0f);
    }
}

// Plays the clip from its frame hook: the voice must not count the frame it
// started in, whether the source's hook (which drives the update) ran before
// or after it.
class PlaysOnFirstFrame : public pw::Component {
  public:
    // Must be set before the first frame, since the hook uses it without checking.
    pw::Ref<pw::AudioSource> target;

  protected:
    void OnFrame() override {
        if (world().time().frameCount == 0) target->Play();
    }
};

TEST_F(NullPlayback, VoiceStartedInAFrameAdvancesFromTheNextWhateverTheHookOrder) {
    for (bool playerFirst : {true, false}) {
        pw::World w;
        InstallNullSystem(w);
        pw::Ref<PlaysOnFirstFrame> player;
        // The two objects are created in opposite orders in the two passes, which is what swaps
        // the order of their hooks.
        if (playerFirst) player = w.CreateObject("p")->AddComponent<PlaysOnFirstFrame>();
        auto s = w.CreateObject("s")->AddComponent<pw::AudioSource>();
        if (!playerFirst) player = w.CreateObject("p")->AddComponent<PlaysOnFirstFrame>();
        player->target = s;
        s->SetClip(Sine(0.1));
        w.Frame(0.02);  // frame 0 starts it
        // The starting frame adds nothing, so four more give 4 * 0.02 = 0.08 s and the fifth
        // reaches the clip's 0.1 s. Had frame 0 counted, the clip would already be over at the
        // first check.
        for (int i = 0; i < 4; ++i)
            w.Frame(0.02);
        EXPECT_TRUE(s->isPlaying()) << "player first " << playerFirst;
        EXPECT_NEAR(s->time(), 0.08, 1e-5) << "player first " << playerFirst;
        w.Frame(0.02);
        EXPECT_FALSE(s->isPlaying()) << "player first " << playerFirst;
    }
}

TEST_F(NullPlayback, OneShotsOverlapTheMainClipAndKeepTheSourcePlaying) {
    source->PlayOneShot(Sine(0.3));
    EXPECT_TRUE(source->isPlaying());  // no main clip at all

    source->SetClip(Sine(0.1));
    source->Play();
    source->PlayOneShot(Sine(0.2));
    // The 0.3 s one-shot from above, the main clip and the 0.2 s one-shot, each in its own voice.
    EXPECT_EQ(audio().soundingVoices(), 3);
    Run(5);  // the main clip ends
    EXPECT_TRUE(source->isPlaying());
    // The play head belongs to the main clip alone, so it reads 0 although one-shots are still
    // sounding.
    EXPECT_EQ(source->time(), 0.0f);
    source->Play();  // restarts the main clip, leaves the one-shots alone
    EXPECT_EQ(audio().soundingVoices(), 3);
    // Now 0.2 s in: the restarted main clip and the 0.2 s one-shot end together, leaving the first
    // one-shot with 0.1 s to go.
    Run(5);
    EXPECT_EQ(audio().soundingVoices(), 1);
    EXPECT_TRUE(source->isPlaying());  // the 0.3 s one-shot
    Run(5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio().soundingVoices(), 0);
}

TEST_F(NullPlayback, VolumeChangesReachOneShotsAlreadySounding) {
    source->SetVolume(0.5f);
    source->SetClip(Sine(1.0));
    source->Play();
    source->PlayOneShot(Sine(1.0), 0.5f);
    // A one-shot's gain is the source's volume times its own scale, and only the product is
    // capped: 0.5 * 3 = 1.5 gives 1. The scale itself is kept whole, which is why lowering the
    // volume to 0.2 later gives 0.6 and not 0.2.
    source->PlayOneShot(Sine(1.0), 3.0f);  // over 1 in the product: capped
    // The slots are numbered in the order the sounds were started: the main clip, then the two
    // one-shots.
    EXPECT_FLOAT_EQ(device->gain(0), 0.5f);
    EXPECT_FLOAT_EQ(device->gain(1), 0.25f);
    EXPECT_FLOAT_EQ(device->gain(2), 1.0f);
    source->SetVolume(0.2f);
    EXPECT_FLOAT_EQ(device->gain(0), 0.2f);
    EXPECT_FLOAT_EQ(device->gain(1), 0.1f);
    EXPECT_FLOAT_EQ(device->gain(2), 0.6f);
    // Pitch has no scale per sound, so all three voices take the same value.
    source->SetPitch(1.5f);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FLOAT_EQ(device->pitch(slot), 1.5f);
}

TEST_F(NullPlayback, StopEndsEverything) {
    source->SetClip(Sine(1.0));
    source->Play();
    source->PlayOneShot(Sine(1.0));
    source->PlayOneShot(Sine(1.0));
    Run(3);
    // Unlike a new Play, which restarts only the main clip, Stop ends the one-shots as well.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(audio().soundingVoices(), 0);
}

TEST_F(NullPlayback, PauseHoldsThePlayHeadOfEverySound) {
    source->SetClip(Sine(0.5));
    source->Play();
    source->PlayOneShot(Sine(0.5));
    Run(10);  // 0.2 s
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Run(100);  // 2 s paused
    EXPECT_NEAR(source->time(), 0.2, 1e-5);
    EXPECT_EQ(audio().soundingVoices(), 2);  // paused voices keep their slots
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    // With 0.2 s played before the pause, 14 frames bring the head to 0.48 s and one more to the
    // end at 0.5 s. Had any paused time counted, the sound would be over sooner.
    Run(14);
    EXPECT_TRUE(source->isPlaying());
    Run(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio().soundingVoices(), 0);
}

TEST_F(NullPlayback, LoopNeverEndsUntilItIsTurnedOff) {
    source->SetClip(Sine(0.5));
    source->SetLoop(true);
    source->Play();
    // Ten seconds are twenty passes over the clip; the head has to wrap each time, staying at or
    // above 0 and below the length.
    for (int i = 0; i < 500; ++i) {  // 10 s
        world.Frame(0.02);
        ASSERT_TRUE(source->isPlaying()) << "frame " << i;
        ASSERT_GE(source->time(), 0.0f);
        ASSERT_LT(source->time(), 0.5f);
    }
    source->SetLoop(false);  // ends at the end of the pass under way
    // 25 frames are 0.5 s, a whole pass, so the clip ends within them wherever the head stood when
    // the loop was turned off.
    Run(25);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSourceSettings, VolumeAndPitchAreClamped) {
    pw::World world;
    auto source = world.CreateObject("s")->AddComponent<pw::AudioSource>();
    // One input goes to both setters. Finite values clamp to the range, 0 to 1 for volume and
    // kMinPitch to kMaxPitch for pitch. NaN and infinity are not clamped: they give silence and
    // normal pitch, so INFINITY ends at volume 0 where 100 ends at 1.
    struct Case {
        float set, volume, pitch;
    } cases[] = {
        {0.5f, 0.5f, 0.5f},
        {-1.0f, 0.0f, pw::AudioSystem::kMinPitch},
        {0.0f, 0.0f, pw::AudioSystem::kMinPitch},
        {2.0f, 1.0f, 2.0f},
        {100.0f, 1.0f, pw::AudioSystem::kMaxPitch},
        {std::nanf(""), 0.0f, 1.0f},
        {INFINITY, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        source->SetVolume(c.set);
        source->SetPitch(c.set);
        EXPECT_EQ(source->volume(), c.volume) << "set " << c.set;
        EXPECT_EQ(source->pitch(), c.pitch) << "set " << c.set;
    }
}

TEST_F(NullPlayback, SourceThatStopsBeingLiveStopsItsSound) {
    struct Case {
        const char* how;
        void (*silence)(pw::World&, pw::AudioSource&);
    } cases[] = {
        {"disabled", [](pw::World&, pw::AudioSource& s) { s.SetEnabled(false); }},
        {"object inactive",
         [](pw::World&, pw::AudioSource& s) { s.gameObject().SetActive(false); }},
        {"destroyed", [](pw::World& w, pw::AudioSource& s) { w.Destroy(s.gameObject()); }},
        {"component destroyed", [](pw::World& w, pw::AudioSource& s) { w.Destroy(s); }},
    };
    for (const Case& c : cases) {
        auto s = AddSource(c.how);
        s->SetClip(Sine(1.0));
        // Looping, and with only two short frames run, the sound cannot end by itself; silence
        // below must come from the change being tested.
        s->SetLoop(true);
        s->Play();
        s->PlayOneShot(Sine(1.0));
        Run(1);
        c.silence(world, *s);
        // Gives a destroyed object or component a frame to go away before the voices are counted.
        Run(1);
        EXPECT_EQ(audio().soundingVoices(), 0) << c.how;
        // The Ref tests false once its component is destroyed, so only the disabled and inactive
        // sources go on to the checks inside.
        if (s) {
            EXPECT_FALSE(s->isPlaying()) << c.how;
            s->Play();  // refused while not live
            s->PlayOneShot(Sine(1.0));
            EXPECT_EQ(audio().soundingVoices(), 0) << c.how;
        }
    }
}

TEST_F(NullPlayback, FullPoolDropsTheOldestOneShotAndNeverAMainClip) {
    pwtest::LogCapture log;
    // Long enough that no sound ends during the test, so a voice that goes silent was dropped.
    const pw::ClipRef tone = Sine(5.0);
    source->SetClip(tone);
    source->Play();
    auto crowd = AddSource("crowd");
    // One fewer than the voices there are, because the main clip already holds one; together they
    // fill the pool exactly.
    for (int i = 0; i < pw::AudioSystem::kVoices - 1; ++i)
        crowd->PlayOneShot(tone);
    Run(1);
    ASSERT_EQ(audio().soundingVoices(), pw::AudioSystem::kVoices);

    // Forty more one-shots: each takes the slot of the oldest one left.
    auto late = AddSource("late");
    // The first 31 push out the crowd's one-shots. By then the oldest left are this source's own,
    // so the last 9 replace its first 9, and it still has 31 sounding.
    for (int i = 0; i < 40; ++i)
        late->PlayOneShot(tone);
    EXPECT_EQ(audio().soundingVoices(), pw::AudioSystem::kVoices);
    EXPECT_EQ(audio().droppedOneShots(), 40u);
    EXPECT_TRUE(source->isPlaying());  // the main clip stays
    EXPECT_FALSE(crowd->isPlaying());  // its 31 one-shots were the oldest
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);  // one line, not forty

    // Every slot on a main clip: a new sound cannot start, none is cut.
    pw::World w;
    InstallNullSystem(w);
    std::vector<pw::Ref<pw::AudioSource>> mains;
    // The bound is inclusive: one source more than there are voices, so the last Play finds no
    // one-shot to drop and has to give up.
    for (int i = 0; i <= pw::AudioSystem::kVoices; ++i) {
        mains.push_back(w.CreateObject("m")->AddComponent<pw::AudioSource>());
        mains.back()->SetClip(tone);
        mains.back()->Play();
    }
    for (int i = 0; i < pw::AudioSystem::kVoices; ++i)
        EXPECT_TRUE(mains[static_cast<std::size_t>(i)]->isPlaying());
    EXPECT_FALSE(mains.back()->isPlaying());
}

TEST_F(NullPlayback, MasterVolumeIsClampedAndReachesTheBackend) {
    // The first pair is spelled out to give the list its element type; the braced ones after it
    // follow that type.
    for (auto [set, want] : {std::pair{0.5f, 0.5f}, {-3.0f, 0.0f}, {7.0f, 1.0f}}) {
        audio().SetMasterVolume(set);
        EXPECT_EQ(audio().masterVolume(), want);
        // Read with no frame in between: the clamped volume must reach the device at once, not at
        // the next update.
        EXPECT_EQ(device->masterGain(), want);
    }
}

}  // namespace
