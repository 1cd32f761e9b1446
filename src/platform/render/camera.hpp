#pragma once
// A view into the scene: perspective or orthographic, with near and far
// planes and what to show behind everything (the sky, a plain colour, or
// nothing when it draws over another camera). Cameras draw in rising
// `depth` order. The projections below work without any window, for the
// game's logic (taps to rays, markers over objects) as much as for drawing.
//
// Camera space is our world frame turned with the camera: x right, y up,
// z forward. Viewport points are fractions of the screen from the
// bottom-left, with z the distance in front of the camera along its
// forward axis (negative behind it). The aspect ratio is the world's Screen.

#include <cstdint>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ray.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/matrix4x4.hpp"

namespace pw {

class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    enum class ClearMode {
        Sky,         // the gradient sky of RenderSettings
        SolidColor,  // backgroundColor
        DepthOnly,   // keeps what earlier cameras drew
    };

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height, world units
    float nearClipPlane = 0.3f;     // world units in front of the camera
    float farClipPlane = 1000.0f;
    ClearMode clearMode = ClearMode::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    // Layers drawn: bit n for layer n.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Moves the drawn view only, world units (a shake): the picture is
    // drawn from the object's position plus this, while every conversion
    // below keeps the object's own position, so nothing the game computes
    // moves with it.
    Vector3 shakeOffset{};

    // The first live camera on an object tagged "MainCamera", else the
    // first live camera; empty when there is none.
    static Ref<Camera> main(const World& world);

    // Width over height of the world's Screen.
    float aspect() const;

    Vector3 WorldToCameraPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The point at viewport (x, y), z units in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The ray from the near plane through viewport (x, y) (z ignored).
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ViewportPointToRay(Vector2 viewport) const {
        return ViewportPointToRay({viewport.x, viewport.y, 0});
    }
    // The same in the Screen's pixels (origin bottom-left).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 pixels) const;

    // Whether a sphere may be seen (inside or crossing the view volume).
    bool SphereInView(Vector3 centre, float radius) const;
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
    }

    // World to OpenGL's right-handed eye space (looking down -z), from the
    // drawn position (with `shakeOffset`): the one place where our
    // left-handed frame turns into GL's.
    Matrix4x4 viewMatrix() const;
    // Eye space to OpenGL clip space, with this camera's aspect.
    Matrix4x4 projectionMatrix() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Half the view's extent at one unit of depth (perspective) or in world
    // units (orthographic), across and up.
    Vector2 halfExtent() const;
};

}  // namespace pw
