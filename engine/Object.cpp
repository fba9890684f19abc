/*
 * Keeps objects in a parent and child tree, works out world poses from local ones, and attaches
 * components, telling the scene of activation, parent and component changes. Pose setters store
 * local values and end in Touch, which stamps the transform and, when it has children, starts a
 * new hierarchy epoch. World stamp, rotation and scale are cached against that epoch and
 * recomputed on the next read after it moves, while positions are walked up the parent chain each
 * time.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Scene.h"

namespace eng {
namespace {
// One clock for all transforms, so stamps of different objects compare directly: the larger one is
// the later write.
uint64_t g_transformClock = 0;
// Changes with every write to a transform that has children and every change of a
// parent link, so a cached world value is current while the epoch it was taken in lasts
// (a transform's own write drops its own cached values).
uint64_t g_hierarchyEpoch = 0;
constexpr uint64_t kStaleEpoch = UINT64_MAX;  // never reached by the epoch
uint64_t g_staticWrites = 0;
uint64_t g_scaleClock = 0;
}

// ---- Component -------------------------------------------------------------

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before it is attached a component has no object, so only the flag changes. The flag is set
    // first so that the scene sees the new state.
    if (gameObject_) gameObject_->scene().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

// ---- Transform -------------------------------------------------------------

void Transform::Touch() {
    stamp_ = ++g_transformClock;
    if (hostsStatic_) ++g_staticWrites;
    // Only what hangs below reads its world values through this transform: a write to a
    // leaf (a ball, every step) leaves every other cached answer standing.
    if (!children_.empty()) ++g_hierarchyEpoch;
    rotationEpoch_ = scaleEpoch_ = kStaleEpoch;
    // Carries the stamp to the root: after write 8 on a grandchild, its parent and grandparent
    // also report a subtree stamp of 8.
    for (Transform* t = this; t; t = t->parent_) t->subtreeStamp_ = stamp_;
    // The newest stamp of all: nothing above can beat it.
    cachedWorldStamp_ = stamp_;
    cacheEpoch_ = g_hierarchyEpoch;
}

// A new parent link can move and rescale a whole subtree without a write to its transforms, so all
// three counters advance.
void Transform::ForgetCachedPoses() {
    ++g_hierarchyEpoch;
    ++g_staticWrites;
    ++g_scaleClock;
}

uint64_t Transform::staticWrites() { return g_staticWrites; }
uint64_t Transform::scaleClock() { return g_scaleClock; }

uint64_t Transform::worldStamp() const {
    if (cacheEpoch_ == g_hierarchyEpoch) return cachedWorldStamp_;
    // An ancestor's later write counts as a change here: own stamp 7 under a parent at 12 gives
    // 12.
    cachedWorldStamp_ = parent_ ? std::max(stamp_, parent_->worldStamp()) : stamp_;
    cacheEpoch_ = g_hierarchyEpoch;
    return cachedWorldStamp_;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    ++g_scaleClock;
    Touch();
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (rotationEpoch_ != g_hierarchyEpoch) {
        // The recursion fills the ancestors' caches too, so a sibling read in the same epoch stops
        // at the parent.
        cachedRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        rotationEpoch_ = g_hierarchyEpoch;
    }
    return cachedRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (scaleEpoch_ != g_hierarchyEpoch) {
        cachedScale_ = parent_->lossyScale() * localScale_;
        scaleEpoch_ = g_hierarchyEpoch;
    }
    return cachedScale_;
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's is divided out on the left: a target of 90
    // degrees about y under a parent at 30 stores 60.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    // One write, not two: the physics step puts every moving body back this way.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    Touch();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    const Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down: translation, rotation, then scale. With position x 5,
// scale 2 and no rotation, world 9 gives (9 - 5) / 2 = 2. An axis scaled to zero has no inverse
// and yields 0.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Takes the first child whose name matches and never backtracks, so with two children "A", "A/B"
// searches only the first. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the links change, since both values depend on the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ForgetCachedPoses();
    // Only position and rotation are kept. Local scale stays as it is, so a child of scale 1
    // leaving a parent of scale 2 for the root shrinks from 2 to 1.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    Touch();
    gameObject_->scene().OnParentChanged(*gameObject_);
}

// ---- GameObject ------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), instanceId_(scene.NextInstanceId()), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::parent() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

void GameObject::SetLayer(int layer) { layer_ = layer; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->OnActiveChanged(*this);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (type.isInstance(*c)) return c.get();
    return nullptr;
}

Component& GameObject::AddComponent(const TypeInfo& type) { return AddComponent(type.create()); }

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before the scene is told, so code run from that call can already reach the
    // object. The reference outlasts the move because the component itself stays on the heap.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->OnComponentAdded(*this, c);
    return c;
}

}  // namespace eng
