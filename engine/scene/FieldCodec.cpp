/*
 * Converts single field values between JSON and typed memory, with the FieldKind deciding how an
 * untyped slot is cast. Read dispatches to a helper per type; each helper returns an empty string
 * on success or a message that callers pass up, adding the item index where an array is involved.
 * Write is the inverse and sends floats through FloatJson, so that saved numbers stay short.
 * Reference kinds are refused by Read and come out of Write as null, so callers sort them out
 * first with the Is... tests.
 */
#include "engine/scene/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/FloatText.h"
#include "engine/Math.h"

namespace eng {
namespace {

using nlohmann::json;

// Numbers are quoted by value, since the value is often the clue; other JSON is named by type
// only, as in "expected a string, got number 3" or "expected a number, got array".
std::string Expected(const char* what, const json& got) {
    return std::string("expected ") + what + ", got " + (got.is_number() ? "number " + got.dump() : got.type_name());
}

std::string ReadDouble(const json& j, double& out) {
    if (!j.is_number()) return Expected("a number", j);
    out = j.get<double>();
    return {};
}

std::string ReadFloat(const json& j, float& out) {
    double d = 0;
    if (auto e = ReadDouble(j, d); !e.empty()) return e;
    // Checked before the cast, because converting a double beyond the float range is undefined.
    // 1e39 is refused here, while 0.1 merely rounds to the nearest float.
    if (std::abs(d) > std::numeric_limits<float>::max()) return "number " + j.dump() + " is out of float range";
    out = static_cast<float>(d);
    return {};
}

// Takes the three ways the JSON library stores a number. The unsigned test has to come first:
// is_number_integer() is also true for unsigned values, and reading a huge one as int64 would turn
// it negative. For int32, 3000000000 is refused in the first branch, -5 passes through the second,
// and 3.0 passes through the third while 3.5 does not.
template <class Int>
std::string ReadInteger(const json& j, Int& out, const char* what) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return "number " + j.dump() + " is out of " + what + " range";
        out = static_cast<Int>(u);
        return {};
    }
    if (j.is_number_integer()) {
        const auto i = j.get<int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max())
            return "number " + j.dump() + " is out of " + what + " range";
        out = static_cast<Int>(i);
        return {};
    }
    if (j.is_number_float()) {
        // Tools that write every number as a double still mean whole numbers.
        const double d = j.get<double>();
        if (d != std::floor(d)) return std::string("expected ") + what + " (a whole number), got " + j.dump();
        if (d < static_cast<double>(std::numeric_limits<Int>::min()) || d > static_cast<double>(std::numeric_limits<Int>::max()))
            return "number " + j.dump() + " is out of " + what + " range";
        out = static_cast<Int>(d);
        return {};
    }
    return Expected(what, j);
}

// Fills consecutive floats from an array of exactly `count` items. Items are stored as they are
// read, so a bad item 2 leaves items 0 and 1 already overwritten.
std::string ReadFloats(const json& j, float* out, size_t count, const char* what) {
    if (!j.is_array() || j.size() != count) return Expected(what, j);
    for (size_t i = 0; i < count; ++i)
        if (auto e = ReadFloat(j[i], out[i]); !e.empty()) return std::string(what) + " item " + std::to_string(i) + ": " + e;
    return {};
}

std::string ReadHexColor(const std::string& text, Color& c) {
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    unsigned long bits = 0;
    char* end = nullptr;
    if (shapeOk) bits = std::strtoul(text.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so "#12345G" leaves `end`
    // short of the terminator and is refused.
    if (!shapeOk || !end || *end != '\0') return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"";
    // Six digits carry no alpha, so an opaque one is appended and both forms share the same
    // shifts: "#FF8000" becomes 0xFF8000FF, read as 1, 0.502, 0, 1.
    if (text.size() == 7) bits = (bits << 8) | 0xFFu;
    auto channel = [bits](int shift) { return static_cast<float>((bits >> shift) & 0xFFu) / 255.0f; };
    c = {channel(24), channel(16), channel(8), channel(0)};
    return {};
}

std::string ReadColor(const json& j, Color& c) {
    if (j.is_string()) return ReadHexColor(j.get<std::string>(), c);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return Expected("a colour [r, g, b(, a)] or \"#RRGGBB\"", j);
    // Alpha starts at 1 for three-item arrays. The items are collected here first, so `c` stays
    // untouched when one fails. Unlike hex channels they are not bound to 0..1.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i)
        if (auto e = ReadFloat(j[i], v[i]); !e.empty()) return "colour item " + std::to_string(i) + ": " + e;
    c = {v[0], v[1], v[2], v[3]};
    return {};
}

// Accepts a value name or a plain whole number. Numbers are not looked up in the table, so a value
// without a name, which Write stores as a number, can be read back.
std::string ReadEnum(const json& j, int32_t& out, const EnumNameTable* names) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (!names) return "expected a whole number, got string \"" + name + "\" (this field has no value names)";
        if (const int32_t* v = names->Value(name)) {
            out = *v;
            return {};
        }
        return "unknown value \"" + name + "\" (known: " + names->List() + ")";
    }
    return ReadInteger(j, out, "int32");
}

