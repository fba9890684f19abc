/*
 * Collects vertices and triangles into a Mesh owned by the caller, which must outlive the builder.
 * Vertex returns an index, reusing the earlier one when all eight floats match; the triangle and
 * quad methods take those indices, so vertices come first.
 */
#include "engine/scene/MeshBuilder.h"

#include <cstring>

namespace eng {

// Compares bits, in line with KeyHash, which hashes bits. Vertex folds negative zero beforehand so
// that the two agree with ordinary equality.
bool MeshBuilder::Key::operator==(const Key& o) const { return std::memcmp(v, o.v, sizeof(v)) == 0; }

size_t MeshBuilder::KeyHash::operator()(const Key& k) const {
    size_t h = 1469598103934665603ull;
    for (float f : k.v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof(bits));
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

uint32_t MeshBuilder::Vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    // +0.0 and -0.0 compare equal but differ in bits; fold them so seams still share.
    auto clean = [](float f) { return f == 0.0f ? 0.0f : f; };
    const Key key{{clean(position.x), clean(position.y), clean(position.z), clean(normal.x), clean(normal.y),
                   clean(normal.z), clean(uv.x), clean(uv.y)}};
    if (auto it = lookup_.find(key); it != lookup_.end()) return it->second;
    // The three vertex arrays grow together, so one index serves them all.
    const auto index = static_cast<uint32_t>(mesh_.vertices.size());
    mesh_.vertices.push_back({key.v[0], key.v[1], key.v[2]});
    mesh_.normals.push_back({key.v[3], key.v[4], key.v[5]});
    mesh_.uvs.push_back({key.v[6], key.v[7]});
    lookup_.emplace(key, index);
    return index;
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.push_back(a);
    mesh_.indices.push_back(b);
    mesh_.indices.push_back(c);
}

void MeshBuilder::TriangleFacing(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
    const Vec3& pa = mesh_.vertices[a];
    const Vec3 n = glm::cross(mesh_.vertices[b] - pa, mesh_.vertices[c] - pa);
    // The cross product gives the face normal of a, b, c; if it points against `outward`, swapping
    // two corners turns it round.
    if (glm::dot(n, outward) < 0.0f) Triangle(a, c, b);
    else Triangle(a, b, c);
}

// Splits along the diagonal from a to c, winding each half on its own.
void MeshBuilder::QuadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& outward) {
    TriangleFacing(a, b, c, outward);
    TriangleFacing(a, c, d, outward);
}

void MeshBuilder::FlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
    QuadFacing(Vertex(a, normal, {0, 0}), Vertex(b, normal, {1, 0}), Vertex(c, normal, {1, 1}),
               Vertex(d, normal, {0, 1}), normal);
}

}  // namespace eng
