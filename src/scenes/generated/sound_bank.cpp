/*
 * Synthesizes the game's effects and three music loops. A recipe function fills a Synth with tones
 * and noise bursts, mostly through small shared instruments; the music recipes hold just chords
 * and a melody, which Compose renders and folds into a loop. One table ties a clip's name to its
 * recipe, peak level, rate and length. The SoundBank constructor turns the rows into on-demand
 * clips whose callback runs the recipe, seeded from the name, and normalizes the result. Callers
 * take the one bank from Shared and find clips by name, so a recipe's length and its table row
 * have to change together.
 */
#include "scenes/generated/sound_bank.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/device/log.hpp"
#include "scenes/generated/synth.hpp"

namespace scenes {
namespace {

// The frame counts in the recipe table are worked out from this rate: UIButton lasts 0.07 s, and
// 0.07 * 44100 = 3087 frames. Changing it means restating every effect's count.
constexpr int kEffectRate = 44100;
// Half the effects' rate, so the long tracks take half the samples to make and hold. Nothing above
// 11025 Hz can exist at this rate, and Compose low-passes the mix at 7000 Hz, well below that.
constexpr int kMusicRate = 22050;

// FNV-1a: each clip's noise seed comes from its name, so adding a sound
// never changes the others.
std::uint64_t SeedOf(std::string_view name) {
    // The standard 64-bit FNV offset basis; the multiplier below is the matching prime. The
    // product is meant to wrap, which is well defined for an unsigned type.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        // Without the cast, a char above 127 could be negative where char is signed, and sign
        // extension would flip the upper 56 bits of the hash. The seed would then differ between
        // platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Equal temperament: note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880 and 84
// (C6) about 1046.5. The argument is a double because Pitch returns one.
float Hz(double midiNote) {
    return static_cast<float>(440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0));
}

// ---- Instruments -------------------------------------------------------------
// Small recipes the effects and the music share.

// A struck, decaying sine: the building block of bells, shards and pings.
// It rings on past `decay` (40 dB down) and fades out to silence.
void Ping(Synth& s, double at, float frequency, float gain, float decay) {
    // The length exceeds the release by decay + 0.005 s. For a decay of 0.3 the tone lasts 0.46 s
    // with a release of 0.155 s. Callers that must end inside their clip have to allow for this
    // longer length, not for the decay alone.
    s.Add(Tone{
        .start = at,
        .length = decay * 1.5 + 0.01,
        .frequency = frequency,
        .gain = gain,
        .envelope = {
            .attack = 0.001f, .decay = decay, .sustain = 0.0f, .release = decay * 0.5f + 0.005f}});
}

// A bright bell: a strong fundamental for a clear pitch, with the
// inharmonic upper partials of a struck bar dying away faster.
void Bell(Synth& s, double at, float frequency, float gain, float decay) {
    // The three tables run in parallel, one column a partial. The ratios have to stay in rising
    // order, because the loop stops at the first partial that is too high.
    constexpr float kRatio[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.40f};
    constexpr float kLevel[] = {1.0f, 0.45f, 0.35f, 0.2f, 0.15f};
    constexpr float kLife[] = {1.0f, 0.6f, 0.4f, 0.25f, 0.15f};
    for (int i = 0; i < 5; ++i) {
        // Partials close to half the sample rate would alias into false lower tones. At 44100 Hz
        // the limit is 19845 Hz: a 4000 Hz bell would lose its 5.40 partial (21600 Hz) and keep
        // the 4.07 one (16280 Hz).
        if (frequency * kRatio[i] > 0.45f * s.sampleRate()) break;
        Ping(s, at, frequency * kRatio[i], gain * kLevel[i], decay * kLife[i]);
    }
}

// A wooden bar (marimba): the fundamental and a fast-dying fourth partial.
void Marimba(Synth& s, double at, float frequency, float gain, float decay) {
    // Unlike Bell, there is no upper limit on the partials here, so the note has to be low enough.
    // The highest one played is Hz(84), whose 9.2 partial lands near 9628 Hz, far below the 22050
    // Hz ceiling.
    Ping(s, at, frequency, gain, decay);
    Ping(s, at, frequency * 3.93f, gain * 0.3f, decay * 0.2f);
    Ping(s, at, frequency * 9.2f, gain * 0.08f, decay * 0.06f);
}

// A brass-like note: two detuned saws through a low-pass the envelope opens.
void Brass(Synth& s, double at, float frequency, double length, float gain) {
    // Short notes get a proportionally short release. NewRecord's 0.11 s pickups release in 0.033
    // s, while anything of 0.4 s or more takes the full 0.12 s.
    const float release = std::min(0.12f, static_cast<float>(length) * 0.3f);
    // The pair sits 0.3% either side of the pitch, so the two saws drift in and out of phase: at
    // G4 (392 Hz) they are about 2.35 Hz apart. Each gets half the gain, which keeps the sum at
    // the level asked for.
    for (float detune : {0.997f, 1.003f}) {
        s.Add(
            Tone{.wave = Wave::Saw,
                 .start = at,
                 .length = length,
                 .frequency = frequency * detune,
                 .gain = gain * 0.5f,
                 .envelope = {.attack = 0.02f, .decay = 0.2f, .sustain = 0.7f, .release = release},
                 .vibratoRate = 5.0f,
                 .vibratoDepth = 0.003f,
                 .lowPass = 900.0f,
                 .filterEnvelope = 3.0f,
                 .poles = 2});
    }
}

// A falling sine: the body of a thud or a kick drum.
void Thump(Synth& s, double at, float from, float to, double length, float gain, float decay) {
    // The glide is set to half the length, so a longer thump also falls more slowly: 0.3 s of
    // sound gets a 0.15 s glide. The length and the decay are separate, and the decay is what
    // shapes the loudness.
    s.Add(Tone{.start = at,
               .length = length,
               .frequency = from,
               .endFrequency = to,
               .glide = static_cast<float>(length) * 0.5f,
               .gain = gain,
               .envelope = {.attack = 0.002f, .decay = decay, .sustain = 0.0f, .release = 0.02f}});
}

// Flying shards of something brittle: pings thick at the impact and
// thinning out, from `low` to `high` Hz, each with a faint inharmonic
// overtone; `overtone` sets its ratio (glass rings higher than china).
void Shards(Synth& s, double at, int count, double spread, float low, float high, float gain,
            float overtone) {
    // The draws are taken in separate statements, which fixes their order. Adding one or moving
    // one changes the shards that follow, even with the same seed.
    for (int i = 0; i < count; ++i) {
        const float u = s.Uniform(0.0f, 1.0f);
        // Squaring a uniform draw crowds the starts towards the impact: u = 0.5 lands at a quarter
        // of the spread, so half the shards fall in the first quarter.
        const double t = at + spread * u * u;  // dense early
        const float f = s.Uniform(low, high);
        // The same u that delays a shard also softens it, down to 40% of its drawn level at the
        // very end of the spread.
        const float g = gain * s.Uniform(0.35f, 1.0f) * (1.0f - 0.6f * u);
        const float life = s.Uniform(0.02f, 0.12f);
        Ping(s, t, f, g, life);
        // The overtone is skipped when it would come near half the sample rate. The shard itself
        // is not tested, so `high` has to stay below that limit.
        if (f * overtone < 0.45f * s.sampleRate()) Ping(s, t, f * overtone, g * 0.3f, life * 0.5f);
    }
}

// ---- Interface ---------------------------------------------------------------

Synth UIButton(std::uint64_t seed) {
    // Three layers make the click: a quick downward chirp, a steady lower tone for body and a very
    // short noise burst for the contact.
    Synth s(kEffectRate, 0.07, seed);
    s.Add(
        Tone{.length = 0.05,
             .frequency = 1900.0f,
             .endFrequency = 1000.0f,
             .glide = 0.015f,
             .gain = 0.5f,
             .envelope = {.attack = 0.0008f, .decay = 0.025f, .sustain = 0.0f, .release = 0.01f}});
    s.Add(Tone{.length = 0.06,
               .frequency = 620.0f,
               .gain = 0.35f,
               .envelope = {.attack = 0.001f, .decay = 0.035f, .sustain = 0.0f, .release = 0.01f}});
    s.Add(NoiseBurst{.length = 0.012,
                     .gain = 0.25f,
                     .envelope = {.attack = 0.0005f, .decay = 0.006f, .sustain = 0.0f},
                     .lowPass = 4000.0f});
    // Runs after all the layers are in, so that it softens the finished mix; anything added below
    // it would keep its full treble.
    s.LowPass(6000.0f);  // soft, not clicky
    return s;
}

// A clock's tick and tock, one second a loop: the Time Attack bar's clock,
// played looping and pitched up as the bar empties.
Synth ClockTick(std::uint64_t seed) {
    // The clip has to last exactly twice the 0.5 s between the strikes. Otherwise the gap from the
    // tock to the next loop's tick would differ from the gap between tick and tock.
    Synth s(kEffectRate, 1.0, seed);
    for (int i = 0; i < 2; ++i) {
        const double at = 0.5 * i;
        s.Add(Tone{
            .start = at,
            .length = 0.03,
            .frequency = i == 0 ? 2400.0f : 1800.0f,
            .gain = 0.5f,
            .envelope = {.attack = 0.0005f, .decay = 0.015f, .sustain = 0.0f, .release = 0.01f}});
        s.Add(NoiseBurst{.start = at,
                         .length = 0.01,
                         .gain = 0.3f,
                         .envelope = {.attack = 0.0003f, .decay = 0.005f, .sustain = 0.0f},
                         .lowPass = 6000.0f});
    }
    // Takes out the low thud of the bursts and leaves a thin, dry tick.
    s.HighPass(400.0f);
    return s;
}

// ---- The sling ---------------------------------------------------------------

// The release: the rubber's slap, then the stone's whoosh falling away.
Synth ArrowShot(std::uint64_t seed, int variant) {
    struct Shape {
        double length;
        float slapFrom, slapTo, airFrom, airTo, flutter;
    };
    // One row a variant, so that repeated shots don't sound identical. Shorter rows are pitched
    // higher and flutter faster: the 0.36 s shot starts its air at 3600 Hz, the 0.52 s one at 2300
    // Hz.
    constexpr Shape kShapes[] = {
        {0.42, 220.0f, 70.0f, 3000.0f, 600.0f, 18.0f},
        {0.52, 180.0f, 60.0f, 2300.0f, 420.0f, 14.0f},
        {0.36, 260.0f, 85.0f, 3600.0f, 800.0f, 24.0f},
    };
    // There is no range check: variant has to be 0, 1 or 2. The recipe table passes those as
    // ArrowShot1 to ArrowShot3, so a new shot needs a row here as well as one there.
    const Shape& k = kShapes[variant];
    Synth s(kEffectRate, k.length, seed);
    Thump(s, 0.0, k.slapFrom, k.slapTo, 0.09, 0.6f, 0.05f);
    s.Add(NoiseBurst{.length = 0.025,
                     .gain = 0.45f,
                     .envelope = {.attack = 0.0005f, .decay = 0.015f, .sustain = 0.0f},
                     .lowPass = 3000.0f});
    // The whoosh starts 5 ms late to let the slap speak first, and its length is cut by the same 5
    // ms so that it ends with the clip. Its low-pass slides from airFrom down to airTo, which
    // gives the sense of the stone going away.
    s.Add(NoiseBurst{.start = 0.005,
                     .length = k.length - 0.005,
                     .gain = 1.1f,
                     .envelope = {.attack = 0.06f,
                                  .decay = 0.15f,
                                  .sustain = 0.35f,
                                  .release = static_cast<float>(k.length) * 0.6f},
                     .lowPass = k.airFrom,
                     .endLowPass = k.airTo,
                     .poles = 2,
                     .highPass = 250.0f,
                     .wobble = 0.35f,
                     .wobbleRate = k.flutter});
    return s;
}

// The band stretching: stick-slip creaks coming faster as it tightens,
// over a low rising groan.
Synth BowString(std::uint64_t seed) {
    // Shared by the clip, the groan and the creak loop, so all three stretch together. The table's
    // 18522 frames are this times 44100.
    constexpr double kLength = 0.42;
    Synth s(kEffectRate, kLength, seed);
    s.Add(Tone{.wave = Wave::Saw,
               .length = kLength,
               .frequency = 70.0f,
               .endFrequency = 145.0f,
               .gain = 0.3f,
               .envelope = {.attack = 0.06f, .decay = 0.1f, .sustain = 0.8f, .release = 0.08f},
               .vibratoRate = 9.0f,
               .vibratoDepth = 0.02f,
               .lowPass = 500.0f});
    double t = 0.01;
    // The 0.03 s margin lets the last creak finish: its longer ping has a decay of 0.012 and so
    // lasts 0.012 * 1.5 + 0.01 = 0.028 s.
    while (t < kLength - 0.03) {
        const double progress = t / kLength;
        const float g = 0.25f + 0.35f * static_cast<float>(progress);
        const float f = s.Uniform(800.0f, 1300.0f) + 500.0f * static_cast<float>(progress);
        Ping(s, t, f, g, 0.012f);
        Ping(s, t, f * 2.3f, g * 0.4f, 0.007f);
        s.Add(NoiseBurst{.start = t,
                         .length = 0.004,
                         .gain = g * 0.5f,
                         .envelope = {.attack = 0.0003f, .decay = 0.002f, .sustain = 0.0f},
                         .lowPass = 3500.0f});
        // From about 30 creaks a second to 110, a little uneven.
        const double rate = 30.0 + 80.0 * progress;
        // The step is never below 0.8 / 110 s, so the loop is sure to end. At the start the rate
        // is about 32 a second and the step about 31 ms; near t = 0.39 it is about 104 a second
        // and under 10 ms.
        t += (1.0 / rate) * s.Uniform(0.8f, 1.2f);
    }
    s.HighPass(70.0f);
    return s;
}

// ---- The stone's hits ----------------------------------------------------------

Synth ArrowHitTarget(std::uint64_t seed) {
    // The thump carries the weight of the hit, and three short pings at unrelated pitches give it
    // a material. The higher the ping, the quieter it is and the sooner it dies.
    Synth s(kEffectRate, 0.36, seed);
    Thump(s, 0.0, 165.0f, 70.0f, 0.32, 0.9f, 0.18f);
    // The board's woody ring.
    Ping(s, 0.0, 420.0f, 0.35f, 0.09f);
    Ping(s, 0.0, 735.0f, 0.2f, 0.06f);
    Ping(s, 0.0, 1160.0f, 0.12f, 0.04f);
    s.Add(NoiseBurst{.length = 0.045,
                     .gain = 0.6f,
                     .envelope = {.attack = 0.0005f, .decay = 0.025f, .sustain = 0.0f},
                     .lowPass = 2600.0f,
                     .endLowPass = 800.0f});
    s.LowPass(5000.0f);
    return s;
}

// Close to the target hit in its layers but without pitched pings, so it reads as soft earth.
// Brown noise under a falling low-pass gives the dirt, and the brief brighter burst marks the
// moment of contact.
Synth ArrowHitGround(std::uint64_t seed) {
    Synth s(kEffectRate, 0.32, seed);
    Thump(s, 0.0, 100.0f, 45.0f, 0.3, 1.0f, 0.16f);
    s.Add(NoiseBurst{.length = 0.22,
                     .gain = 0.9f,
                     .envelope = {.attack = 0.001f, .decay = 0.12f, .sustain = 0.0f},
                     .brown = true,
                     .lowPass = 500.0f,
                     .endLowPass = 150.0f,
                     .poles = 2,
                     .highPass = 30.0f});
    s.Add(NoiseBurst{.length = 0.03,
                     .gain = 0.25f,
                     .envelope = {.attack = 0.0005f, .decay = 0.02f, .sustain = 0.0f},
                     .lowPass = 1500.0f});
    // Much lower than the target hit's 5000 Hz, which is what keeps the two impacts apart by ear.
    s.LowPass(2000.0f);
    return s;
}

// A metal pole: the inharmonic modes of a struck bar, the low ones in
// slightly detuned pairs that beat as they ring.
Synth ArrowHitPole(std::uint64_t seed) {
    // This clip is far longer than the other hits because the lowest mode has a decay of 1.15 s.
    Synth s(kEffectRate, 1.6, seed);
    constexpr float kBase = 480.0f;
    constexpr float kRatio[] = {1.0f, 2.76f, 5.40f, 8.93f};
    constexpr float kLevel[] = {0.6f, 0.45f, 0.3f, 0.18f};
    constexpr float kLife[] = {1.15f, 0.75f, 0.45f, 0.3f};
    for (int i = 0; i < 4; ++i) {
        // Each mode is paired with a weaker copy 0.6% higher, and they beat at the difference. The
        // 480 Hz mode beats about 2.9 times a second, the 4286 Hz one about 26 times, so the
        // shimmer is slow below and rough above.
        Ping(s, 0.0, kBase * kRatio[i], kLevel[i], kLife[i]);
        Ping(s, 0.0, kBase * kRatio[i] * 1.006f, kLevel[i] * 0.6f, kLife[i] * 0.9f);
    }
    // The clang: a cluster of short-lived high modes, the harsh first
    // moment of a hit on metal.
    for (int i = 0; i < 10; ++i) {
        Ping(s, 0.0, s.Uniform(1200.0f, 6500.0f), s.Uniform(0.12f, 0.25f), s.Uniform(0.05f, 0.25f));
    }
    s.Add(NoiseBurst{.length = 0.04,
                     .gain = 0.5f,
                     .envelope = {.attack = 0.0003f, .decay = 0.02f, .sustain = 0.0f},
                     .lowPass = 8000.0f,
                     .highPass = 1500.0f});
    return s;
}

// ---- Scoring -------------------------------------------------------------------

// A ring target hit: two quick rising marimba notes.
Synth HitTarget(std::uint64_t seed) {
    // The second note starts 0.07 s in while the first still rings, and it is louder and longer,
    // so the pair leans upwards.
    Synth s(kEffectRate, 0.6, seed);
    Marimba(s, 0.0, Hz(79), 0.5f, 0.3f);   // G5
    Marimba(s, 0.07, Hz(84), 0.6f, 0.4f);  // C6
    return s;
}

// The main bell sets the clip's length: its fundamental has a decay of 1.3 and lasts 1.3 * 1.5 +
// 0.01 = 1.96 s, just inside the 2.0 s. The marimba an octave below the bell adds a short knock at
// the front.
Synth HitBullsEye(std::uint64_t seed) {
    Synth s(kEffectRate, 2.0, seed);
    Bell(s, 0.0, Hz(88), 0.6f, 1.3f);     // E6
    Bell(s, 0.0, Hz(100), 0.2f, 1.0f);    // E7 shimmer
    Marimba(s, 0.0, Hz(76), 0.3f, 0.2f);  // the strike
    return s;
}

// Rising bell arpeggio with a twinkle of tiny high pings, and an echo.
Synth BonusOpen(std::uint64_t seed) {
    // The six bells start 0.055 s apart, the last at 0.275 s, so they overlap into a chord. The
    // twinkles carry on to about 1 s and leave room for the echo before the end.
    Synth s(kEffectRate, 1.3, seed);
    constexpr int kNotes[] = {84, 88, 91, 96, 100, 103};  // C6 E6 G6 C7 E7 G7
    for (int i = 0; i < 6; ++i) {
        Bell(s, 0.055 * i, Hz(kNotes[i]), 0.35f, 0.45f);
    }
    for (int i = 0; i < 24; ++i) {
        Ping(s, s.Uniform(0.15f, 0.95f), s.Uniform(5000.0f, 9000.0f), s.Uniform(0.04f, 0.1f),
             0.03f);
    }
    // The echo comes before the fade, so the repeats are faded as well. The other way round, an
    // echo could sound at full level up to the clip's last sample.
    s.Echo(0.09, 0.3f, 0.3f);
    s.FadeOut(0.1);
    return s;
}

// Ta-ta-ta-taaa: three quick G4s, then a held C major chord under a bell.
Synth NewRecord(std::uint64_t seed) {
    // The pickups start every 0.12 s and last 0.11 s, so a 10 ms gap separates them and they are
    // heard as three notes, not one.
    Synth s(kEffectRate, 1.8, seed);
    for (int i = 0; i < 3; ++i)
        Brass(s, 0.12 * i, Hz(67), 0.11, 0.5f);
    // The chord starts at 0.38 s, slightly later than the pickups' 0.12 s spacing would put it,
    // and holds until 1.73 s, just inside the 1.8 s clip.
    for (int note : {72, 76, 79}) {  // C5 E5 G5
        Brass(s, 0.38, Hz(note), 1.35, 0.4f);
    }
    Brass(s, 0.38, Hz(60), 1.35, 0.3f);  // C4 under it
    Bell(s, 0.38, Hz(96), 0.2f, 1.2f);   // C7
    s.Echo(0.11, 0.25f, 0.2f);
    s.FadeOut(0.1);
    return s;
}

// "Wah wah wah waaah": a chromatic fall, the last note sagging with vibrato.
Synth GameOver(std::uint64_t seed) {
    // The notes start every 0.45 s, the last at 1.35 s. That one lasts 1.25 s and ends at 2.6 s,
    // so lengthening it means lengthening the clip and its frame count.
    Synth s(kEffectRate, 2.7, seed);
    constexpr int kNotes[] = {67, 66, 65, 64};  // G4 F#4 F4 E4
    for (int i = 0; i < 4; ++i) {
        // Just the last note gets vibrato and an end pitch, 4% below its start: E4 sags from about
        // 329.6 to 316.4 Hz.
        const bool last = i == 3;
        const double start = 0.45 * i;
        const double length = last ? 1.25 : 0.42;
        const float f = Hz(kNotes[i]);
        s.Add(Tone{.wave = Wave::Square,
                   .start = start,
                   .length = length,
                   .frequency = f,
                   .endFrequency = last ? f * 0.96f : 0.0f,
                   .gain = 0.35f,
                   .envelope = {.attack = 0.04f, .decay = 0.2f, .sustain = 0.6f, .release = 0.15f},
                   .vibratoRate = last ? 5.0f : 0.0f,
                   .vibratoDepth = last ? 0.012f : 0.0f,
                   .pulseWidth = 0.4f,
                   .lowPass = 700.0f,
                   .filterEnvelope = 2.0f,
                   .poles = 2});
        // A sine an octave below fills out the hollow square. Its end factor, 0.48, is half of the
        // 0.96 above, so the two stay an octave apart all through the sag.
        s.Add(
            Tone{.start = start,
                 .length = length,
                 .frequency = f * 0.5f,
                 .endFrequency = last ? f * 0.48f : 0.0f,
                 .gain = 0.3f,
                 .envelope = {.attack = 0.04f, .decay = 0.2f, .sustain = 0.7f, .release = 0.15f}});
    }
    return s;
}

// Level complete: a bright rising arpeggio landing on a full chord.
Synth Success(std::uint64_t seed) {
    // The run's four notes come back as the chord, so the ending sounds like an arrival. The chord
    // holds from 0.45 s to 1.65 s, inside the 1.7 s clip.
    Synth s(kEffectRate, 1.7, seed);
    constexpr int kRun[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        Marimba(s, 0.1 * i, Hz(kRun[i]), 0.45f, 0.3f);
        // A quiet, narrow square doubles each marimba note and gives the run an edge that the soft
        // bars lack.
        s.Add(
            Tone{.wave = Wave::Square,
                 .start = 0.1 * i,
                 .length = 0.12,
                 .frequency = Hz(kRun[i]),
                 .gain = 0.15f,
                 .envelope = {.attack = 0.005f, .decay = 0.05f, .sustain = 0.5f, .release = 0.04f},
                 .pulseWidth = 0.25f,
                 .lowPass = 3000.0f});
    }
    for (int note : {72, 76, 79, 84}) {
        Brass(s, 0.45, Hz(note), 1.2, 0.3f);
    }
    Bell(s, 0.45, Hz(96), 0.25f, 1.1f);
    s.Echo(0.1, 0.25f, 0.2f);
    s.FadeOut(0.1);
    return s;
}

// A low "uh-oh": two soft falling notes.
Synth Missed(std::uint64_t seed) {
    // The second step ends at 0.17 + 0.36 = 0.53 s, just inside the clip. The fall comes mostly
    // from the two start pitches, with a further slide from 174.6 to 160 Hz in the second.
    Synth s(kEffectRate, 0.55, seed);
    struct Step {
        double at, length;
        float from, to;
    };
    constexpr Step kSteps[] = {{0.0, 0.16, 220.0f, 0.0f}, {0.17, 0.36, 174.6f, 160.0f}};
    for (const Step& step : kSteps) {
        s.Add(
            Tone{.wave = Wave::Triangle,
                 .start = step.at,
                 .length = step.length,
                 .frequency = step.from,
                 .endFrequency = step.to,
                 .gain = 0.6f,
                 .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.6f, .release = 0.08f}});
        // The same notes again on a filtered square at a quarter of the triangle's gain, which
        // adds some reediness without changing the pitch.
        s.Add(Tone{.wave = Wave::Square,
                   .start = step.at,
                   .length = step.length,
                   .frequency = step.from,
                   .endFrequency = step.to,
                   .gain = 0.15f,
                   .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.5f, .release = 0.08f},
                   .lowPass = 900.0f});
    }
    return s;
}

