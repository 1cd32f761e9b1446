/*
 * Chooses between a shared material and a private copy made on the first call to material(), and
 * keeps the renderer in the world's RenderRegistry while enabled.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_registry.hpp"

namespace pw {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    own_.reset();
}

Material& MeshRenderer::material() {
    // Without a shared material the copy starts from a default Material.
    if (!own_) own_ = std::make_unique<Material>(shared_ ? *shared_ : Material{});
    return *own_;
}

const Material& MeshRenderer::drawnMaterial() const {
    // Static, so the returned reference stays valid after the call.
    static const Material kDefault;
    if (own_) return *own_;
    return shared_ ? *shared_ : kDefault;
}

void MeshRenderer::OnEnable() {
    world().Service<RenderRegistry>().Add(this);
}

void MeshRenderer::OnDisable() {
    world().Service<RenderRegistry>().Remove(this);
}

}  // namespace pw
