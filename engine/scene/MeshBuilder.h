#pragma once
// Fills a Mesh triangle by triangle. Vertices with equal position, normal and uv
// are shared, so seams that must be watertight only have to compute their
// positions the same way on both sides.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"

namespace eng {

class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

    uint32_t Vertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Winds the triangle so that its face normal points along `outward`.
    void TriangleFacing(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward);
    // A planar convex quad given in loop order (either winding), facing `outward`.
    void QuadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& outward);
    // A flat quad with one normal for all four corners and uvs on the unit square.
    void FlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal);
    // A convex piece for physics: its corner points.
    void ConvexPiece(std::vector<Vec3> points) { mesh_.convexPieces.push_back(std::move(points)); }

private:
    struct Key {
        float v[8];
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    Mesh& mesh_;
    std::unordered_map<Key, uint32_t, KeyHash> lookup_;
};

}  // namespace eng
