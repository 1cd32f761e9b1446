#pragma once
// A 4 x 4 matrix of floats, stored column by column as OpenGL reads it:
// the element in row r, column c is m[c * 4 + r]. Points are columns, so
// `a * b` applies b first. The renderer builds model, view and projection
// matrices with it; the game itself works with Transform and Camera.

#include "platform/core/math.hpp"

namespace pw {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    // Scale, then rotate, then translate: an object's local-to-world matrix.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Scale(Vector3 scale);
    // The inverse of a rotation followed by a translation (a camera's pose).
    static Matrix4x4 InverseRigid(Vector3 position, Quaternion rotation);
    // OpenGL clip space from a right-handed eye space looking down -z, depth
    // -1 at `near` and +1 at `far`. The field of view is vertical, in degrees.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near,
                                  float far);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // The point transformed, divided by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // The point transformed by the upper 3 x 4 part (no projection).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // The direction transformed by the upper 3 x 3 part.
    Vector3 MultiplyVector(Vector3 v) const;
};

}  // namespace pw
