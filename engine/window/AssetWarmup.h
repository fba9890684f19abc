#pragma once
// Loads, right after a scene is built, every texture, mesh and sound its components
// refer to (templates included), so that nothing is decoded or uploaded while the
// game plays, and clips whose scene entry gave no length learn it from their file.
#include <functional>
#include <memory>

namespace eng {

class Scene;
class SceneRenderer;
class OpenAlBackend;
struct Texture;
struct Mesh;
struct AudioClip;

struct AssetVisitor {
    std::function<void(const std::shared_ptr<Texture>&)> texture;
    std::function<void(const std::shared_ptr<Mesh>&)> mesh;
    std::function<void(AudioClip&)> clip;
};

class AssetWarmup {
public:
    // Calls the visitor once for each asset the scene's objects reach; returns how
    // many assets were visited.
    static int Visit(Scene& scene, const AssetVisitor& visitor);
    // Empties the renderer's caches of the last scene and fills them, and the sound
    // output, with what this one uses; returns how many assets it loaded.
    static int Fill(Scene& scene, SceneRenderer& renderer, OpenAlBackend& audio);
};

}  // namespace eng
