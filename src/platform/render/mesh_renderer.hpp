#pragma once
// Draws a mesh at its object's transform with a material.
//
// The material is shared (`sharedMaterial`, changes reach every renderer
// that uses it) until material() is first called: from then on this
// renderer draws with its own copy, so tinting one bottle leaves the others
// as they are.

#include <memory>

#include "platform/core/component.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace pw {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
        : mesh_(std::move(mesh)), shared_(std::move(material)) {}

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    // Drops this renderer's own copy, if any.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own material, copied from the shared one on first use.
    Material& material();
    // The material it draws with: its own copy, else the shared one, else a
    // plain white lit one.
    const Material& drawnMaterial() const;
    bool hasOwnMaterial() const { return own_ != nullptr; }

    Color color() const { return drawnMaterial().color; }
    void SetColor(Color color) { material().color = color; }

    // Among transparent objects, higher orders draw later (on top).
    int sortingOrder = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> shared_;
    std::unique_ptr<Material> own_;
};

}  // namespace pw
