#pragma once
// The asset tables of one scene file: render and physic materials, generated
// meshes, textures, sprites and audio clips, each by name. Fields refer to them by
// that name; textures, sprites and audio clips may also be named by resource path
// ("Image/JPC"), which needs no table entry.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Reflect.h"

namespace eng {

class SceneAssets {
public:
    // Reads the "assets" section. Each problem is appended to `errors`, naming the
    // file, the table, the asset and the field.
    void Load(const nlohmann::json& section, const std::string& file, std::vector<std::string>& errors);

    // Points `slot` (a shared_ptr of the kind's asset type) at the asset that
    // `value` names; null clears it. Returns an empty string or the problem.
    // `where` names the field for warnings about missing resource files.
    std::string Resolve(FieldKind kind, const nlohmann::json& value, void* slot, const std::string& where);

    std::shared_ptr<Material> material(std::string_view name) const { return Find(materials_, name); }
    std::shared_ptr<PhysicMaterial> physicMaterial(std::string_view name) const { return Find(physicMaterials_, name); }
    std::shared_ptr<Mesh> mesh(std::string_view name) const { return Find(meshes_, name); }
    std::shared_ptr<Texture> texture(std::string_view name) const { return Find(textures_, name); }
    std::shared_ptr<Sprite> sprite(std::string_view name) const { return Find(sprites_, name); }
    std::shared_ptr<AudioClip> audioClip(std::string_view name) const { return Find(audioClips_, name); }

private:
    template <class T>
    using Table = std::map<std::string, std::shared_ptr<T>, std::less<>>;
    template <class T>
    static std::shared_ptr<T> Find(const Table<T>& table, std::string_view name) {
        auto it = table.find(name);
        return it == table.end() ? nullptr : it->second;
    }
    template <class T>
    static std::string Known(const Table<T>& table);

    std::shared_ptr<Texture> TextureByPath(const std::string& path, const std::string& where);
    std::shared_ptr<AudioClip> ClipByPath(const std::string& path, const std::string& where);
    std::string ResolveTexture(const nlohmann::json& value, std::shared_ptr<Texture>& out, const std::string& where);

    void LoadTextures(const nlohmann::json& table, const std::string& where, std::vector<std::string>& errors);
    void LoadAudioClips(const nlohmann::json& table, const std::string& where, std::vector<std::string>& errors);
    void LoadSprites(const nlohmann::json& table, const std::string& where, std::vector<std::string>& errors);
    void LoadPhysicMaterials(const nlohmann::json& table, const std::string& where, std::vector<std::string>& errors);
    void LoadMaterials(const nlohmann::json& table, const std::string& where, std::vector<std::string>& errors);
    void LoadMeshes(const nlohmann::json& table, const std::string& where, std::vector<std::string>& errors);

    Table<Material> materials_;
    Table<PhysicMaterial> physicMaterials_;
    Table<Mesh> meshes_;
    Table<Texture> textures_;  // by table name and by resource path
    Table<Sprite> sprites_;
    Table<AudioClip> audioClips_;
};

}  // namespace eng
