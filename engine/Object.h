#pragma once
// Scene objects, their placement and their components.
//
// A GameObject owns its components and an embedded Transform; the Scene owns the
// objects. Components are created from their type description (engine/Reflect.h),
// so every component class derives from ComponentOf<Self[, Base]> and names itself
// with kTypeName.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Reflect.h"

namespace eng {

class Collider;
class Scene;

class Component {
public:
    using BaseType = Component;
    static constexpr const char* kTypeName = "Component";
    template <class F>
    static void Describe(F&) {}

    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;

    virtual const TypeInfo& type() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Lifecycle, called by the engine. Inactive objects and disabled components get
    // none of the per-frame calls.
    virtual void Awake() {}     // once, when the object is first active in the scene
    virtual void OnEnable() {}  // each time the component becomes active and enabled
    virtual void Start() {}     // once, before the first update after the first enable
    virtual void Update() {}    // once per frame
    virtual void FixedUpdate() {}  // once per fixed step, before the physics step
    virtual void LateUpdate() {}   // once per frame, after Update and delayed routines
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger zones: `other` is the collider of the other party (for a ball, the zone).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The application is about to end (the window closed, a quit asked for, the
    // process told to stop): the last chance to save.
    virtual void OnApplicationQuit() {}
    // The back key (Escape on a desktop, the system's back on a phone); true when the
    // component took it. Untaken, the window loop ends the application.
    virtual bool OnBackKey() { return false; }

protected:
    Component() = default;
    // Engine state is not copied: a copy is a fresh component with the same fields.
    Component(const Component& other) : enabled_(other.enabled_) {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool startQueued_ = false;
};

// Base of every concrete component: fills in the type description and the copy.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    using BaseType = Base;
    const TypeInfo& type() const override { return TypeInfo::Of<T>(); }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Mat4 localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Child by path relative to this transform ("A/B"), active or not.
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    // Grows whenever this transform or one of its ancestors changes; lets the physics
    // layer see which static colliders moved without comparing poses.
    uint64_t worldStamp() const;
    // The newest stamp of this transform and everything below it: a subtree that did
    // not change since a stamp is ruled out with one compare.
    uint64_t subtreeStamp() const { return subtreeStamp_; }
    // The physics layer marks the transforms of its static colliders and zones. Writes
    // to a marked transform, and changes of parent links, are counted: while the count
    // stands still a static can only have moved with its parent.
    void MarkStaticCollider() { hostsStatic_ = true; }
    static uint64_t staticWrites();
    // Grows with every write of a local scale and every change of a parent link: while
    // it stands still no world scale can have changed.
    static uint64_t scaleClock();

private:
    friend class Scene;
    void Touch();
    // Parent links set without Touch (scene bookkeeping) must drop the cached answers.
    static void ForgetCachedPoses();
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    uint64_t stamp_ = 0;
    uint64_t subtreeStamp_ = 0;
    bool hostsStatic_ = false;  // once marked, for good: a stray count only costs a full check
    // World values as of a hierarchy epoch (one per value): the physics step reads
    // thousands of colliders under shared parents between two writes.
    mutable uint64_t cacheEpoch_ = UINT64_MAX;
    mutable uint64_t cachedWorldStamp_ = 0;
    mutable uint64_t rotationEpoch_ = UINT64_MAX;
    mutable Quat cachedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t scaleEpoch_ = UINT64_MAX;
    mutable Vec3 cachedScale_{1.0f};
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool isTemplate() const { return isTemplate_; }
    bool isDestroyed() const { return destroyed_; }
    int instanceId() const { return instanceId_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    GameObject* parent() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeInfo::Of<T>()));
    }
    Component& AddComponent(const TypeInfo& type);
    Component& AddComponent(std::unique_ptr<Component> component);

private:
    friend class Scene;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    int instanceId_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return gameObject_->transform(); }

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace eng
