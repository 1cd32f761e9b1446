#pragma once
// What a graphic draws with: the frame's draw list, the pictures, the fonts
// and the clock. Its helpers take geometry in an element's local units and
// put it on screen through the element's frame.

#include <vector>

#include "platform/render/draw_list_2d.hpp"
#include "platform/render/texture_store.hpp"
#include "platform/ui/element_frame.hpp"

namespace pw {

class FontLibrary;

class UiDrawContext {
  public:
    UiDrawContext(DrawList2D& list, TextureStore& textures, FontLibrary& fonts, double unscaledTime)
        : list_(list), textures_(textures), fonts_(fonts), time_(unscaledTime) {}

    DrawList2D& list() { return list_; }
    TextureStore& textures() { return textures_; }
    FontLibrary& fonts() { return fonts_; }
    // Unscaled seconds since the run began (blinking carets).
    double time() const { return time_; }

    // A local rectangle, with the uv rectangle (u0, v0) top-left to (u1, v1)
    // bottom-right.
    void AddRect(const ElementFrame& frame, const Rect2D& local, const Color& color,
                 TextureId texture, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    // Triangles, three vertices each, with positions in local units.
    void AddTriangles(const ElementFrame& frame, std::vector<Vertex2D> local, TextureId texture);

  private:
    DrawList2D& list_;
    TextureStore& textures_;
    FontLibrary& fonts_;
    double time_;
};

}  // namespace pw
