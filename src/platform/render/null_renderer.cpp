#include "platform/render/null_renderer.hpp"

namespace pw {

void NullRenderer::Render(World& /*world*/) {
    stats_ = {};
}

}  // namespace pw
