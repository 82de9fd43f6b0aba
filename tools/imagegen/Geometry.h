#pragma once
// Points, boxes and colours of the image generator. Image coordinates: x to
// the right, y downwards, in the canvas's own units (see Canvas).
#include <algorithm>
#include <cmath>

namespace imagegen {

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float k) {
    return {a.x * k, a.y * k};
}
inline V2 operator*(float k, V2 a) {
    return {a.x * k, a.y * k};
}
inline float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(V2 a) {
    return std::sqrt(dot(a, a));
}
/// The point at angle deg (0 = right, 90 = down on screen) and distance r from c.
inline V2 polar(V2 c, float r, float deg) {
    const float a = deg * kPi / 180.f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}
inline V2 rotate(V2 p, float deg) {
    const float a = deg * kPi / 180.f, c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

/// An axis-aligned box, x0/y0 the top-left corner; an inverted box is empty.
struct Box {
    float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    Box grown(float r) const { return {x0 - r, y0 - r, x1 + r, y1 + r}; }
    Box moved(V2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
};
inline Box boxUnion(Box a, Box b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
inline Box boxIntersect(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

/// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
/// From 0..255 channels.
inline Rgba rgb(int r, int g, int b, float a = 1.f) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
}
inline Rgba mix(Rgba p, Rgba q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}
/// Towards white (t > 0) keeping alpha.
inline Rgba lighten(Rgba c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
/// Towards black keeping alpha.
inline Rgba darken(Rgba c, float t) {
    return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
}
inline Rgba withAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

inline float clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

}  // namespace imagegen