// ---- Breaking props ----------------------------------------------------------------

Synth GlassBreak(std::uint64_t seed) {
    // Built in order of time: a crack, a high hiss with a fast wobble, a dense spray of shards and
    // a sparser late one.
    Synth s(kEffectRate, 1.0, seed);
    s.Add(NoiseBurst{.length = 0.03,
                     .gain = 0.6f,
                     .envelope = {.attack = 0.0003f, .decay = 0.015f, .sustain = 0.0f},
                     .lowPass = 6000.0f});
    s.Add(NoiseBurst{.length = 0.3,
                     .gain = 0.55f,
                     .envelope = {.attack = 0.001f, .decay = 0.15f, .sustain = 0.0f},
                     .highPass = 2500.0f,
                     .wobble = 0.5f,
                     .wobbleRate = 40.0f});
    Shards(s, 0.0, 60, 0.35, 2500.0f, 7500.0f, 0.35f, 2.31f);
    // These start as late as 0.2 + 0.7 = 0.9 s and can ring for up to 0.19 s, longer than the clip
    // has left. The fade below keeps the cut at the end from clicking.
    Shards(s, 0.2, 20, 0.7, 3000.0f, 8000.0f, 0.15f, 2.31f);  // late tinkles
    s.FadeOut(0.05);
    return s;
}

