#pragma once
// Scene-file text of plain field values: numbers, strings, vectors, colours and
// rectangles. References to objects and assets are resolved by the loader, which
// knows the file's objects and asset tables.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Reflect.h"
#include "engine/scene/SceneEnums.h"

namespace eng {

class FieldCodec {
public:
    // Writes `value` into `slot` (a variable of the kind's type). Returns an empty
    // string, or what is wrong ("expected float, got string").
    static std::string Read(FieldKind kind, const nlohmann::json& value, void* slot,
                            const EnumNameTable* names = nullptr);
    // The file text of a value kind; floats are written in their shortest form.
    static nlohmann::json Write(FieldKind kind, const void* slot, const EnumNameTable* names = nullptr);

    static bool IsValue(FieldKind kind);            // neither an object nor an asset reference
    static bool IsObjectReference(FieldKind kind);  // object, transform or component
    static bool IsAssetReference(FieldKind kind);
    // Shortest decimal text that reads back as the same float, as a JSON number.
    static nlohmann::json FloatJson(float value);
};

}  // namespace eng
