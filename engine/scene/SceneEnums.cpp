/*
 * Keeps one shared table of enumerator names per declaring type and field, and translates between
 * names and integers by linear search, a type's lookup falling back to its base types.
 */
#include "engine/scene/SceneEnums.h"

#include <map>

namespace eng {
namespace {
std::map<std::pair<const TypeInfo*, std::string>, EnumNameTable, std::less<>>& Tables() {
    static std::map<std::pair<const TypeInfo*, std::string>, EnumNameTable, std::less<>> tables;
    return tables;
}
}  // namespace

const int32_t* EnumNameTable::Value(std::string_view name) const {
    for (const auto& [n, v] : entries)
        if (n == name) return &v;
    return nullptr;
}

// When several names share one value, the entry listed first is returned.
const std::string* EnumNameTable::Name(int32_t value) const {
    for (const auto& [n, v] : entries)
        if (v == value) return &n;
    return nullptr;
}

std::string EnumNameTable::List() const {
    std::string out;
    for (const auto& [n, v] : entries) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void SceneEnums::Register(const TypeInfo& type, std::string field, EnumNameTable names) {
    // Registering the same type and field again replaces the earlier table.
    Tables()[{&type, std::move(field)}] = std::move(names);
}

const EnumNameTable* SceneEnums::Find(const TypeInfo& type, std::string_view field) {
    // The nearest type wins, so a derived type's table hides its base's.
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = Tables().find(std::pair<const TypeInfo*, std::string>(t, std::string(field)));
        if (it != Tables().end()) return &it->second;
    }
    return nullptr;
}

}  // namespace eng
