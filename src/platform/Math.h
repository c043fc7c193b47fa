#pragma once

#include <climits>
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

// RGBA, each channel 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend bool operator==(Color a, Color b) = default;
};

// std::llround to the bit (halves away from zero; 0 for what is not a number or too large),
// inline: every drawer takes a few on every frame, and the library's call costs more than the
// rest of what is done with them.
[[nodiscard]] inline std::int64_t RoundToWhole(float v) {
    const double d = v;  // v + 0.5 in float could round up to the next whole number
    if (!(d > -9e18 && d < 9e18)) {
        return 0;
    }
    return d < 0 ? -static_cast<std::int64_t>(-d + 0.5) : static_cast<std::int64_t>(d + 0.5);
}

[[nodiscard]] inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
[[nodiscard]] inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
[[nodiscard]] inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// a + b held at the ends of int instead of overflowing, so a counter near the top stays there.
[[nodiscard]] inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? INT_MAX : INT_MIN;
    }
    return sum;
}
// v truncated towards zero, held at the ends of int: a float holding INT_MAX is one above it.
[[nodiscard]] inline int TruncateToInt(float v) {
    if (!(v < 2147483648.0f)) {
        return v != v ? 0 : INT_MAX;
    }
    return v <= -2147483648.0f ? INT_MIN : static_cast<int>(v);
}
[[nodiscard]] inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
[[nodiscard]] inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
[[nodiscard]] inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace platform
