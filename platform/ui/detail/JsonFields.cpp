/*
 * Reads typed values from one JSON object of a layout. A typed read looks its key up first: an
 * absent key gives an empty result silently, while a value of the wrong form adds a warning naming
 * the node and is then treated as absent. Numbers inside pairs and colour arrays pass the same
 * check as plain ones, so one limit holds for them too. The reader keeps references to the object
 * and the warning list, so both must outlive it.
 */
#include "platform/ui/detail/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pf::detail {
namespace {

// Layout numbers are design units, degrees or channels; anything beyond this is a typo.
constexpr double kLimit = 1e7;

// The range check comes before narrowing and also protects later rounding: 1e7 fits a 32-bit int,
// so integer() cannot overflow.
std::optional<float> asNumber(const rapidjson::Value& v) {
    if (!v.IsNumber()) return std::nullopt;
    const double d = v.GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > kLimit) return std::nullopt;
    return static_cast<float>(d);
}

// Clamps after rounding and before the cast, so 300 becomes 255 and -3 becomes 0 instead of
// wrapping round in a byte.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The pointer leads into the parsed document, so it is good only while that document lives and is
// not changed.
const rapidjson::Value* FieldReader::get(const char* key) const {
    auto it = obj_.FindMember(key);
    return it == obj_.MemberEnd() ? nullptr : &it->value;
}

void FieldReader::warn(const std::string& what) const {
    warnings_.push_back("node \"" + (where_.empty() ? std::string("(root)") : where_) + "\": " + what);
}

void FieldReader::wrongType(const char* key, const char* expected) const {
    warn(std::string("\"") + key + "\" should be " + expected + "; ignored");
}

std::optional<float> FieldReader::number(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) return std::nullopt;
    if (auto n = asNumber(*v)) return n;
    wrongType(key, "a number");
    return std::nullopt;
}

std::optional<int> FieldReader::integer(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) return std::nullopt;
    // A fraction is rounded, not refused: 2.4 reads as 2, and 2.5 as 3 because lround takes halves
    // away from zero.
    if (auto n = asNumber(*v)) return static_cast<int>(std::lround(*n));
    wrongType(key, "a whole number");
    return std::nullopt;
}

std::optional<bool> FieldReader::boolean(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) return std::nullopt;
    if (v->IsBool()) return v->GetBool();
    wrongType(key, "true or false");
    return std::nullopt;
}

std::optional<std::string> FieldReader::string(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) return std::nullopt;
    // The explicit length keeps a string with an embedded NUL whole.
    if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
    wrongType(key, "a string");
    return std::nullopt;
}

std::optional<Vec2> FieldReader::vec2(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) return std::nullopt;
    if (v->IsArray() && v->Size() == 2) {
        auto x = asNumber((*v)[0]), y = asNumber((*v)[1]);
        // An array with a bad element falls through to the shared warning below, as does an object
        // lacking x or y.
        if (x && y) return Vec2(*x, *y);
    } else if (v->IsObject()) {
        auto xi = v->FindMember("x"), yi = v->FindMember("y");
        if (xi != v->MemberEnd() && yi != v->MemberEnd()) {
            auto x = asNumber(xi->value), y = asNumber(yi->value);
            if (x && y) return Vec2(*x, *y);
        }
    }
    wrongType(key, "[x, y]");
    return std::nullopt;
}

std::optional<Size> FieldReader::size(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) return std::nullopt;
    std::optional<float> w, h;
    if (v->IsArray() && v->Size() == 2) {
        w = asNumber((*v)[0]);
        h = asNumber((*v)[1]);
    } else if (v->IsObject()) {
        auto wi = v->FindMember("width"), hi = v->FindMember("height");
        if (wi != v->MemberEnd()) w = asNumber(wi->value);
        if (hi != v->MemberEnd()) h = asNumber(hi->value);
    }
    // Both forms meet here, so a missing side, a non-number and a negative size share one warning.
    // Zero is accepted.
    if (w && h && *w >= 0.f && *h >= 0.f) return Size(*w, *h);
    wrongType(key, "[width, height], neither negative");
    return std::nullopt;
}

std::optional<Vec2> FieldReader::scale(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) return std::nullopt;
    if (auto s = asNumber(*v)) return Vec2(*s, *s);
    if (v->IsArray() && v->Size() == 2) {
        auto x = asNumber((*v)[0]), y = asNumber((*v)[1]);
        if (x && y) return Vec2(*x, *y);
    }
    wrongType(key, "a number or [sx, sy]");
    return std::nullopt;
}

bool FieldReader::optionalPair(const char* key, std::optional<float>& a, std::optional<float>& b) const {
    const rapidjson::Value* v = get(key);
    if (!v) return false;
    if (v->IsArray() && v->Size() == 2) {
        const rapidjson::Value& x = (*v)[0];
        const rapidjson::Value& y = (*v)[1];
        auto nx = asNumber(x), ny = asNumber(y);
        // The outputs are written only when both elements pass, so a refused pair leaves the
        // caller's values untouched. An accepted null empties its output: [null, 5] clears a and
        // sets b to 5.
        if ((nx || x.IsNull()) && (ny || y.IsNull())) {
            a = nx;
            b = ny;
            return true;
        }
    }
    wrongType(key, "[a, b] (numbers, or null to leave an axis alone)");
    return false;
}

std::optional<Color4B> FieldReader::color(const char* key, bool* hasAlpha) const {
    const rapidjson::Value* v = get(key);
    // Cleared before any return, so an absent or refused colour also reports no alpha.
    if (hasAlpha) *hasAlpha = false;
    if (!v) return std::nullopt;
    if (v->IsArray() && (v->Size() == 3 || v->Size() == 4)) {
        float c[4] = {255.f, 255.f, 255.f, 255.f};
        bool ok = true;
        for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
            auto n = asNumber((*v)[i]);
            if (!n)
                ok = false;
            else
                c[i] = *n;
        }
        if (ok) {
            if (hasAlpha) *hasAlpha = v->Size() == 4;
            return Color4B(channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3]));
        }
    } else if (v->IsString()) {
        const std::string s(v->GetString(), v->GetStringLength());
        if (s.size() == 7 || s.size() == 9) {
            // Digits start at 15, so a string without alpha keeps ff there and is opaque:
            // "#ff8000" gives 255, 128, 0, 255. The loop below stops at the first character that
            // is not a hex digit.
            int d[8] = {15, 15, 15, 15, 15, 15, 15, 15};
            bool ok = s[0] == '#';
            for (size_t i = 1; ok && i < s.size(); ++i) ok = (d[i - 1] = hexDigit(s[i])) >= 0;
            if (ok) {
                if (hasAlpha) *hasAlpha = s.size() == 9;
                auto byte = [&](int i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
                return Color4B(byte(0), byte(2), byte(4), byte(6));
            }
        }
    }
    wrongType(key, "[r, g, b], [r, g, b, a] or \"#rrggbb\"");
    return std::nullopt;
}

std::optional<std::string> FieldReader::word(const char* key,
                                             std::initializer_list<const char*> allowed) const {
    auto s = string(key);
    // string() has already warned about a value that is not a string, so nothing is added here.
    if (!s) return std::nullopt;
    for (const char* a : allowed) {
        // The comparison is exact, letter case included.
        if (*s == a) return s;
    }
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
    warn("\"" + std::string(key) + "\" is \"" + *s + "\", not one of " + list + "; ignored");
    return std::nullopt;
}

}  // namespace pf::detail
