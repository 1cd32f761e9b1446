/*
 * Maps geometry from an element's local units through its frame's toScreen transform and appends
 * it to the draw list.
 */
#include "platform/ui/ui_draw_context.hpp"

namespace pw {

void UiDrawContext::AddRect(const ElementFrame& frame, const Rect2D& r, const Color& color,
                            TextureId texture, float u0, float v0, float u1, float v1) {
    const Affine2D& m = frame.toScreen;
    const Vector2 bl = m.Apply({r.x, r.y});
    const Vector2 br = m.Apply({r.x + r.width, r.y});
    const Vector2 tr = m.Apply({r.x + r.width, r.y + r.height});
    const Vector2 tl = m.Apply({r.x, r.y + r.height});
    // Local y grows upward but v grows downward, so the bottom corners take v1 and the top ones
    // v0.
    list_.AddQuad({bl.x, bl.y, u0, v1, color}, {br.x, br.y, u1, v1, color},
                  {tr.x, tr.y, u1, v0, color}, {tl.x, tl.y, u0, v0, color}, texture);
}

void UiDrawContext::AddTriangles(const ElementFrame& frame, std::vector<Vertex2D> local,
                                 TextureId texture) {
    for (Vertex2D& v : local) {
        const Vector2 p = frame.toScreen.Apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
    }
    list_.AddTriangles(local, texture);
}

}  // namespace pw
