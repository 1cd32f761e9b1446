#pragma once
// A 2D affine map, x' = a*x + c*y + tx and y' = b*x + d*y + ty. It carries an
// interface element's local units (origin at its pivot) to screen pixels.

#include <cmath>

#include "platform/core/math.hpp"

namespace pw {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // The map sending (1, 0) to `xAxis`, (0, 1) to `yAxis` and (0, 0) to `origin`.
    static Affine2D FromAxes(Vector2 xAxis, Vector2 yAxis, Vector2 origin) {
        return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // `*this` after `o`: (A * B)(p) = A(B(p)).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    float determinant() const { return a * d - b * c; }
    // False for a map that flattens the plane (an element scaled to zero).
    bool invertible() const {
        const float det = determinant();
        return std::isfinite(det) && std::abs(det) > kMinDeterminant;
    }
    // Only meaningful when invertible().
    Affine2D Inverse() const {
        const float inv = 1.0f / determinant();
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // No rotation or shear: rectangles stay axis-aligned on screen.
    bool axisAligned() const { return b == 0.0f && c == 0.0f; }

    // Below this (pixels squared per unit squared) an element counts as having
    // no area: it draws nothing and takes no pointer.
    static constexpr float kMinDeterminant = 1e-12f;
};

}  // namespace pw
