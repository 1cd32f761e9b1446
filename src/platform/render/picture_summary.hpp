#pragma once
// What a frame would draw, taken down so that it can be compared with the
// frame on screen: a frame that would show the same picture need not be
// drawn.
//
// The summary holds everything the renderer reads: the screen's size; the
// light, fog and sky; the graphics quality and render scale; every live camera in drawing order
// (its matrices, clear and background); what each camera's render queue holds (meshes by id and
// version, their materials, model matrices and mirroring, the quads of the sky, sprites, lines and
// particles, the runs and the transparent order); the interface's draw list; and the version of
// every picture in the texture store. Ids, counts, orders, flags and colours must match exactly;
// positions, matrices and texture coordinates may differ by a hair (far under a pixel), so that
// physics bodies that never quite settle do not count as a change. The comparison is always with
// the picture last kept, so a slow drift is drawn once it adds up.
//
// Taking it down refreshes the interface's draw list, as the renderer does
// before drawing, and changes nothing else. Whatever the renderer comes to
// read must be added here, or a changed picture would not be drawn.

#include <cstdint>
#include <vector>

#include "platform/render/render_queue.hpp"

namespace pw {

class Camera;
class World;

class PictureSummary {
  public:
    // How far a position or coordinate may move and still count as the same.
    static constexpr float kTolerance = 1e-4f;

    // Takes down what `world` would draw now.
    void Capture(World& world);
    // Whether the captured picture is the kept one; false when none is kept.
    bool SameAsKept() const;
    // The captured picture is now the one on screen.
    void Keep();
    // The screen's picture is lost (or was never drawn): nothing is kept.
    void Forget() { hasKept_ = false; }

  private:
    struct Record {
        std::vector<std::uint64_t> exact;
        std::vector<float> near;
        void Clear() {
            exact.clear();
            near.clear();
        }
    };
    class Writer;

    Record captured_, kept_;
    bool hasKept_ = false;
    RenderQueue queue_;             // kept for its memory
    std::vector<Camera*> cameras_;  // likewise
};

}  // namespace pw
