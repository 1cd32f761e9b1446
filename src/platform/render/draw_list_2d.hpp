#pragma once
// Flat geometry drawn over the 3D scene: the interface, in screen pixels with
// the origin at the bottom-left, y up. The interface toolkit fills one list a
// frame (`world.Service<pw::DrawList2D>()`); the renderer draws it after the
// scene, in order, one draw call per run of commands that share a texture
// and a clip rectangle, so text and sprites are batched.
//
// The list is filled when it is about to be drawn: the interface installs a
// builder and marks the list stale once a frame; `Refresh` (the renderer,
// just before drawing) runs the builder if the list is stale. So the list is
// built once a frame with everything the frame's hooks changed, and a run
// that draws nothing (headless) builds nothing.
//
// Once built, `HideCovered` drops what is drawn over anyway: a software
// rasteriser pays for every blended pixel, seen or not. Triangles wholly
// under a later opaque plain rectangle (a dialog's face) are left out, a
// large plain layer under one (the dim behind a dialog) is cut around it,
// and a rectangle over the whole window hides the 3D scene too
// (`hidesScreen`): the cameras then need only clear. A black dim over the
// whole window (behind a dialog or the pause box) is not drawn at all: it
// only darkens what is under it, so the colours of everything drawn before
// it are darkened by as much instead, the interface's here and the 3D
// scene's by the renderer (`sceneShade`). That saves a whole-window
// blended layer, the same picture to within rounding.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {

struct Vertex2D {
    float x = 0, y = 0;  // pixels, origin bottom-left
    float u = 0, v = 0;  // texture coordinates, (0,0) the top-left of the picture
    Color color;
};

struct Rect2D {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, (x, y) the bottom-left corner
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px <= x + width && py <= y + height;
    }
    bool operator==(const Rect2D&) const = default;
};

class DrawList2D {
  public:
    struct Command {
        TextureId texture = kWhiteTexture;
        bool clipped = false;
        Rect2D clip;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void Clear();

    void SetBuilder(std::function<void()> builder) { builder_ = std::move(builder); }
    void MarkStale() { stale_ = true; }
    bool stale() const { return stale_; }
    // Runs the builder when the list is stale.
    void Refresh();

    // A quad from four corners (bottom-left, bottom-right, top-right, top-left).
    void AddQuad(const Vertex2D& bl, const Vertex2D& br, const Vertex2D& tr, const Vertex2D& tl,
                 TextureId texture);
    // An axis-aligned rectangle; uv rectangle (u0, v0) top-left to (u1, v1) bottom-right.
    void AddRect(const Rect2D& rect, const Color& color, TextureId texture = kWhiteTexture,
                 float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    // Triangles given as a vertex list, three per triangle.
    void AddTriangles(const std::vector<Vertex2D>& vertices, TextureId texture);

    // Leaves out what the list's own opaque rectangles hide (see above);
    // `screen` is the window's rectangle. Draws the same picture.
    void HideCovered(const Rect2D& screen);
    // After HideCovered: one opaque rectangle covers the whole window.
    bool hidesScreen() const { return hidesScreen_; }
    // After HideCovered: what the 3D scene's colours are to be multiplied
    // by for the black dims over the whole window that were folded into the
    // colours under them; 1 when there were none.
    float sceneShade() const { return sceneShade_; }

    // Commands added until the matching PopClip draw only inside `rect`.
    void PushClip(const Rect2D& rect);
    void PopClip();

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Command>& commands() const { return commands_; }

  private:
    // A plain axis-aligned quad: an opaque one hides what lies under it, a
    // translucent one of one colour may be cut around such a rectangle.
    struct PlainQuad {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its corners exactly as drawn
        std::uint32_t firstIndex = 0;          // of its two triangles in indices_
        Color color;
    };

    Command& CommandFor(TextureId texture);
    void NotePlainQuad(const Vertex2D& bl, const Vertex2D& br, const Vertex2D& tr,
                       const Vertex2D& tl, TextureId texture, std::uint32_t firstIndex);
    // The parts of `layer` outside `hole`, as new quads at the end of the
    // vertex list, their indices appended to `out`.
    void CutAround(const PlainQuad& layer, const PlainQuad& hole, std::vector<std::uint32_t>& out);
    // Darkens what lies under each black dim over the whole `screen` by the
    // dim's own alpha, notes the dim's first index in `folded_` and takes it
    // out of `layers_`.
    void FoldDims(const Rect2D& screen);

    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Command> commands_;
    std::vector<Rect2D> clips_;
    std::vector<PlainQuad> opaque_;
    std::vector<PlainQuad> layers_;
    std::vector<std::uint32_t> kept_;
    std::vector<std::uint32_t> folded_;
    std::function<void()> builder_;
    bool stale_ = false;
    bool hidesScreen_ = false;
    float sceneShade_ = 1.0f;
};

}  // namespace pw