// A soft thump for the weight, then wobbling noise whose low-pass drops from 2500 to 250 Hz, so
// the splash closes up into something dull and wet.
Synth MelonSplat(std::uint64_t seed) {
    Synth s(kEffectRate, 0.6, seed);
    Thump(s, 0.0, 120.0f, 55.0f, 0.25, 0.9f, 0.14f);
    s.Add(NoiseBurst{
        .length = 0.4,
        .gain = 1.0f,
        .envelope = {.attack = 0.004f, .decay = 0.25f, .sustain = 0.0f, .release = 0.05f},
        .lowPass = 2500.0f,
        .endLowPass = 250.0f,
        .poles = 2,
        .wobble = 0.6f,
        .wobbleRate = 30.0f});
    // Wet bloops of juice and pulp.
    for (int i = 0; i < 8; ++i) {
        // A fast rise in pitch is what makes a drop sound like a bubble: one starting at 400 Hz
        // ends between 960 and 1280 Hz within 35 ms.
        const float from = s.Uniform(300.0f, 450.0f);
        s.Add(Tone{.start = s.Uniform(0.05f, 0.45f),
                   .length = 0.035,
                   .frequency = from,
                   .endFrequency = from * s.Uniform(2.4f, 3.2f),
                   .gain = s.Uniform(0.2f, 0.35f),
                   .envelope = {.attack = 0.002f, .decay = 0.025f, .sustain = 0.0f}});
    }
    return s;
}

