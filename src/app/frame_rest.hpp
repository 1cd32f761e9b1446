#pragma once
// Which of a window's frames are drawn. The game runs every frame as
// before; only drawing and presenting are left out, so a run plays the
// same whether frames rest or not.
//
// - A frame whose picture is the one on screen (to far under a pixel) is
//   not drawn: the idle menu, an open panel, a paused match.
// - A frame after the screen's picture was lost or changed shape (exposed,
//   resized, restored) is drawn whatever it shows.
// - A hidden or minimised window draws nothing.
// - When the player has left the game alone for a while (no event, nothing
//   held), a picture that keeps changing (the store's turning models, rain)
//   is drawn at a lower rate; the first event brings back every frame.
//
// Times are the world's unscaled frame start times, so the choice is the
// same on every run of the same frames.

#include <cstdint>

#include "platform/render/picture_summary.hpp"

namespace pw {
class World;
}

namespace app {

struct RestSignals {
    bool hidden = false;      // minimised or hidden: nothing is shown
    bool screenLost = false;  // exposed, resized or restored since the last frame
};

class FrameRest {
  public:
    // Unattended this long, a changing picture is drawn at the idle rate.
    static constexpr double kIdleAfterSeconds = 5.0;
    static constexpr int kIdleFramesPerSecond = 20;

    // Whether this frame of `world` is to be drawn. Takes the picture down
    // unless the window is hidden; call Drawn() once it is on screen.
    bool ShouldDraw(pw::World& world, const RestSignals& signals);
    void Drawn();
    // Off: every frame of a shown window is drawn.
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

  private:
    pw::PictureSummary picture_;
    bool enabled_ = true;
    bool lost_ = true;       // nothing of ours is on screen yet
    bool captured_ = false;  // this frame's picture was taken down
    std::uint64_t lastEvents_ = 0;
    double lastAttended_ = 0.0;
    double lastDrawn_ = -1.0;
    double now_ = 0.0;
};

}  // namespace app
