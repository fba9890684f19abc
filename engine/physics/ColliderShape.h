#pragma once
// The Bullet shape of one collider, built at the collider's world scale. Private to
// engine/physics.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/Math.h"

namespace eng {

class Collider;

class ColliderShape {
public:
    ColliderShape() = default;
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    // Builds the shape of `collider` scaled by `scale`. A triangle mesh becomes its
    // hull when `concaveAllowed` is false (dynamic bodies). False when the collider
    // has nothing to collide with (no mesh, zero size, a bare Collider).
    bool Build(const Collider& collider, const Vec3& scale, float margin, bool concaveAllowed);
    void Clear();
    // True when `collider`'s shape fields or `scale` differ from those of the last Build.
    bool Outdated(const Collider& collider, const Vec3& scale, bool concaveAllowed) const;

    btCollisionShape* root() const { return root_.get(); }
    // The hulls of a mesh's convex pieces; a body's compound takes them one by one so
    // that its compound stays one level deep.
    const std::vector<std::unique_ptr<btCollisionShape>>& pieces() const { return pieces_; }
    bool concave() const { return concave_; }
    bool builtConcaveAllowed() const { return concaveAllowed_; }
    const Vec3& builtScale() const { return scale_; }
    // Radius of the largest sphere the shape surely contains: sizes continuous collision.
    float innerRadius() const { return innerRadius_; }

private:
    // The fields a shape was built from, to tell when it must be built again.
    struct Key {
        int kind = -1;
        Vec3 size{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        int32_t direction = 0;
        const void* mesh = nullptr;
        bool convex = false;
        bool concaveAllowed = true;
        Vec3 scale{1.0f};
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const Collider& collider, const Vec3& scale, bool concaveAllowed);

    bool BuildMesh(const class MeshCollider& mesh, const Vec3& scale, float margin, bool concaveAllowed);
    std::unique_ptr<btCollisionShape> Hull(const std::vector<Vec3>& points, const Vec3& scale, float margin) const;

    // Declared before root_ so that the shapes referring to them go first.
    std::vector<btScalar> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshData_;
    std::vector<std::unique_ptr<btCollisionShape>> pieces_;
    std::unique_ptr<btCollisionShape> root_;
    Key key_;
    Vec3 scale_{1.0f};
    float innerRadius_ = 0.0f;
    bool concave_ = false;
    bool concaveAllowed_ = true;
};

}  // namespace eng