// Several events overlap here: the thud and implosion at once, glass from 0.01 s, plastic from
// 0.08 s, and a buzz that dies within 0.55 s.
Synth TvCrash(std::uint64_t seed) {
    Synth s(kEffectRate, 1.6, seed);
    Thump(s, 0.0, 90.0f, 40.0f, 0.4, 1.0f, 0.25f);
    // The tube implodes.
    s.Add(NoiseBurst{.length = 0.3,
                     .gain = 0.8f,
                     .envelope = {.attack = 0.002f, .decay = 0.2f, .sustain = 0.0f},
                     .brown = true,
                     .lowPass = 800.0f,
                     .endLowPass = 200.0f,
                     .poles = 2,
                     .highPass = 30.0f});
    s.Add(NoiseBurst{.start = 0.01,
                     .length = 0.45,
                     .gain = 0.45f,
                     .envelope = {.attack = 0.002f, .decay = 0.25f, .sustain = 0.0f},
                     .highPass = 2000.0f,
                     .wobble = 0.5f,
                     .wobbleRate = 30.0f});
    Shards(s, 0.02, 40, 0.8, 1500.0f, 6000.0f, 0.25f, 2.31f);
    // Plastic case pieces clattering and settling.
    for (int i = 0; i < 16; ++i) {
        // u runs from 0 to 15/16 and drives both time and level, so later pieces are quieter: the
        // last has a quarter of the first one's gain.
        const float u = static_cast<float>(i) / 16.0f;
        // The jitter multiplies u, so the first piece lands at exactly 0.08 s and the scatter
        // grows with time. The latest possible start is about 1.27 s, well inside the 1.6 s clip.
        s.Add(NoiseBurst{.start = 0.08 + 1.1 * u * s.Uniform(0.85f, 1.15f),
                         .length = s.Uniform(0.03f, 0.06f),
                         .gain = 0.45f * (1.0f - 0.8f * u),
                         .envelope = {.attack = 0.002f, .decay = 0.025f, .sustain = 0.0f},
                         .lowPass = 2200.0f,
                         .poles = 2,
                         .highPass = 500.0f});
        Ping(s, 0.08 + 1.1 * u, s.Uniform(700.0f, 1400.0f), 0.08f * (1.0f - 0.8f * u), 0.03f);
    }
    // The electrics dying: a falling buzz.
    s.Add(Tone{.wave = Wave::Square,
               .length = 0.55,
               .frequency = 100.0f,
               .endFrequency = 55.0f,
               .gain = 0.22f,
               .envelope = {.attack = 0.005f, .decay = 0.35f, .sustain = 0.0f, .release = 0.05f},
               .pulseWidth = 0.3f,
               .lowPass = 3000.0f});
    s.FadeOut(0.1);
    return s;
}

