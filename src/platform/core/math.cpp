/*
 * Implements the vector and quaternion operations that are too long for the header. Rotations are
 * built from axis and angle or from a pair of directions, and combined by a product that applies
 * its right operand first. Two conversions go through a rotation matrix: LookRotation builds one
 * and turns it into a quaternion, eulerAngles reads angles out of one. Degenerate input, such as a
 * zero vector or zero quaternion, mostly falls back to zero or identity instead of dividing by
 * zero.
 */
#include "platform/core/math.hpp"

#include <algorithm>

namespace pw {

float mathf::Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -450 leaves -90, which becomes 270.
    if (r < 0.0f) r += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    // Lengths up to kEpsilon count as zero, so rounding noise is not blown up into a direction.
    return m > mathf::kEpsilon ? *this / m : Vector2{};
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > mathf::kEpsilon ? *this / m : Vector3{};
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 delta = target - current;
    const float d = delta.magnitude();
    // Returns the target itself when it is within reach, so repeated steps land on it exactly.
    // From 0 to 10 along x with a step of 3, the results are 3, 6, 9, 10. The zero test matters
    // for a negative step, which would otherwise divide by zero.
    if (d <= maxDistance || d == 0.0f) return target;
    return current + delta / d * maxDistance;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about up gives roughly (0, 0.707, 0, 0.707).
    const float half = degrees * mathf::kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Applied about z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
           AngleAxis(z, Vector3::forward());
}

namespace {

// Rotation matrix (row-major) of a unit quaternion.
struct Mat3 {
    // Indexed row, then column. Each column is where the rotation sends one axis: x, y, then z.
    float m[3][3];
};

Mat3 ToMatrix(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
             {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
             {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Inverse of ToMatrix. The diagonal yields one component, and the others come from sums or
// differences of mirrored entries divided by s, which is four times that component. The branch
// picks a component that is not small, so s stays around 2 or more. A half turn about y has
// diagonal (-1, 1, -1): the trace is -1, the third branch gives s = 4 and y = 1.
Quaternion FromMatrix(const Mat3& r) {
    const float trace = r.m[0][0] + r.m[1][1] + r.m[2][2];
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (r.m[2][1] - r.m[1][2]) / s;
        q.y = (r.m[0][2] - r.m[2][0]) / s;
        q.z = (r.m[1][0] - r.m[0][1]) / s;
    } else if (r.m[0][0] > r.m[1][1] && r.m[0][0] > r.m[2][2]) {
        const float s = std::sqrt(1.0f + r.m[0][0] - r.m[1][1] - r.m[2][2]) * 2.0f;
        q.w = (r.m[2][1] - r.m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (r.m[0][1] + r.m[1][0]) / s;
        q.z = (r.m[0][2] + r.m[2][0]) / s;
    } else if (r.m[1][1] > r.m[2][2]) {
        const float s = std::sqrt(1.0f + r.m[1][1] - r.m[0][0] - r.m[2][2]) * 2.0f;
        q.w = (r.m[0][2] - r.m[2][0]) / s;
        q.x = (r.m[0][1] + r.m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (r.m[1][2] + r.m[2][1]) / s;
    } else {
        const float s = std::sqrt(1.0f + r.m[2][2] - r.m[0][0] - r.m[1][1]) * 2.0f;
        q.w = (r.m[1][0] - r.m[0][1]) / s;
        q.x = (r.m[0][2] + r.m[2][0]) / s;
        q.y = (r.m[1][2] + r.m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return q.normalized();
}

}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = forward.normalized();
    if (z == Vector3{}) return identity();
    Vector3 x = Vector3::Cross(up, z);
    // Cross(up, z) vanishes when the two are parallel, and normalizing it would leave no usable
    // right axis.
    if (x.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right-hand axis will do; take the
        // rotation that carries +z onto the direction.
        x = Vector3::Cross(std::abs(z.x) < 0.9f ? Vector3::right() : Vector3::forward(), z);
        // The helper axis is chosen not to be parallel to z; crossing twice leaves its part
        // perpendicular to z. Looking along +y, x stays (1, 0, 0) and the local up becomes (0, 0,
        // -1).
        x = Vector3::Cross(z, x);
    }
    x = x.normalized();
    // Already of unit length, since z and x are perpendicular unit vectors.
    const Vector3 y = Vector3::Cross(z, x);
    const Mat3 r{{{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}}};
    return FromMatrix(r);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = mathf::Clamp01(t);
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        // q and -q are the same rotation, so negating b picks the shorter arc without changing the
        // end orientation.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    // For nearly equal rotations sinTheta approaches 0 and the division below loses precision;
    // plain linear weights are close enough, and the final normalization restores unit length.
    if (cosTheta > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(cosTheta);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
    // Dividing the conjugate by the squared length makes this a true inverse for quaternions that
    // are not of unit length too.
    const float n = Dot(q, q);
    if (n <= 0.0f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, so the result lies in 0 to 180. The cap keeps
    // rounding from pushing acos out of its domain, and differences under about 0.16 degrees read
    // as 0.
    const float d = std::min(std::abs(Dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * mathf::kRadToDeg;
}

Vector3 Quaternion::eulerAngles() const {
    // For R = Ry * Rx * Rz: m12 = -sin x, m02 / m22 = tan y, m10 / m11 = tan z.
    const Mat3 r = ToMatrix(normalized());
    // Rounding can carry the entry slightly past 1, where asin would return NaN.
    const float sx = mathf::Clamp(-r.m[1][2], -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::abs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(r.m[0][2], r.m[2][2]);
        ez = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        // Gimbal lock: x is ±90; fold the whole turn into y.
        ex = sx > 0 ? mathf::kPi / 2 : -mathf::kPi / 2;
        // With x at 90 only y minus z can be recovered, so Euler(90, 30, 10) reads back as about
        // (90, 20, 0), which is the same rotation.
        ey = std::atan2(-r.m[2][0], r.m[0][0]);
        ez = 0.0f;
    }
    return {mathf::Repeat360(ex * mathf::kRadToDeg), mathf::Repeat360(ey * mathf::kRadToDeg),
            mathf::Repeat360(ez * mathf::kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 0.0f) return identity();
    return {x / n, y / n, z / n, w / n};
}

// Hamilton product; the order matters, as a * b turns a vector by b first and then by a.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    const Vector3 u{x, y, z};
    // Two cross products replace building a matrix. The shortcut holds for unit quaternions, and
    // nothing here normalizes.
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

}  // namespace pw
