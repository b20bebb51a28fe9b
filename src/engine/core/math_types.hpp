/*
 * Provides the arithmetic that positions, directions, colours and areas are built on, as plain
 * values without shared state. Angles are given in degrees and turned into radians just before
 * sine and cosine. Most operations are constexpr; those that need a square root or trigonometry
 * run as ordinary functions. Nothing is clamped or checked for range, so callers see exactly what
 * the formulas give.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles.
#include <algorithm>
#include <cmath>

namespace nv {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, without a tolerance: results that differ by rounding are unequal, and a
    // vector holding NaN does not equal itself.
    constexpr bool operator==(const Vec2&) const = default;
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies counter-clockwise of this vector: (1, 0) cross (0, 1) is 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSq() const { return x * x + y * y; }
    /// The unit vector along this one, or zero when the length is 1e-5 or less.
    Vec2 normalized() const {
        const float l = length();
        // The threshold avoids dividing by zero. A NaN length fails the comparison too and gives
        // zero.
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    /// This vector turned counter-clockwise by `deg` degrees.
    Vec2 rotated(float deg) const {
        const float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
        return {x * c - y * s, x * s + y * c};
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Puts a 2D value at z 0, so passing a Vec2 as a position discards any depth the target had.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the game's maths
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// `t` is not clamped, so values outside 0 to 1 extrapolate: from 2 to 6 at 1.5 gives 8.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

/// Red, green, blue and alpha from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// A colour from a 0xRRGGBB literal.
    static constexpr Color hex(unsigned rgb, float alpha = 1.0f) {
        // 0xFF8000 gives red 255/255 = 1, green 128/255, about 0.502, and blue 0. Bits above the
        // lowest 24 are masked off.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Black with no alpha: a lerp towards it darkens the colour as well as fading it. Fading to
    // withAlpha(0) of the same colour keeps the hue.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
};
inline Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: the lower-left corner
    // All four edges count as inside, so two touching rectangles both contain a point on their
    // shared edge. A negative width or height contains nothing.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

}  // namespace nv
