#pragma once
// A strip of constant width through a list of points (the sling's band runs
// through three: one fork, the pouch, the other fork). The strip turns to
// face the camera along its whole length, with mitred joints so that a bend
// keeps its width. Drawn like sprites: unlit, alpha blended, after opaque
// geometry.

#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {

class Camera;

class LineRenderer : public Component {
  public:
    float width = 0.05f;  // world units
    Color color = Color::white();
    // Positions are world points; otherwise they are in the object's space.
    bool useWorldSpace = true;
    TextureId texture = kWhiteTexture;  // stretched along the whole line
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are placed at the origin.
    void SetPositionCount(int count);
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    // Ignored out of range.
    void SetPosition(int index, Vector3 position);
    // The origin out of range.
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& positions() const { return positions_; }

    // The point in world space.
    Vector3 WorldPosition(int index) const;
    // The strip's edges as `camera` sees it: two world points per position
    // (one each side), appended to `out`. Nothing for fewer than two points.
    void BuildStrip(const Camera& camera, std::vector<Vector3>& out) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<Vector3> positions_;
};

}  // namespace pw
