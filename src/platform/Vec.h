/*
 * Plain value types for positions, colours and boxes, with arithmetic that returns new values and
 * changes no operand. A Vec2 converts to a Vec3 with z 0 by itself, while the way back is an
 * explicit xy() that drops z. Equality is exact, component by component, so rounded results may
 * compare unequal.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace vm {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // Moves from `from` towards `to` by at most `maxStep`.
    static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
        Vec3 d = to - from;
        float len = d.Length();
        // Lands exactly on the target once it is within one step, so repeated calls do not
        // overshoot. The zero test guards the division below when maxStep is negative and the two
        // points are equal.
        if (len <= maxStep || len == 0) return to;
        // From (0, 0, 0) to (3, 4, 0) with maxStep 2, len is 5 and the result is (1.2, 1.6, 0).
        return from + d * (maxStep / len);
    }
    // t is not clamped: 0.5 gives the midpoint and 1.5 goes past b.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Green() { return {40, 200, 80, 255}; }
    static constexpr Color Blue() { return {50, 110, 230, 255}; }
    static constexpr Color Red() { return {220, 50, 50, 255}; }
    static constexpr Color Grey() { return {128, 128, 128, 255}; }
    static constexpr Color Yellow() { return {240, 210, 60, 255}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner
    // Edges count as inside, so a point on a border shared by two boxes is in both; a negative w
    // or h holds no point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

}  // namespace vm
