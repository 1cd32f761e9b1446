#pragma once
// The game's sounds, all made in code by the synthesiser: interface clicks,
// the sling and the stone's hits, scoring jingles, breaking props, thunder
// and three looping music tracks. Shared: `SoundBank::Shared().Get("GlassBreak")`.
// Each clip's samples are made when it is first played on a real device
// (well under a second for all of them in an optimised build); the silent
// device of a headless run needs only their lengths and makes none.
//
// Names: UIButton, ClockTick, ArrowShot1..3, BowString, ArrowHitTarget,
// ArrowHitGround, ArrowHitPole, HitTarget, HitBullsEye, BonusOpen,
// NewRecord, GameOver, Success, Missed, GlassBreak, MelonSplat, TvCrash,
// PlateBreak, Thunder1..3, Track1..3. Effects are 44100 Hz mono, music
// 22050 Hz mono; each clip's noise is seeded from its name, so the bank is
// the same on every run.

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace scenes {

class SoundBank {
  public:
    // Lists every clip; none is made yet.
    SoundBank();

    // The bank of the run, built on first use.
    static const SoundBank& Shared();

    // The clip of that name; null, with a log line, for an unknown name.
    pw::ClipRef Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // In the order of the list above.
    const std::vector<pw::ClipRef>& clips() const { return clips_; }
    // Wall-clock seconds the constructor took (listing, not making, the clips).
    double buildSeconds() const { return buildSeconds_; }

  private:
    std::vector<pw::ClipRef> clips_;
    double buildSeconds_ = 0.0;
};

}  // namespace scenes
