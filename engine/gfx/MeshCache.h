#pragma once
// GPU copies of meshes (positions, normals, texture coordinates, triangles), made
// on first use. Each vertex array leaves attribute slots 3 and up to per-instance
// data, which the renderer points at its instance buffer for every draw.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"

namespace eng {

struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    Vec3 centre{0.0f};    // of the bounding box, mesh space
    float radius = 0.0f;  // bounding sphere round the centre
    float bottom = 0.0f;  // lowest y, mesh space
    bool sphere = false;  // every vertex on one sphere round the centre
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // None for a mesh without triangles.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    size_t size() const { return entries_.size(); }
    // Drawn as spheres found per pixel when many share it (the balls).
    static bool LooksLikeSphere(const Mesh& mesh);
    // Frees the GPU copies of meshes that no longer exist (after a scene change).
    void Purge();

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        GpuMesh gpu;
        bool empty = false;
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> scratch_;
};

}  // namespace eng
