#pragma once
// Optional names for enumeration fields, so that a scene file may write
// "m_Type": "Gold" instead of 4. A field without a table takes integers only.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Reflect.h"

namespace eng {

struct EnumNameTable {
    std::vector<std::pair<std::string, int32_t>> entries;
    const int32_t* Value(std::string_view name) const;
    const std::string* Name(int32_t value) const;
    std::string List() const;  // "Average, Minimum, ..." for messages
};

class SceneEnums {
public:
    static void Register(const TypeInfo& type, std::string field, EnumNameTable names);
    // The table of `field` on `type` or on one of its base types; null when none.
    static const EnumNameTable* Find(const TypeInfo& type, std::string_view field);
};

}  // namespace eng