// Drier than the glass: a very short, loud snap and a single 3200 Hz ping mark the break, and the
// shards are fewer, lower and use a wider overtone ratio.
Synth PlateBreak(std::uint64_t seed) {
    Synth s(kEffectRate, 0.8, seed);
    s.Add(NoiseBurst{.length = 0.02,
                     .gain = 0.8f,
                     .envelope = {.attack = 0.0003f, .decay = 0.01f, .sustain = 0.0f},
                     .highPass = 1000.0f});
    Ping(s, 0.0, 3200.0f, 0.35f, 0.04f);
    s.Add(NoiseBurst{.length = 0.12,
                     .gain = 0.4f,
                     .envelope = {.attack = 0.001f, .decay = 0.08f, .sustain = 0.0f},
                     .lowPass = 5000.0f,
                     .highPass = 800.0f});
    Shards(s, 0.0, 25, 0.5, 1200.0f, 4200.0f, 0.35f, 2.8f);
    // A few pieces bouncing after.
    for (int i = 0; i < 6; ++i) {
        Ping(s, s.Uniform(0.3f, 0.72f), s.Uniform(1800.0f, 3600.0f), s.Uniform(0.08f, 0.18f),
             0.05f);
    }
    s.FadeOut(0.04);
    return s;
}

// ---- Weather --------------------------------------------------------------------

// A crack (for the near ones), then deep rolling rumble, low-passed brown
// noise swelling unevenly.
Synth Thunder(std::uint64_t seed, int variant) {
    // A row sets both the sound and the clip's length, so changing a length means changing the
    // frames of that Thunder entry in the recipe table.
    struct Shape {
        double length;
        bool crack;
        float attack, rumbleFrom, rumbleTo, rollRate;
    };
    constexpr Shape kShapes[] = {
        {3.2, true, 0.12f, 420.0f, 120.0f, 5.0f},
        {2.6, false, 0.5f, 320.0f, 110.0f, 4.0f},  // distant: no crack, slow swell
        {3.8, true, 0.1f, 480.0f, 100.0f, 6.0f},
    };
    // There is no range check: variant has to be 0, 1 or 2, as the table's three Thunder entries
    // pass it.
    const Shape& k = kShapes[variant];
    Synth s(kEffectRate, k.length, seed);
    if (k.crack) {
        s.Add(NoiseBurst{
            .length = 0.9,
            .gain = 0.55f,
            .envelope = {.attack = 0.002f, .decay = 0.6f, .sustain = 0.0f, .release = 0.2f},
            .lowPass = 5000.0f,
            .endLowPass = 1200.0f,
            .poles = 2,
            .wobble = 0.7f,
            .wobbleRate = 25.0f});
    }
    s.Add(NoiseBurst{.length = k.length,
                     .gain = 1.0f,
                     .envelope = {.attack = k.attack,
                                  .decay = static_cast<float>(k.length) * 0.85f,
                                  .sustain = 0.0f,
                                  .release = 0.5f},
                     .brown = true,
                     .lowPass = k.rumbleFrom,
                     .endLowPass = k.rumbleTo,
                     .poles = 3,
                     .highPass = 30.0f,  // brown noise drifts: keep it off DC
                     .wobble = 0.8f,
                     .wobbleRate = k.rollRate});
    // Later rolls of the same strike.
    for (int i = 0; i < 3; ++i) {
        // A later roll starts between 0.3 s and half-way through the clip, which for the 3.2 s
        // strike means by 1.6 s. That leaves it at least half the clip to swell and fade.
        const double at = s.Uniform(0.3f, static_cast<float>(k.length) * 0.5f);
        // The length and the decay are taken from what remains after `at`, so a roll ends with the
        // clip wherever it starts.
        s.Add(NoiseBurst{.start = at,
                         .length = k.length - at,
                         .gain = s.Uniform(0.4f, 0.7f),
                         .envelope = {.attack = 0.2f,
                                      .decay = static_cast<float>(k.length - at) * 0.6f,
                                      .sustain = 0.0f,
                                      .release = 0.4f},
                         .brown = true,
                         .lowPass = 300.0f,
                         .poles = 3,
                         .highPass = 30.0f,
                         .wobble = 0.7f,
                         .wobbleRate = k.rollRate * 1.5f});
    }
    // A very low, quiet fall from 45 to 30 Hz under the noise, felt more than heard, gives all the
    // variants some weight.
    Thump(s, 0.0, 45.0f, 30.0f, 1.6, 0.25f, 1.2f);
    // Comes last so that the main rumble and the rolls, which all run to the clip's end, die away
    // together.
    s.FadeOut(0.3);
    return s;
}

// ---- Music ------------------------------------------------------------------------
// Each track is a few bars of chords under a written melody, rendered with a
// bass line, a chord part and light drums, and folded into a seamless loop.

constexpr int kRest = -100;

// Degrees count from 0, so 0 is the tonic, 4 the fifth and 7 the octave. Negative ones are valid
// pitches, which is why the rest marker lies far below any degree a tune would use.
struct Note {
    int degree;  // scale step from the key's tonic; kRest is silence
    double beats;
};

// Picks the melody's instrument and echo, the chord and bass patterns and the drums. A new style
// needs a case in each of the Render functions' switches, or that part stays silent.
enum class Style { Bouncy, Driving, Waltz };

// The tracks fill this by position, so the order of the fields matters. The style and the bar have
// to agree: Bouncy places notes on the fourth beat, and with three beats to a bar those would fall
// into the next one.
struct Song {
    Style style;
    int tonic;  // MIDI note of the tonic in the melody's octave
    bool minor;
    double bpm;
    int beatsPerBar;
    // Must not be empty, since the bar number is taken modulo its size. Track2's four chords serve
    // 24 bars by going round six times.
    std::vector<int> chords;  // one a bar, as scale degrees; repeats
    std::vector<Note> melody;
};

// MIDI note of a scale degree (negative and beyond-octave degrees too).
double Pitch(const Song& song, int degree) {
    constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    // Division in C++ rounds towards zero, so negative degrees need their own branch to round
    // down. Degree -1 gives -((1 + 6) / 7) = -1 and step 6, the seventh below the tonic; degree -7
    // gives octave -1 and step 0.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    // In C major with tonic 72, degree 9 is octave 1, step 2, so 72 + 12 + 4 = 88, an E6. The step
    // is always 0 to 6, which keeps the table lookup in range.
    return song.tonic + 12 * octave + (song.minor ? kMinor : kMajor)[step];
}

