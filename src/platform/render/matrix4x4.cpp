/*
 * Builds transform and projection matrices and applies them to points and directions. Elements 12
 * to 14 of m hold the translation. Builders that do not write every element rely on a new
 * Matrix4x4 starting as the identity.
 */
#include "platform/render/matrix4x4.hpp"

#include <cmath>

namespace pw {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The columns are the rotated, scaled local axes, then the position.
    const Vector3 x = rotation * Vector3{scale.x, 0, 0};
    const Vector3 y = rotation * Vector3{0, scale.y, 0};
    const Vector3 z = rotation * Vector3{0, 0, scale.z};
    Matrix4x4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z, r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 r;
    r.m[0] = scale.x;
    r.m[5] = scale.y;
    r.m[10] = scale.z;
    return r;
}

// Holds only for a pose without scale. A camera at (0, 0, 5) with no rotation gives a translation
// of (0, 0, -5), so the camera's own position maps to the origin.
Matrix4x4 Matrix4x4::InverseRigid(Vector3 position, Quaternion rotation) {
    // The transpose of the rotation, then minus the rotated-back position.
    const Quaternion inverse = Quaternion::Inverse(rotation);
    const Matrix4x4 turn = TRS({}, inverse, Vector3::one());
    Matrix4x4 r = turn;
    const Vector3 t = inverse * -position;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
    return r;
}

// The -1 in m[11] makes w equal to -z, the divisor that shrinks distant things. With near 1 and
// far 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far) {
    const float f = 1.0f / std::tan(fovYDegrees * mathf::kDegToRad * 0.5f);
    Matrix4x4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (far + near) / (near - far);
    r.m[11] = -1.0f;
    r.m[14] = 2.0f * far * near / (near - far);
    // Clears the identity's 1, which would otherwise be added to w.
    r.m[15] = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float near,
                                  float far) {
    // Each axis is scaled to a span of 2 and shifted to centre on 0. Left 0 and right 10 give 0.2
    // and -1, so x = 10 lands on 1.
    Matrix4x4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (far - near);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(far + near) / (far - near);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, c);
            r.at(row, c) = sum;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector3 q = MultiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // With w at zero there is no finite point, so the undivided sum is returned.
    return w != 0.0f ? q / w : q;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

}  // namespace pw
