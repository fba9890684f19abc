/*
 * Turns a collider's parameters and its object's scale into a Bullet shape with the scale baked
 * in. Build clears the old shape, records a key of its inputs and creates the new one; Outdated
 * compares a fresh key with the recorded one to tell whether a rebuild is needed. Meshes take a
 * separate path that yields a compound of hulls, a triangle mesh or a single hull. The object owns
 * the memory that the Bullet shapes point into, so it must outlive their use.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btGeometryUtil.h>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"

namespace eng {
namespace {

// Hulls with more points than this keep Bullet's outward margin: moving their faces
// in costs a cubic search over the points.
constexpr size_t kMaxShrunkHullPoints = 64;

// A sphere cannot be stretched, so its radius follows the largest scale factor.
float MaxAbs(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The result also indexes vectors, so it has to stay within 0 to 2.
int AxisOf(int32_t direction, const Collider& collider) {
    if (direction >= 0 && direction <= 2) return direction;
    Log::Warning("collider on " + collider.gameObject().name() + " has direction " + std::to_string(direction) +
                 "; using y");
    return 1;
}

// Radius and length of a shape lying along `axis`, from the scale of the other two axes
// and of the axis itself.
struct AxialSize {
    float radius;
    // Full length along the axis; for a capsule this includes the caps.
    float length;
};

AxialSize ScaleAxial(float radius, float length, int axis, const Vec3& scale) {
    const Vec3 s = Abs(scale);
    // The cross-section stays round by taking the larger of the two other scales. For axis y,
    // radius 0.5, length 2 and scale (2, 3, -1), across is 2, giving radius 1 and length 6.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return {radius * across, length * s[axis]};
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
    // Bullet's capsule height excludes the caps: radius 0.5 and height 2 leave 1. A height below
    // the diameter is clamped to zero, which leaves a ball.
    const float cylinder = std::max(0.0f, height - 2.0f * radius);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

std::unique_ptr<btCollisionShape> MakeCylinder(float radius, float height, int axis) {
    // Bullet takes half extents: radius 0.5 and height 2 along y give (0.5, 1, 0.5).
    btVector3 half(radius, radius, radius);
    half[axis] = 0.5f * height;
    switch (axis) {
        case 0: return std::make_unique<btCylinderShapeX>(half);
        case 2: return std::make_unique<btCylinderShapeZ>(half);
        default: return std::make_unique<btCylinderShape>(half);
    }
}

// Bullet rounds boxes and cylinders inside their extents; a margin larger than the
// thinnest half extent would swell the shape.
float MarginFor(float margin, float smallestHalfExtent) { return std::min(margin, 0.5f * smallestHalfExtent); }

}  // namespace

ColliderShape::~ColliderShape() { Clear(); }

void ColliderShape::Clear() {
    // The order matters: the root holds raw pointers to the pieces and to the mesh data, and the
    // mesh data points into the vertex and index vectors. Users go before what they use.
    root_.reset();
    pieces_.clear();
    meshData_.reset();
    vertices_.clear();
    indices_.clear();
    concave_ = false;
    innerRadius_ = 0.0f;
}

// Fields that do not apply to the collider's type keep their defaults, so they cannot make two
// keys differ. The direction is stored as given, before AxisOf corrects it.
ColliderShape::Key ColliderShape::KeyOf(const Collider& collider, const Vec3& scale, bool concaveAllowed) {
    Key key;
    key.scale = scale;
    key.concaveAllowed = concaveAllowed;
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        key.kind = 0;
        key.radius = sphere->radius;
    } else if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        key.kind = 1;
        key.size = box->size;
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        key.kind = 2;
        key.radius = capsule->radius;
        key.height = capsule->height;
        key.direction = capsule->direction;
    } else if (const auto* cylinder = dynamic_cast<const CylinderCollider*>(&collider)) {
        key.kind = 3;
        key.radius = cylinder->radius;
        key.height = cylinder->height;
        key.direction = cylinder->direction;
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        key.kind = 4;
        // The mesh is compared by address, so editing the contents of the same mesh does not make
        // the shape outdated.
        key.mesh = mesh->mesh.get();
        key.convex = mesh->convex;
    }
    return key;
}

bool ColliderShape::Outdated(const Collider& collider, const Vec3& scale, bool concaveAllowed) const {
    // Only a mesh turns out different on a dynamic body.
    Key key = KeyOf(collider, scale, concaveAllowed);
    // Copying the recorded flag takes it out of the comparison, so a sphere is not rebuilt merely
    // because its body became dynamic.
    if (key.kind != 4) key.concaveAllowed = key_.concaveAllowed;
    return !(key == key_);
}

bool ColliderShape::Build(const Collider& collider, const Vec3& scale, float margin, bool concaveAllowed) {
    Clear();
    // Recorded before anything can fail: after a false result there is no root, and Outdated stays
    // false until an input changes.
    key_ = KeyOf(collider, scale, concaveAllowed);
    scale_ = scale;
    concaveAllowed_ = concaveAllowed;
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float r = sphere->radius * MaxAbs(scale);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values.
        if (!(r > 0.0f)) return false;
        root_ = std::make_unique<btSphereShape>(r);
        innerRadius_ = r;
    } else if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // The absolute value lets mirrored scales through: size (1, 2, 4) with scale (-2, 1, 1)
        // gives half extents (1, 1, 2).
        const Vec3 half = 0.5f * Abs(box->size * scale);
        const float smallest = std::min({half.x, half.y, half.z});
        if (!(smallest > 0.0f)) return false;
        root_ = std::make_unique<btBoxShape>(ToBt(half));
        // The margin is capped at half the thinnest half extent: for 0.05 and a margin of 0.04 it
        // becomes 0.025.
        root_->setMargin(MarginFor(margin, smallest));
        // Radius of the largest ball that fits inside around the centre.
        innerRadius_ = smallest;
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int axis = AxisOf(capsule->direction, collider);
        const AxialSize size = ScaleAxial(capsule->radius, capsule->height, axis, scale);
        // Only the radius is checked, since a capsule of zero length is still a ball.
        if (!(size.radius > 0.0f)) return false;
        root_ = MakeCapsule(size.radius, size.length, axis);
        innerRadius_ = size.radius;
    } else if (const auto* cylinder = dynamic_cast<const CylinderCollider*>(&collider)) {
        const int axis = AxisOf(cylinder->direction, collider);
        const AxialSize size = ScaleAxial(cylinder->radius, cylinder->height, axis, scale);
        if (!(size.radius > 0.0f) || !(size.length > 0.0f)) return false;
        root_ = MakeCylinder(size.radius, size.length, axis);
        root_->setMargin(MarginFor(margin, std::min(size.radius, 0.5f * size.length)));
        innerRadius_ = std::min(size.radius, 0.5f * size.length);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (!BuildMesh(*mesh, scale, margin, concaveAllowed)) return false;
    } else {
        return false;
    }
    return root_ != nullptr;
}

// Convex pieces come first, even where a triangle mesh is allowed; then the triangle mesh; a
// single hull is the fallback. On failure root_ stays null.
bool ColliderShape::BuildMesh(const MeshCollider& collider, const Vec3& scale, float margin, bool concaveAllowed) {
    const Mesh* mesh = collider.mesh.get();
    if (!mesh || (mesh->vertices.empty() && mesh->convexPieces.empty())) return false;
    if (!collider.convex && !mesh->convexPieces.empty()) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(mesh->convexPieces.size()));
        for (const auto& piece : mesh->convexPieces) {
            if (piece.size() < 4) continue;  // a flat or empty piece has no volume to hit
            pieces_.push_back(Hull(piece, scale, margin));
            // The compound does not own its children; pieces_ keeps them alive. The points are
            // already scaled, so an identity transform is enough.
            compound->addChildShape(btTransform::getIdentity(), pieces_.back().get());
        }
        if (pieces_.empty()) return false;
        root_ = std::move(compound);
    } else if (!collider.convex && concaveAllowed && mesh->indices.size() >= 3) {
        // Bullet reads the triangles from the caller's arrays instead of copying them, so scaled
        // copies are kept here and must not be resized while the shape exists.
        vertices_.reserve(mesh->vertices.size() * 3);
        for (const Vec3& v : mesh->vertices) {
            const Vec3 p = v * scale;
            vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
        }
        const size_t triangles = mesh->indices.size() / 3;
        // Leftover indices that form no full triangle are dropped: 7 indices give 2 triangles and
        // keep 6.
        indices_.assign(mesh->indices.begin(), mesh->indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
        // Bullet does not check indices itself, and a bad one would read outside vertices_.
        for (int i : indices_)
            if (i < 0 || static_cast<size_t>(i) >= mesh->vertices.size()) {
                Log::Error("mesh " + mesh->name + " has a triangle index out of range; no collision");
                vertices_.clear();
                indices_.clear();
                return false;
            }
        meshData_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(triangles), indices_.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh->vertices.size()), vertices_.data(), static_cast<int>(3 * sizeof(btScalar)));
        root_ = std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true);
        concave_ = true;
    } else {
        // Convex colliders and meshes with too few indices for a triangle also arrive here, but
        // without the warning.
        if (!collider.convex && !concaveAllowed)
            Log::Warning("mesh collider on " + collider.gameObject().name() +
                         " belongs to a dynamic body; it collides as its convex hull");
        // Fewer than four points cannot enclose a volume.
        if (mesh->vertices.size() < 4) return false;
        root_ = Hull(mesh->vertices, scale, margin);
    }
    btVector3 lo, hi;
    root_->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = 0.5f * (hi - lo);
    // The bounding box does not show how much of it is filled, so only half its smallest half
    // extent is used: half extents (1, 1, 2) give 0.5. The box includes the collision margin.
    innerRadius_ = 0.5f * std::min({half.x(), half.y(), half.z()});
    return true;
}

std::unique_ptr<btCollisionShape> ColliderShape::Hull(const std::vector<Vec3>& points, const Vec3& scale,
                                                      float margin) const {
    btAlignedObjectArray<btVector3> vertices;
    vertices.reserve(static_cast<int>(points.size()));
    for (const Vec3& p : points) vertices.push_back(ToBt(p * scale));
    // Bullet keeps a margin around a hull's points; moving the faces in by the margin
    // keeps holes between pieces as wide as the mesh draws them.
    if (points.size() <= kMaxShrunkHullPoints && margin > 0.0f) {
        btAlignedObjectArray<btVector3> planes;
        btGeometryUtil::getPlaneEquationsFromVertices(vertices, planes);
        // Points inside satisfy n·x + d <= 0, so raising d moves the face inward: a face at x = 1
        // has d = -1, and a margin of 0.04 makes it -0.96, which puts the face at 0.96. The margin
        // set below brings the surface back to 1.
        for (int i = 0; i < planes.size(); ++i) planes[i][3] += margin;
        btAlignedObjectArray<btVector3> shrunk;
        btGeometryUtil::getVerticesFromPlaneEquations(planes, shrunk);
        // A piece too thin for the margin can lose its volume when its faces move in; the original
        // points are then kept.
        if (shrunk.size() >= 4) vertices = shrunk;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false postpones the bounds update, which is done once after the loop.
    for (int i = 0; i < vertices.size(); ++i) hull->addPoint(vertices[i], false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(margin);
    return hull;
}

}  // namespace eng
