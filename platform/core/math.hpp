/*
 * Small vector and colour values with the float arithmetic on them. The types are plain data
 * without invariants of their own: a channel or a blend factor is limited only where one of the
 * Clamp functions is called. Angles come in as degrees and are turned into radians just before the
 * trigonometry.
 */
#pragma once

#include <cmath>
#include <optional>

namespace rb {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

// `value` cut to a whole number, when that fits an int; nothing for a value that does not (NaN, an
// infinity, 3e38), whose conversion would be undefined.
inline std::optional<int> IntIfFits(float value) {
    // -2^31 and 2^31 are exact floats.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return std::nullopt;
    // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(value);
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr Vec2 operator*(float k, Vec2 a) { return {a.x * k, a.y * k}; }
    friend constexpr Vec2 operator/(Vec2 a, float k) { return {a.x / k, a.y / k}; }
    constexpr Vec2& operator+=(Vec2 b) {
        x += b.x;
        y += b.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 b) {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    // Compares each component exactly, without a tolerance, so two calculations of the same point
    // may differ in the last bit; a NaN component makes a vector unequal even to itself.
    friend constexpr bool operator==(Vec2, Vec2) = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Rotates counter-clockwise by the given angle in degrees.
    Vec2 Rotated(float degrees) const {
        const float c = std::cos(degrees * kDegToRad);
        const float s = std::sin(degrees * kDegToRad);
        // With y pointing up, (1, 0) turned by 90 degrees comes out as about (0, 1).
        return {c * x - s * y, s * x + c * y};
    }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec2 XY() const { return {x, y}; }
    friend constexpr bool operator==(Vec3, Vec3) = default;
};

// Colour channels are floats in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend constexpr bool operator==(Color, Color) = default;
};

// t is not limited to 0..1: Lerp(2, 6, 0.25) is 3, and Lerp(2, 6, 1.5) runs past the end to 8.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Needs lo <= hi. A NaN fails both comparisons and is returned as it is.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
constexpr Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace rb
