/*
 * Gives graphics their default pointer area, the element's whole local rectangle.
 */
#include "platform/ui/graphic.hpp"

namespace pw {

bool Graphic::HitTest(Vector2 local, const ElementFrame& frame) const {
    return frame.localRect.Contains(local.x, local.y);
}

}  // namespace pw
