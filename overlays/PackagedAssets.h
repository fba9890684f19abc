#pragma once
// Meshes and sprite sheets loaded from the packaged resources by path, once each.
// A missing resource is logged the first time it is asked for; the answer is then
// empty and callers go on without it.
//
// Files: a mesh "models/Number/num7" is the Wavefront file "models/Number/num7.obj";
// a sprite sheet "Image/Num0001" is the picture "Image/Num0001.png" with the sprite
// table "Image/Num0001.json": {"sprites": {"Num0": [x, y, width, height], ...}} in
// pixels from the picture's lower left.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Assets.h"

namespace game {

class PackagedAssets {
public:
    using SpriteSheet = std::map<std::string, std::shared_ptr<eng::Sprite>, std::less<>>;

    PackagedAssets() = delete;

    static std::shared_ptr<eng::Mesh> LoadMesh(std::string_view path);
    static const SpriteSheet& LoadSpriteSheet(std::string_view path);
    // Reads a Wavefront OBJ text (positions, texture coordinates, normals, faces);
    // false with the problem in `error` when it is not one.
    static bool ParseObj(std::string_view text, eng::Mesh& out, std::string& error);
    // Forgets everything loaded (tests that change the resource root).
    static void Clear();
};

}  // namespace game
