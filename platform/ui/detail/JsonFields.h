#pragma once
// Typed reads of layout fields. A field that is absent reads as "not there";
// one of the wrong type is reported as a warning and read as "not there" too,
// so the caller keeps its default.
#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace pf::detail {

class FieldReader {
public:
    /// where names the node in messages ("Top/BtnPause").
    FieldReader(const rapidjson::Value& object, std::string where, std::vector<std::string>& warnings)
        : obj_(object), where_(std::move(where)), warnings_(warnings) {}

    bool has(const char* key) const { return obj_.HasMember(key); }
    const rapidjson::Value* get(const char* key) const;

    std::optional<float> number(const char* key) const;
    std::optional<int> integer(const char* key) const;
    std::optional<bool> boolean(const char* key) const;
    std::optional<std::string> string(const char* key) const;
    /// [x, y] or {"x": .., "y": ..}.
    std::optional<Vec2> vec2(const char* key) const;
    /// [w, h] or {"width": .., "height": ..}; negative sizes are refused.
    std::optional<Size> size(const char* key) const;
    /// A number (both axes) or [sx, sy].
    std::optional<Vec2> scale(const char* key) const;
    /// [a, b] where either may be null (that axis is left alone).
    bool optionalPair(const char* key, std::optional<float>& a, std::optional<float>& b) const;
    /// [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa"; hasAlpha tells whether a was given.
    std::optional<Color4B> color(const char* key, bool* hasAlpha = nullptr) const;
    /// One of the given words; anything else is a warning.
    std::optional<std::string> word(const char* key, std::initializer_list<const char*> allowed) const;

    /// Adds a warning about this node.
    void warn(const std::string& what) const;
    const std::string& where() const { return where_; }

private:
    void wrongType(const char* key, const char* expected) const;

    const rapidjson::Value& obj_;
    std::string where_;
    std::vector<std::string>& warnings_;
};

}  // namespace pf::detail