// Walks the notes in order and keeps a running time, so a note's place depends on the beats of all
// those before it. Changing one duration shifts the rest of the tune against the chords.
void RenderMelody(Synth& s, const Song& song, double beat) {
    double t = 0.0;
    for (const Note& n : song.melody) {
        const double length = n.beats * beat;
        // Rests have to be caught before Pitch, which would accept -100 as a real degree (octave
        // -15, step 5) and return a meaningless pitch.
        if (n.degree != kRest) {
            const float f = Hz(Pitch(song, n.degree));
            switch (song.style) {
                case Style::Bouncy:
                    // Sounding for 95% of the beat time leaves a small gap, so repeated notes are
                    // heard as separate.
                    s.Add(Tone{.wave = Wave::Square,
                               .start = t,
                               .length = length * 0.95,
                               .frequency = f,
                               .gain = 0.3f,
                               .envelope = {.attack = 0.01f,
                                            .decay = 0.2f,
                                            .sustain = 0.55f,
                                            .release = 0.06f},
                               .vibratoRate = 5.5f,
                               .vibratoDepth = 0.003f,
                               .pulseWidth = 0.3f,
                               .lowPass = 3500.0f,
                               .poles = 2});
                    break;
                case Style::Driving:
                    s.Add(Tone{.wave = Wave::Saw,
                               .start = t,
                               .length = length * 0.95,
                               .frequency = f,
                               .gain = 0.3f,
                               .envelope = {.attack = 0.01f,
                                            .decay = 0.15f,
                                            .sustain = 0.6f,
                                            .release = 0.05f},
                               .vibratoRate = 5.0f,
                               .vibratoDepth = 0.003f,
                               .lowPass = 1600.0f,
                               .filterEnvelope = 1.5f,
                               .poles = 2});
                    break;
                case Style::Waltz:  // a music box
                    // A music box can't hold or damp a note, so the written length is ignored:
                    // each one rings for 1.3 * 1.5 + 0.01 = 1.96 s over those that follow. The
                    // length still sets when the next note starts.
                    Ping(s, t, f, 0.35f, 1.3f);
                    Ping(s, t, f * 3.0f, 0.08f, 0.4f);
                    Ping(s, t, f * 5.0f, 0.03f, 0.15f);
                    break;
            }
        }
        // Outside the test for a rest, so that silence takes up its time too.
        t += length;
    }
}

// Stacks every other scale degree on the root, so the key decides whether a chord is major or
// minor. In Track1 the root 4 gives degrees 4, 6 and 8, that is G, B and D.
void RenderChords(Synth& s, const Song& song, int bars, double beat) {
    for (int bar = 0; bar < bars; ++bar) {
        const int root = song.chords[static_cast<std::size_t>(bar) % song.chords.size()];
        const double barStart = bar * song.beatsPerBar * beat;
        for (int voice = 0; voice < 3; ++voice) {
            // The triad in the octave below the melody.
            const float f = Hz(Pitch(song, root + 2 * voice) - 12.0);
            switch (song.style) {
                case Style::Bouncy:  // off-beat stabs on 2 and 4
                    // The beats count from 0 here, so 1 and 3 are the second and fourth, the two
                    // that the Bouncy bass leaves to the chords and its own lighter notes.
                    for (int b : {1, 3}) {
                        s.Add(Tone{.wave = Wave::Triangle,
                                   .start = barStart + b * beat,
                                   .length = beat * 0.6,
                                   .frequency = f,
                                   .gain = 0.12f,
                                   .envelope = {.attack = 0.005f,
                                                .decay = 0.15f,
                                                .sustain = 0.3f,
                                                .release = 0.05f},
                                   .lowPass = 2000.0f});
                    }
                    break;
                case Style::Driving:  // a held pad of detuned saws
                    // Each saw is 0.4% off the pitch to either side, which makes the pad waver
                    // slowly. Six of them sound at once, three voices of two, hence the small
                    // gain.
                    for (float detune : {0.996f, 1.004f}) {
                        s.Add(Tone{.wave = Wave::Saw,
                                   .start = barStart,
                                   .length = song.beatsPerBar * beat,
                                   .frequency = f * detune,
                                   .gain = 0.06f,
                                   .envelope = {.attack = 0.15f,
                                                .decay = 0.5f,
                                                .sustain = 0.8f,
                                                .release = 0.2f},
                                   .lowPass = 1100.0f,
                                   .poles = 2});
                    }
                    break;
                case Style::Waltz:  // "pah pah" on beats 2 and 3
                    for (int b : {1, 2}) {
                        s.Add(Tone{.wave = Wave::Triangle,
                                   .start = barStart + b * beat,
                                   .length = beat * 0.8,
                                   .frequency = f,
                                   .gain = 0.09f,
                                   .envelope = {.attack = 0.01f,
                                                .decay = 0.3f,
                                                .sustain = 0.3f,
                                                .release = 0.1f},
                                   .lowPass = 1500.0f});
                    }
                    break;
            }
        }
    }
}

// Lays one pattern a bar from the same chord list as RenderChords, indexed the same way, so the
// bass and the chords change together.
void RenderBass(Synth& s, const Song& song, int bars, double beat) {
    // Two octaves under the melody, three for a high tune: the root stays
    // between about 55 and 110 Hz.
    const double drop = song.tonic - 24 > 45 ? 36.0 : 24.0;
    // A tonic of 72 gives 48, above 45, so it drops 36 to MIDI 36 (65.4 Hz). A tonic of 69 gives
    // exactly 45, which is not above, so it drops 24 to MIDI 45 (110 Hz).
    auto note = [&](double at, double length, int degree, Wave wave, float gain) {
        s.Add(
            Tone{.wave = wave,
                 .start = at,
                 .length = length,
                 .frequency = Hz(Pitch(song, degree) - drop),
                 .gain = gain,
                 .envelope = {.attack = 0.005f, .decay = 0.25f, .sustain = 0.45f, .release = 0.05f},
                 .lowPass = song.style == Style::Driving ? 450.0f : 900.0f,
                 .filterEnvelope = song.style == Style::Driving ? 2.0f : 0.0f});
    };
    for (int bar = 0; bar < bars; ++bar) {
        const int root = song.chords[static_cast<std::size_t>(bar) % song.chords.size()];
        const double at = bar * song.beatsPerBar * beat;
        switch (song.style) {
            case Style::Bouncy:  // root, root, fifth, octave
                note(at, beat * 0.9, root, Wave::Triangle, 0.5f);
                // Comes half a beat before beat three, and this push is what gives the line its
                // bounce. It lasts 0.45 of a beat and so is over before the fifth starts.
                note(at + 1.5 * beat, beat * 0.45, root, Wave::Triangle, 0.4f);
                note(at + 2 * beat, beat * 0.9, root + 4, Wave::Triangle, 0.45f);
                note(at + 3 * beat, beat * 0.9, root + 7, Wave::Triangle, 0.4f);
                break;
            case Style::Driving:  // pulsing eighths, octave on the off-beats
                // Two notes a beat, the odd ones seven degrees up, which is an octave in either
                // scale. The count follows beatsPerBar, so this pattern fits a bar of any length.
                for (int e = 0; e < 2 * song.beatsPerBar; ++e) {
                    note(at + e * 0.5 * beat, beat * 0.45, root + (e % 2 ? 7 : 0), Wave::Saw,
                         0.35f);
                }
                break;
            case Style::Waltz:  // "oom" on the downbeat
                // The sine gives the depth, and the quieter triangle at the same pitch adds
                // overtones that let the note be heard on small speakers.
                note(at, beat * 1.2, root, Wave::Sine, 0.6f);
                note(at, beat * 1.2, root, Wave::Triangle, 0.2f);
                break;
        }
    }
}

