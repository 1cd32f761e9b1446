/*
 * A plain value type for colours, usable in constant expressions through its constructors, presets
 * and FromBytes. Nothing clamps the channels, so products and out-of-range inputs pass through as
 * they are.
 */
#pragma once
// An RGBA colour, each channel 0..1 (sRGB values as artists pick them).

namespace pw {

struct Color {
    // The default is opaque white, which leaves the other colour unchanged when multiplied.
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    // From 0..255 channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by a float avoids integer division: 51 gives 0.2, not 0.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;

    // Clamped fraction.
    static Color Lerp(const Color& x, const Color& y, float t) {
        // Limits the fraction only; with t = 2 the result is y.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};

}  // namespace pw
