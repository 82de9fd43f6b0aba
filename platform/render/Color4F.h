#pragma once
// Colour with float channels in [0, 1], as the drawing node takes it.
#include <algorithm>
#include <cstdint>

#include "platform/core/Geometry.h"

namespace pf {

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr Color4F(const Color3B& c, float a_ = 1.f)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}

    /// Channels clamped to [0, 1] and rounded to bytes.
    Color4B toColor4B() const {
        auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
};

}  // namespace pf