void RenderDrums(Synth& s, const Song& song, int bars, double beat) {
    // The waltz has no drums at all; its pulse comes from the bass and chords alone.
    if (song.style == Style::Waltz) return;
    const bool driving = song.style == Style::Driving;
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * song.beatsPerBar * beat;
        for (int b = 0; b < song.beatsPerBar; ++b) {
            const double t = at + b * beat;
            // Driving kicks on every beat; otherwise the kick falls on the first and third and
            // alternates with the snare.
            if (driving || b % 2 == 0) Thump(s, t, 130.0f, 45.0f, 0.16, 0.55f, 0.12f);
            if (b % 2 == 1) {  // snare
                s.Add(NoiseBurst{.start = t,
                                 .length = 0.12,
                                 .gain = 0.22f,
                                 .envelope = {.attack = 0.001f, .decay = 0.08f, .sustain = 0.0f},
                                 .lowPass = 5000.0f,
                                 .highPass = 800.0f});
                // A short, barely falling tone under the noise gives the snare a drum's body.
                Thump(s, t, 190.0f, 160.0f, 0.06, 0.12f, 0.05f);
            }
        }
        // Hats on the eighths, or the sixteenths with the off ones soft.
        const int perBeat = driving ? 4 : 2;
        // A bar of four gets 8 hats, or 16 when driving. Since `beat` is a double, h * beat /
        // perBeat keeps its fraction and the hats are evenly spaced.
        for (int h = 0; h < song.beatsPerBar * perBeat; ++h) {
            const float accent = h % 2 == 0 ? 1.0f : 0.55f;
            s.Add(NoiseBurst{.start = at + h * beat / perBeat,
                             .length = 0.03,
                             .gain = 0.07f * accent * s.Uniform(0.85f, 1.0f),
                             .envelope = {.attack = 0.0005f, .decay = 0.02f, .sustain = 0.0f},
                             .highPass = 7000.0f});
        }
    }
}

// Turns a song into a loop: measures it, renders the melody apart from the backing, joins the two
// and wraps the tail. The melody decides how many bars there are; the chords, bass and drums are
// made to fit it.
Synth Compose(const Song& song, std::uint64_t seed) {
    double beats = 0.0;
    for (const Note& n : song.melody)
        beats += n.beats;
    // Track1's 64 beats over 4 make 16 bars. A melody should fill whole bars: 33 beats would round
    // to 8 bars, and the last beat would then lie past the loop point, on top of the opening.
    const int bars = static_cast<int>(std::lround(beats / song.beatsPerBar));
    const double beat = 60.0 / song.bpm;
    // For Track1 this is 16 * 4 * 60 / 104 = 36.923 s, which at 22050 Hz is the 814154 frames
    // stated in the table. A change of tempo or of the melody's length changes that count.
    const double loop = bars * song.beatsPerBar * beat;
    // Render past the end so ringing notes and echoes fold back to the start.
    constexpr double kTail = 3.0;

    // The melody has a Synth to itself so that the echo repeats just the tune and does not blur
    // the drums and bass.
    Synth lead(kMusicRate, loop + kTail, seed);
    RenderMelody(lead, song, beat);
    // The delay follows the tempo so that the repeats fall in rhythm: a whole beat for the waltz
    // (0.68 s in Track3), three quarters of one otherwise (0.375 s in Track2).
    lead.Echo(beat * (song.style == Style::Waltz ? 1.0 : 0.75), 0.35f, 0.3f);

    // Another seed, so that the two renderers do not share one noise sequence. The length has to
    // match the lead's, as both cover the loop and its tail.
    Synth mix(kMusicRate, loop + kTail, seed + 1);
    RenderChords(mix, song, bars, beat);
    RenderBass(mix, song, bars, beat);
    RenderDrums(mix, song, bars, beat);
    mix.Mix(lead);
    mix.LowPass(7000.0f);
    // Has to be last: the notes, echoes and filter ringing that lie beyond the loop are all in
    // place by now, so the wrapped start holds everything the end left sounding.
    mix.FoldTail(loop);
    return mix;
}

// Cheerful, in C major: I V vi IV I V IV V, a tune and its answer.
Synth Track1(std::uint64_t seed) {
    // Eight chords under 16 bars, so the tune and its answer run over the same harmony. The
    // degrees count from 0, which makes 0, 4, 5, 3 the I, V, vi and IV named above.
    Song song{Style::Bouncy, 72, false, 104.0, 4, {0, 4, 5, 3, 0, 4, 3, 4}, {}};
    song.melody = {
        {2, 1},
        {4, 1},
        {7, 1.5},
        {6, 0.5},
        {8, 1},
        {6, 1},
        {4, 2},
        {5, 1},
        {7, 1},
        {9, 1.5},
        {8, 0.5},
        {7, 1},
        {5, 1},
        {3, 2},
        {4, .5},
        {5, .5},
        {4, .5},
        {2, .5},
        {0, 1},
        {2, 1},
        {1, 1},
        {4, 1},
        {6, 1},
        {8, 1},
        {7, 1.5},
        {5, 0.5},
        {3, 1},
        {5, 1},
        {4, 1},
        {3, .5},
        {2, .5},
        {1, 2},
        // The answer.
        {7, 2},
        {4, 1},
        {2, 1},
        {6, 1.5},
        {5, 0.5},
        {4, 1},
        {1, 1},
        {2, 1},
        {5, 1},
        {7, 1},
        {5, 1},
        {3, 1},
        {5, 1},
        {7, 2},
        {9, 1},
        {8, .5},
        {7, .5},
        {4, 2},
        {6, 1},
        {8, 1},
        {11, 2},
        {10, 1},
        {9, 1},
        {7, 1},
        {5, 1},
        {8, 2},
        {6, 1},
        {4, 1},
    };
    return Compose(song, seed);
}

// Driving, in A minor: i VI III VII with pulsing bass and a pad; a low
// tune, a high one, the low one again.
Synth Track2(std::uint64_t seed) {
    // The chords repeat every 4 bars, so a section has to be a multiple of 16 beats to stay in
    // step with them.
    Song song{Style::Driving, 69, true, 120.0, 4, {0, 5, 2, 6}, {}};
    const std::vector<Note> low = {
        {4, 1}, {7, .5}, {4, .5}, {9, 1}, {7, 1},  {5, 1},  {7, .5},  {9, .5}, {9, 1},
        {7, 1}, {6, .5}, {4, .5}, {2, 1}, {4, 1},  {6, 1},  {8, 1.5}, {6, .5}, {3, 1},
        {1, 1}, {7, .5}, {8, .5}, {9, 1}, {11, 1}, {9, 1},  {10, 1},  {9, .5}, {7, .5},
        {5, 2}, {4, 1},  {6, 1},  {9, 1}, {8, .5}, {9, .5}, {8, 2},   {6, 1},  {1, 1},
    };
    const std::vector<Note> high = {
        {11, 2},  {9, 1},  {7, 1},  {12, 2},   {11, 1},  {9, 1},  {9, 1.5},
        {8, .5},  {6, 2},  {8, 1},  {10, 1},   {13, 2},  {14, 1}, {13, .5},
        {11, .5}, {9, 2},  {12, 1}, {11, .5},  {9, .5},  {7, 2},  {6, 1},
        {9, 1},   {11, 1}, {13, 1}, {13, 1.5}, {12, .5}, {10, 1}, {8, 1},
    };
    // Both sections hold 32 beats, or 8 bars. Low, high and low again make 24 bars at half a
    // second a beat: 48 s, the 1058400 frames in the table.
    song.melody = low;
    song.melody.insert(song.melody.end(), high.begin(), high.end());
    song.melody.insert(song.melody.end(), low.begin(), low.end());
    return Compose(song, seed);
}

