/*
 * Uploads a mesh to GL buffers the first time it is asked for and keeps the result under the
 * mesh's address. Entries hold their mesh weakly, so the cache does not keep it alive: Purge frees
 * the buffers of meshes that are gone, and Get replaces a stale entry when a new mesh turns up at
 * an old address. Changes made to a mesh after its upload are not picked up while it lives.
 * Creating and deleting the buffers needs the GL context to be current.
 */
#include "engine/gfx/MeshCache.h"

#include <algorithm>

#include "engine/gfx/GlApi.h"

namespace eng {

MeshCache::~MeshCache() {
    if (!gl::DeleteBuffers) return;
    for (auto& [key, entry] : entries_) Release(entry.gpu);
}

void MeshCache::Release(GpuMesh& gpu) {
    if (gpu.vertexArray) gl::DeleteVertexArrays(1, &gpu.vertexArray);
    if (gpu.vertexBuffer) gl::DeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) gl::DeleteBuffers(1, &gpu.indexBuffer);
    // Zeroed handles make a second Release do nothing.
    gpu = {};
}

bool MeshCache::LooksLikeSphere(const Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    if (n < 40 || mesh.normals.size() != n) return false;
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : mesh.vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Vec3 centre = (lo + hi) * 0.5f;
    // Every vertex at one distance from the centre with its normal pointing straight
    // out: a cube's corners are equidistant too, but its normals are not radial.
    float nearest = 1e30f, farthest = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 out = mesh.vertices[i] - centre;
        const float d = glm::length(out);
        // 0.95 allows about 18 degrees between normal and radius. At a cube's corner a face normal
        // gives 1/√3, about 0.58, and fails.
        if (d <= 0.0f || glm::dot(mesh.normals[i], out / d) < 0.95f) return false;
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    // The distances may differ by 2 percent: 0.99 against 1 passes, 0.97 does not.
    return nearest > farthest * 0.98f;
}

void MeshCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    if (added || entry.owner.expired()) {
        Release(entry.gpu);
        entry.owner = mesh;
        // Remembered, so that a mesh with nothing to draw returns null without a new attempt.
        entry.empty = mesh->indices.empty() || mesh->vertices.empty();
        if (!entry.empty) Upload(*mesh, entry.gpu);
    }
    return entry.empty ? nullptr : &entry.gpu;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const size_t n = mesh.vertices.size();
    // Normals the mesh lacks are the average of the faces round each vertex.
    std::vector<Vec3> normals = mesh.normals;
    if (normals.size() != n) {
        normals.assign(n, Vec3(0.0f));
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger faces weigh more in the average.
            const Vec3 f = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            normals[a] += f, normals[b] += f, normals[c] += f;
        }
        // A vertex that no usable triangle touches gets an upward normal, as a zero vector cannot
        // be normalised.
        for (Vec3& v : normals) v = glm::length(v) > 0.0f ? glm::normalize(v) : Vec3(0, 1, 0);
    }
    // Eight floats a vertex, with position at 0, normal at 3 and texture coordinate at 6; the
    // attribute pointers below repeat these offsets in bytes.
    scratch_.resize(n * 8);
    Vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.vertices[i];
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        float* v = &scratch_[i * 8];
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = normals[i].x, v[4] = normals[i].y, v[5] = normals[i].z;
        v[6] = uv.x, v[7] = uv.y;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    gpu.centre = (lo + hi) * 0.5f;
    gpu.bottom = lo.y;
    // Measured from the box's centre, so the sphere holds every vertex but need not be the
    // smallest that does.
    for (const Vec3& p : mesh.vertices) gpu.radius = std::max(gpu.radius, glm::length(p - gpu.centre));
    gpu.sphere = LooksLikeSphere(mesh);

    gl::GenVertexArrays(1, &gpu.vertexArray);
    gl::BindVertexArray(gpu.vertexArray);
    gl::GenBuffers(1, &gpu.vertexBuffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Indices out of range would read past the buffer on some drivers: drop such triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n)
            indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    gl::GenBuffers(1, &gpu.indexBuffer);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(indices.size());
    // The enabled slots and the index buffer binding are stored in the vertex array, so both must
    // be set before it is unbound.
    for (GLuint slot = 3; slot <= 9; ++slot) gl::EnableVertexAttribArray(slot);
    gl::BindVertexArray(0);
}

}  // namespace eng
