/*
 * Keeps a table from type names to their descriptions and gives field kinds printable names. The
 * table stores pointers, not copies, so a registered TypeInfo must stay alive as long as lookups
 * can return it.
 */
#include <algorithm>
#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/Reflect.h"

namespace eng {
namespace {
// Built on first use, so Add also works from static initialisers in other source files, whatever
// their order. std::less<> lets Find search by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

// Linear search in which the first match wins; null means no such field. The result points into
// fields.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int32: return "int32";
        case FieldKind::Int64: return "int64";
        case FieldKind::Float: return "float";
        case FieldKind::Double: return "double";
        case FieldKind::String: return "string";
        case FieldKind::Float2: return "vec2";
        case FieldKind::Float3: return "vec3";
        case FieldKind::Float4: return "vec4";
        case FieldKind::Rgba: return "color";
        case FieldKind::Rectangle: return "rect";
        case FieldKind::Enum: return "enum";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::TransformRef: return "transform reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::MaterialRef: return "material";
        case FieldKind::PhysicMaterialRef: return "physic material";
        case FieldKind::TextureRef: return "texture";
        case FieldKind::SpriteRef: return "sprite";
        case FieldKind::MeshRef: return "mesh";
        case FieldKind::AudioClipRef: return "audio clip";
    }
    return "?";
}

// A second type of the same name replaces the first.
void ComponentRegistry::Add(const TypeInfo& info) { Registry()[info.name] = &info; }

const TypeInfo* ComponentRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

// In name order, as the map is sorted, not in order of registration.
std::vector<const TypeInfo*> ComponentRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [name, info] : Registry()) all.push_back(info);
    return all;
}

}  // namespace eng