// Calm, a waltz in F major on a music box: I vi ii V I IV V I.
Synth Track3(std::uint64_t seed) {
    // The melody adds up to 48 beats, or 16 bars of three, so the eight chords go round twice. The
    // closing rest fills the last bar's third beat and lets the final note ring before the loop
    // restarts.
    Song song{Style::Waltz, 65, false, 88.0, 3, {0, 5, 1, 4, 0, 3, 4, 0}, {}};
    song.melody = {
        {2, 1},
        {4, 1},
        {7, 1},
        {9, 2},
        {7, 1},
        {8, 1},
        {10, 1},
        {8, 1},
        {6, 2},
        {4, 1},
        {7, 1},
        {9, 1},
        {11, 1},
        {10, 2},
        {7, 1},
        {8, 1.5},
        {6, .5},
        {4, 1},
        {7, 3},
        // The second half.
        {9, 1},
        {8, 1},
        {7, 1},
        {5, 2},
        {9, 1},
        {8, 1.5},
        {7, .5},
        {5, 1},
        {4, 2},
        {6, 1},
        {9, 1.5},
        {11, .5},
        {9, 1},
        {10, 1},
        {12, 1},
        {10, 1},
        {11, 1},
        {8, 1},
        {6, 1},
        {7, 2},
        {kRest, 1},
    };
    return Compose(song, seed);
}

// ---- The list ------------------------------------------------------------------------

// Each clip is made when it is first played, so the bank states every
// clip's length (the frames its recipe makes; a test holds each to it).
struct Recipe {
    // Serves both as the key for Get and Has and as the source of the noise seed, so renaming a
    // clip also changes how it sounds.
    const char* name;
    // A plain function pointer. A lambda without captures converts to one, and that is how the
    // table fixes the variant of ArrowShot and Thunder.
    Synth (*build)(std::uint64_t seed);
    float peak;  // the loudest sample; sets how loud each sound is beside the others
    // Has to match the rate the recipe gives its Synth; the clip's callback compares the two and
    // logs a difference.
    int sampleRate;
    // The recipe's seconds times its rate, rounded: Thunder2 lasts 2.6 s, so 2.6 * 44100 = 114660.
    // It is stated here because the clip is registered before any sample exists.
    std::size_t frames;
};

// Has to keep static storage, because the clips' callbacks hold references to these rows and may
// run long after the constructor has returned. Names should be unique: Get returns the first
// match.
const Recipe kRecipes[] = {
    {"UIButton", UIButton, 0.5f, kEffectRate, 3087},
    {"ClockTick", ClockTick, 0.6f, kEffectRate, 44100},
    {"ArrowShot1", [](std::uint64_t s) { return ArrowShot(s, 0); }, 0.8f, kEffectRate, 18522},
    {"ArrowShot2", [](std::uint64_t s) { return ArrowShot(s, 1); }, 0.8f, kEffectRate, 22932},
    {"ArrowShot3", [](std::uint64_t s) { return ArrowShot(s, 2); }, 0.8f, kEffectRate, 15876},
    {"BowString", BowString, 0.7f, kEffectRate, 18522},
    {"ArrowHitTarget", ArrowHitTarget, 0.9f, kEffectRate, 15876},
    {"ArrowHitGround", ArrowHitGround, 0.85f, kEffectRate, 14112},
    {"ArrowHitPole", ArrowHitPole, 0.8f, kEffectRate, 70560},
    {"HitTarget", HitTarget, 0.75f, kEffectRate, 26460},
    {"HitBullsEye", HitBullsEye, 0.85f, kEffectRate, 88200},
    {"BonusOpen", BonusOpen, 0.8f, kEffectRate, 57330},
    {"NewRecord", NewRecord, 0.85f, kEffectRate, 79380},
    {"GameOver", GameOver, 0.8f, kEffectRate, 119070},
    {"Success", Success, 0.85f, kEffectRate, 74970},
    {"Missed", Missed, 0.7f, kEffectRate, 24255},
    {"GlassBreak", GlassBreak, 0.85f, kEffectRate, 44100},
    {"MelonSplat", MelonSplat, 0.85f, kEffectRate, 26460},
    {"TvCrash", TvCrash, 0.9f, kEffectRate, 70560},
    {"PlateBreak", PlateBreak, 0.85f, kEffectRate, 35280},
    {"Thunder1", [](std::uint64_t s) { return Thunder(s, 0); }, 0.9f, kEffectRate, 141120},
    {"Thunder2", [](std::uint64_t s) { return Thunder(s, 1); }, 0.8f, kEffectRate, 114660},
    {"Thunder3", [](std::uint64_t s) { return Thunder(s, 2); }, 0.9f, kEffectRate, 167580},
    {"Track1", Track1, 0.7f, kMusicRate, 814154},
    {"Track2", Track2, 0.7f, kMusicRate, 1058400},
    {"Track3", Track3, 0.7f, kMusicRate, 721636},
};

}  // namespace

// Registers the clips without running any recipe, so it stays quick however long the tracks are.
SoundBank::SoundBank() {
    const auto began = std::chrono::steady_clock::now();
    clips_.reserve(std::size(kRecipes));
    for (const Recipe& recipe : kRecipes) {
        clips_.push_back(
            pw::AudioClip::MakeOnDemand(recipe.name, recipe.sampleRate, recipe.frames, [&recipe] {
                Synth sound = recipe.build(SeedOf(recipe.name));
                // Recipes can pile up layers without minding the total level, since it is here
                // that the loudest sample is brought to the row's peak.
                sound.Normalize(recipe.peak);
                // A wrong rate would make the clip play at the wrong speed and pitch. It is
                // reported but not fatal: the samples are still handed over.
                if (sound.sampleRate() != recipe.sampleRate) {
                    pw::Log::Error(std::string("sound '") + recipe.name + "' is made at " +
                                   std::to_string(sound.sampleRate()) + " Hz, not the " +
                                   std::to_string(recipe.sampleRate) + " Hz stated");
                }
                // The samples are copied out because `sound` is local and is gone once the
                // callback returns.
                const auto samples = sound.samples();
                return std::vector<float>(samples.begin(), samples.end());
            }));
    }
    // Covers the registration of the clips alone, not the synthesis, which happens later in the
    // callbacks.
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The bank is built on the first call and lives until the program ends. Initialization of a local
// static is thread-safe, so simultaneous first calls still make just one.
const SoundBank& SoundBank::Shared() {
    static const SoundBank bank;
    return bank;
}

// Compares names one by one, exactly and with case, which is fine for a list this short. An
// unknown name is logged and gives a null clip, so callers have to be ready for one.
pw::ClipRef SoundBank::Get(std::string_view name) const {
    for (const pw::ClipRef& clip : clips_) {
        if (clip->name() == name) return clip;
    }
    pw::Log::Error("no sound named '" + std::string(name) + "'");
    return nullptr;
}

// The same search as Get but without the error message, for callers that expect a name may be
// missing.
bool SoundBank::Has(std::string_view name) const {
    for (const pw::ClipRef& clip : clips_) {
        if (clip->name() == name) return true;
    }
    return false;
}

}  // namespace scenes