json Floats(const float* v, size_t n) {
    json a = json::array();
    for (size_t i = 0; i < n; ++i) a.push_back(FieldCodec::FloatJson(v[i]));
    return a;
}

}  // namespace

// Widening a float directly would expose its binary rounding: 0.1f as a double prints as
// 0.10000000149011612. Going through the float's shortest text and parsing that as a double gives
// 0.1 instead. If formatting fails, the plain widened value is used.
json FieldCodec::FloatJson(float value) {
    char text[32];
    auto [end, ec] = FloatText::ToChars(text, text + sizeof(text), value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

bool FieldCodec::IsObjectReference(FieldKind kind) {
    return kind == FieldKind::ObjectRef || kind == FieldKind::TransformRef || kind == FieldKind::ComponentRef;
}

bool FieldCodec::IsAssetReference(FieldKind kind) {
    switch (kind) {
        case FieldKind::MaterialRef:
        case FieldKind::PhysicMaterialRef:
        case FieldKind::TextureRef:
        case FieldKind::SpriteRef:
        case FieldKind::MeshRef:
        case FieldKind::AudioClipRef: return true;
        default: return false;
    }
}

// Defined as what the other two tests leave over, so a new reference kind must be added to one of
// them or it counts as a plain value.
bool FieldCodec::IsValue(FieldKind kind) { return !IsObjectReference(kind) && !IsAssetReference(kind); }

// `slot` must point to a variable of the type that `kind` stands for; the casts cannot check it.
// Vector, colour and rectangle kinds are handled as consecutive floats from the first member, so
// those types must keep their members in that order without gaps. Enums are stored as int32_t.
std::string FieldCodec::Read(FieldKind kind, const json& j, void* slot, const EnumNameTable* names) {
    switch (kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return Expected("true or false", j);
            *static_cast<bool*>(slot) = j.get<bool>();
            return {};
        case FieldKind::Int32: return ReadInteger(j, *static_cast<int32_t*>(slot), "int32");
        case FieldKind::Int64: return ReadInteger(j, *static_cast<int64_t*>(slot), "int64");
        case FieldKind::Float: return ReadFloat(j, *static_cast<float*>(slot));
        case FieldKind::Double: return ReadDouble(j, *static_cast<double*>(slot));
        case FieldKind::String:
            if (!j.is_string()) return Expected("a string", j);
            *static_cast<std::string*>(slot) = j.get<std::string>();
            return {};
        case FieldKind::Float2: return ReadFloats(j, &static_cast<Vec2*>(slot)->x, 2, "[x, y]");
        case FieldKind::Float3: return ReadFloats(j, &static_cast<Vec3*>(slot)->x, 3, "[x, y, z]");
        case FieldKind::Float4: return ReadFloats(j, &static_cast<Vec4*>(slot)->x, 4, "[x, y, z, w]");
        case FieldKind::Rgba: return ReadColor(j, *static_cast<Color*>(slot));
        case FieldKind::Rectangle: return ReadFloats(j, &static_cast<Rect*>(slot)->x, 4, "[x, y, width, height]");
        case FieldKind::Enum: return ReadEnum(j, *static_cast<int32_t*>(slot), names);
        default: return std::string("a ") + FieldKindName(kind) + " is not a plain value";
    }
}

json FieldCodec::Write(FieldKind kind, const void* slot, const EnumNameTable* names) {
    switch (kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(slot);
        case FieldKind::Int32: return *static_cast<const int32_t*>(slot);
        case FieldKind::Int64: return *static_cast<const int64_t*>(slot);
        case FieldKind::Float: return FloatJson(*static_cast<const float*>(slot));
        case FieldKind::Double: return *static_cast<const double*>(slot);
        case FieldKind::String: return *static_cast<const std::string*>(slot);
        case FieldKind::Float2: return Floats(&static_cast<const Vec2*>(slot)->x, 2);
        case FieldKind::Float3: return Floats(&static_cast<const Vec3*>(slot)->x, 3);
        case FieldKind::Float4: return Floats(&static_cast<const Vec4*>(slot)->x, 4);
        case FieldKind::Rgba: return Floats(&static_cast<const Color*>(slot)->r, 4);
        case FieldKind::Rectangle: return Floats(&static_cast<const Rect*>(slot)->x, 4);
        // A value without a table or without a name falls back to its number.
        case FieldKind::Enum: {
            const int32_t v = *static_cast<const int32_t*>(slot);
            if (names)
                if (const std::string* n = names->Name(v)) return *n;
            return v;
        }
        default: return nullptr;
    }
}

}  // namespace eng
