/*
 * Fills by-name tables of shared assets from a scene's "assets" section, then turns the names
 * found in scene fields into pointers to those assets. Load has to run before Resolve, and it
 * works through the tables in a fixed order because some entries refer to others. Problems are
 * collected as text while loading goes on, whereas a missing resource file only logs a warning.
 * References look in the tables first; for textures, clips and sprites an unlisted name containing
 * '/' creates the asset and stores it, so later references share the same object.
 */
#include "engine/scene/SceneAssets.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/MeshRecipes.h"

namespace eng {
namespace {

using nlohmann::json;

// Describes one JSON key of an asset type. The address comes back untyped, so `kind` has to match
// the member's real type; nothing here lets the compiler check it.
template <class T>
struct AssetField {
    const char* key;
    FieldKind kind;
    void* (*address)(T&);
    // Set for the Enum fields; the other kinds leave it null.
    const EnumNameTable* names = nullptr;
};

// The field tables keep a pointer to this table, which is why it is a static with a lasting
// address. The numbers have to agree with the values of the combine fields' type.
const EnumNameTable& CombineNames() {
    static const EnumNameTable names{{{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}}};
    return names;
}

const std::vector<AssetField<PhysicMaterial>>& PhysicMaterialFields() {
    static const std::vector<AssetField<PhysicMaterial>> fields = {
        {"dynamicFriction", FieldKind::Float, +[](PhysicMaterial& m) -> void* { return &m.dynamicFriction; }},
        {"staticFriction", FieldKind::Float, +[](PhysicMaterial& m) -> void* { return &m.staticFriction; }},
        {"bounciness", FieldKind::Float, +[](PhysicMaterial& m) -> void* { return &m.bounciness; }},
        {"rollingFriction", FieldKind::Float, +[](PhysicMaterial& m) -> void* { return &m.rollingFriction; }},
        {"frictionCombine", FieldKind::Enum, +[](PhysicMaterial& m) -> void* { return &m.frictionCombine; },
         &CombineNames()},
        {"bounceCombine", FieldKind::Enum, +[](PhysicMaterial& m) -> void* { return &m.bounceCombine; },
         &CombineNames()},
    };
    return fields;
}

// "mainTexture" and "floats" are absent because a plain address cannot serve them: one needs the
// texture table, the other holds freely named properties. LoadMaterials handles both.
const std::vector<AssetField<Material>>& MaterialFields() {
    static const std::vector<AssetField<Material>> fields = {
        {"color", FieldKind::Rgba, +[](Material& m) -> void* { return &m.color; }},
        {"emission", FieldKind::Bool, +[](Material& m) -> void* { return &m.emission; }},
        {"emissionColor", FieldKind::Rgba, +[](Material& m) -> void* { return &m.emissionColor; }},
        {"transparent", FieldKind::Bool, +[](Material& m) -> void* { return &m.transparent; }},
    };
    return fields;
}

// "path" is written to the texture's `name`, the string that is later passed to Resources::Find.
const std::vector<AssetField<Texture>>& TextureFields() {
    static const std::vector<AssetField<Texture>> fields = {
        {"path", FieldKind::String, +[](Texture& t) -> void* { return &t.name; }},
        {"width", FieldKind::Int32, +[](Texture& t) -> void* { return &t.width; }},
        {"height", FieldKind::Int32, +[](Texture& t) -> void* { return &t.height; }},
    };
    return fields;
}

const std::vector<AssetField<AudioClip>>& AudioClipFields() {
    static const std::vector<AssetField<AudioClip>> fields = {
        {"path", FieldKind::String, +[](AudioClip& c) -> void* { return &c.name; }},
        {"lengthSeconds", FieldKind::Float, +[](AudioClip& c) -> void* { return &c.lengthSeconds; }},
    };
    return fields;
}

// `extra` is appended as it stands, so it has to be a ready-made list such as "mainTexture,
// floats"; an empty string adds nothing.
template <class T>
std::string KnownKeys(const std::vector<AssetField<T>>& fields, const char* extra) {
    std::string known;
    for (const auto& f : fields) known += (known.empty() ? "" : ", ") + std::string(f.key);
    if (*extra) known += std::string(", ") + extra;
    return known;
}

// Reads the plain fields of one table entry; `special` handles the keys the table
// does not list (it returns false for a key it does not know either).
template <class T, class Special>
void ReadEntry(const json& entry, T& asset, const std::vector<AssetField<T>>& fields, const std::string& where,
               std::vector<std::string>& errors, const char* extraKeys, Special special) {
    // The asset keeps its defaults here, and the callers still store it, so a later reference to
    // its name does not raise a second error.
    if (!entry.is_object()) {
        errors.push_back(where + ": expected an object, got " + entry.type_name());
        return;
    }
    for (const auto& [key, value] : entry.items()) {
        const AssetField<T>* field = nullptr;
        for (const auto& f : fields)
            if (key == f.key) field = &f;
        if (!field) {
            // True from `special` means the key was recognised, even if its value was bad and
            // already reported. Returning false in that case would add a misleading "unknown
            // field" message.
            if (!special(key, value))
                errors.push_back(where + ", field '" + key + "': unknown field (known: " + KnownKeys(fields, extraKeys) + ")");
            continue;
        }
        // A bad value does not end the loop, so one load reports the problems of the remaining
        // fields too.
        if (auto e = FieldCodec::Read(field->kind, value, field->address(asset), field->names); !e.empty())
            errors.push_back(where + ", field '" + key + "': " + e);
    }
}

}  // namespace

// The tables are ordered maps, so the names are listed in sorted order whatever the order in the
// file.
template <class T>
std::string SceneAssets::Known(const Table<T>& table) {
    std::string known;
    for (const auto& [name, asset] : table) known += (known.empty() ? "" : ", ") + name;
    return known.empty() ? "none defined" : "known: " + known;
}

// Adds to the tables without clearing them. A repeated name replaces the entry, while pointers
// handed out earlier keep the old asset alive. A null section counts as having no assets.
void SceneAssets::Load(const json& section, const std::string& file, std::vector<std::string>& errors) {
    if (section.is_null()) return;
    if (!section.is_object()) {
        errors.push_back(file + ": assets: expected an object, got " + std::string(section.type_name()));
        return;
    }
    struct Loader {
        const char* key;
        void (SceneAssets::*load)(const json&, const std::string&, std::vector<std::string>&);
    };
    // Textures come first: sprites and materials refer to them.
    static const Loader kLoaders[] = {
        {"textures", &SceneAssets::LoadTextures},          {"audioClips", &SceneAssets::LoadAudioClips},
        {"sprites", &SceneAssets::LoadSprites},            {"physicMaterials", &SceneAssets::LoadPhysicMaterials},
        {"materials", &SceneAssets::LoadMaterials},        {"meshes", &SceneAssets::LoadMeshes},
    };
    // A separate pass is needed because the loading loop asks for known keys and would pass over a
    // misspelt table in silence. The list in the message is written by hand and has to follow
    // kLoaders.
    for (const auto& [key, value] : section.items()) {
        bool known = false;
        for (const Loader& l : kLoaders) known = known || key == l.key;
        if (!known)
            errors.push_back(file + ": assets: unknown table '" + key +
                             "' (known: textures, audioClips, sprites, physicMaterials, materials, meshes)");
    }
    // Goes by kLoaders rather than by the section, whose keys iterate in sorted order: "materials"
    // would come before "textures" and its texture names would not be found yet.
    for (const Loader& l : kLoaders) {
        // Guards the subscript below: on a const json object, operator[] with an absent key is
        // undefined behaviour.
        if (!section.contains(l.key)) continue;
        const json& table = section[l.key];
        if (!table.is_object()) {
            errors.push_back(file + ": assets." + l.key + ": expected an object of named entries, got " + table.type_name());
            continue;
        }
        (this->*l.load)(table, file, errors);
    }
}

// An entry may be a bare string, short for an object with just "path": "Dial": "Image/Dial" equals
// "Dial": {"path": "Image/Dial"}.
void SceneAssets::LoadTextures(const json& table, const std::string& file, std::vector<std::string>& errors) {
    for (const auto& [name, entry] : table.items()) {
        const std::string where = file + ": texture '" + name + "'";
        auto texture = std::make_shared<Texture>();
        if (entry.is_string()) texture->name = entry.get<std::string>();
        else ReadEntry(entry, *texture, TextureFields(), where, errors, "", [](const std::string&, const json&) { return false; });
        // An entry with a size and no path is a render target that a camera draws
        // into at run time: there is no packaged file to look for.
        const bool renderTarget = entry.is_object() && !entry.contains("path") && texture->width > 0 && texture->height > 0;
        // Without a path, the entry's own name serves as the resource name.
        if (texture->name.empty()) texture->name = name;
        // {"width": 256, "height": 256} skips this lookup as a render target; adding a "path" to
        // it brings the lookup back. A missing file gives a warning and the entry is still stored.
        if (!renderTarget && Resources::Find(texture->name).empty())
            Log::Warning(where + ": resource '" + texture->name + "' not found; the texture stays blank");
        // The key is the table name, not the path. With "Dial" defined for "Image/Dial", a
        // reference to "Dial" finds this object, while one to "Image/Dial" gets a separate texture
        // from TextureByPath.
        textures_[name] = texture;
    }
}

// Follows the same steps as LoadTextures, including the bare string form, but without a render
// target case: each clip's resource is looked up.
void SceneAssets::LoadAudioClips(const json& table, const std::string& file, std::vector<std::string>& errors) {
    for (const auto& [name, entry] : table.items()) {
        const std::string where = file + ": audio clip '" + name + "'";
        auto clip = std::make_shared<AudioClip>();
        if (entry.is_string()) clip->name = entry.get<std::string>();
        else ReadEntry(entry, *clip, AudioClipFields(), where, errors, "", [](const std::string&, const json&) { return false; });
        if (clip->name.empty()) clip->name = name;
        if (Resources::Find(clip->name).empty())
            Log::Warning(where + ": resource '" + clip->name + "' not found; the clip stays silent");
        audioClips_[name] = clip;
    }
}

void SceneAssets::LoadSprites(const json& table, const std::string& file, std::vector<std::string>& errors) {
    for (const auto& [name, entry] : table.items()) {
        const std::string where = file + ": sprite '" + name + "'";
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        // Sprites have no bare string form. A non-object entry is dropped, so a later reference to
        // it by a plain name is reported as unknown.
        if (!entry.is_object()) {
            errors.push_back(where + ": expected an object {\"texture\": ..., \"rect\": [x, y, w, h]}, got " +
                             std::string(entry.type_name()));
            continue;
        }
        // A bad field is reported and the sprite is still stored. Without "rect" it keeps the
        // default rectangle; taking the texture's size happens only for sprites that Resolve
        // creates from a path.
        for (const auto& [key, value] : entry.items()) {
            std::string e;
            if (key == "texture") e = ResolveTexture(value, sprite->texture, where);
            else if (key == "rect") e = FieldCodec::Read(FieldKind::Rectangle, value, &sprite->rect);
            else e = "unknown field (known: texture, rect)";
            if (!e.empty()) errors.push_back(where + ", field '" + key + "': " + e);
        }
        sprites_[name] = sprite;
    }
}

void SceneAssets::LoadPhysicMaterials(const json& table, const std::string& file, std::vector<std::string>& errors) {
    for (const auto& [name, entry] : table.items()) {
        auto material = std::make_shared<PhysicMaterial>();
        material->name = name;
        ReadEntry(entry, *material, PhysicMaterialFields(), file + ": physic material '" + name + "'", errors, "",
                  [](const std::string&, const json&) { return false; });
        physicMaterials_[name] = material;
    }
}

void SceneAssets::LoadMaterials(const json& table, const std::string& file, std::vector<std::string>& errors) {
    for (const auto& [name, entry] : table.items()) {
        const std::string where = file + ": material '" + name + "'";
        auto material = std::make_shared<Material>();
        material->name = name;
        // The callback captures by reference, which is fine because ReadEntry calls it during this
        // statement and does not keep it.
        ReadEntry(entry, *material, MaterialFields(), where, errors, "mainTexture, floats",
                  [&](const std::string& key, const json& value) {
                      // Goes through ResolveTexture, so the value may be a texture's table name, a
                      // resource path or null.
                      if (key == "mainTexture") {
                          if (auto e = ResolveTexture(value, material->mainTexture, where); !e.empty())
                              errors.push_back(where + ", field 'mainTexture': " + e);
                          return true;
                      }
                      if (key != "floats") return false;
                      if (!value.is_object()) {
                          errors.push_back(where + ", field 'floats': expected an object of named numbers");
                          return true;
                      }
                      // Property names are not checked against a list: {"gloss": 0.5} sets a float
                      // named "gloss". A value that fails to read is reported and skipped, and the
                      // others are still set.
                      for (const auto& [property, number] : value.items()) {
                          float f = 0.0f;
                          if (auto e = FieldCodec::Read(FieldKind::Float, number, &f); !e.empty())
                              errors.push_back(where + ", field 'floats." + property + "': " + e);
                          else material->SetFloat(property, f);
                      }
                      return true;
                  });
        materials_[name] = material;
    }
}

void SceneAssets::LoadMeshes(const json& table, const std::string& file, std::vector<std::string>& errors) {
    for (const auto& [name, recipe] : table.items()) {
        auto mesh = std::make_shared<Mesh>();
        // A failed recipe leaves no entry, so fields that name this mesh later get an "unknown"
        // error as well.
        if (auto e = MeshRecipes::Build(recipe, *mesh); !e.empty()) {
            errors.push_back(file + ": mesh '" + name + "': " + e);
            continue;
        }
        // Set after Build, which assigns a whole new mesh to its output and would overwrite a name
        // given earlier.
        mesh->name = name;
        meshes_[name] = mesh;
    }
}

// Creates the texture on first use and stores it under its path, so a second reference returns the
// same object and does not repeat the warning. The result is not null even when the resource is
// missing.
std::shared_ptr<Texture> SceneAssets::TextureByPath(const std::string& path, const std::string& where) {
    if (auto found = Find(textures_, path)) return found;
    auto texture = std::make_shared<Texture>();
    texture->name = path;
    if (Resources::Find(path).empty()) Log::Warning(where + ": resource '" + path + "' not found; the texture stays blank");
    textures_[path] = texture;
    return texture;
}

std::shared_ptr<AudioClip> SceneAssets::ClipByPath(const std::string& path, const std::string& where) {
    if (auto found = Find(audioClips_, path)) return found;
    auto clip = std::make_shared<AudioClip>();
    clip->name = path;
    if (Resources::Find(path).empty()) Log::Warning(where + ": resource '" + path + "' not found; the clip stays silent");
    audioClips_[path] = clip;
    return clip;
}

// Table names win over paths: "Image/JPC" is first sought as an entry and then created on demand,
// while "JPC" has to be defined. A value of the wrong type leaves `out` alone; an unknown name
// leaves it null.
std::string SceneAssets::ResolveTexture(const json& value, std::shared_ptr<Texture>& out, const std::string& where) {
    if (value.is_null()) {
        out = nullptr;
        return {};
    }
    if (!value.is_string()) return "expected a texture name or resource path, got " + std::string(value.type_name());
    const std::string name = value.get<std::string>();
    out = Find(textures_, name);
    if (!out && name.find('/') != std::string::npos) out = TextureByPath(name, where);
    if (!out) return "unknown texture '" + name + "' (" + Known(textures_) + "; a resource path contains '/')";
    return {};
}

// `kind` selects both the table and the pointer type that `slot` is cast to, so the slot has to be
// a shared_ptr of exactly that asset type; a mismatch is undefined behaviour.
std::string SceneAssets::Resolve(FieldKind kind, const json& value, void* slot, const std::string& where) {
    if (!value.is_null() && !value.is_string())
        return std::string("expected the name of a ") + FieldKindName(kind) + " or null, got " + value.type_name();
    // Null becomes an empty name, which is not looked up because `assign` returns before its
    // search.
    const std::string name = value.is_null() ? std::string() : value.get<std::string>();
    const bool isPath = name.find('/') != std::string::npos;
    // Generic over the table so that the six kinds share one sequence: clear on null, search by
    // name, try `pathLoader`, then report. The pointer type is taken from the table's mapped type.
    auto assign = [&](auto& table, auto pathLoader) -> std::string {
        using Ptr = typename std::remove_reference_t<decltype(table)>::mapped_type;
        Ptr& target = *static_cast<Ptr*>(slot);
        if (value.is_null()) {
            target = nullptr;
            return {};
        }
        // Overwrites the slot even when the search fails, so an unknown name leaves it null rather
        // than at its earlier asset.
        target = Find(table, name);
        if (!target) target = pathLoader();
        if (!target)
            return std::string("unknown ") + FieldKindName(kind) + " '" + name + "' (" + Known(table) + ")";
        return {};
    };
    switch (kind) {
        // Materials, physic materials and meshes cannot be created from a path, so their loaders
        // return null and a name with '/' works only if the table defines it.
        case FieldKind::MaterialRef: return assign(materials_, [] { return std::shared_ptr<Material>(); });
        case FieldKind::PhysicMaterialRef: return assign(physicMaterials_, [] { return std::shared_ptr<PhysicMaterial>(); });
        case FieldKind::MeshRef: return assign(meshes_, [] { return std::shared_ptr<Mesh>(); });
        case FieldKind::TextureRef:
            return assign(textures_, [&] { return isPath ? TextureByPath(name, where) : std::shared_ptr<Texture>(); });
        case FieldKind::AudioClipRef:
            return assign(audioClips_, [&] { return isPath ? ClipByPath(name, where) : std::shared_ptr<AudioClip>(); });
        case FieldKind::SpriteRef:
            return assign(sprites_, [&]() -> std::shared_ptr<Sprite> {
                if (!isPath) return nullptr;
                // A sprite named by path covers its whole texture.
                auto sprite = std::make_shared<Sprite>();
                sprite->name = name;
                sprite->texture = TextureByPath(name, where);
                // Uses the size the texture holds at this moment. If the textures table defines
                // "Image/Panel" as 64 by 32, the rectangle becomes {0, 0, 64, 32}; a texture just
                // created from its path still has its default size.
                sprite->rect = {0, 0, static_cast<float>(sprite->texture->width), static_cast<float>(sprite->texture->height)};
                // Stored under the path, so the next field naming it finds this sprite in the
                // table instead of building another.
                sprites_[name] = sprite;
                return sprite;
            });
        default: return std::string("a ") + FieldKindName(kind) + " is not an asset";
    }
}

}  // namespace eng
