#pragma once
// The live scene: owns every object, runs the component lifecycle and keeps the
// lists of components that want per-frame and per-step calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace eng {

class PhysicsWorld;

// Named physics layers ("Default" is 0). Up to 32.
class Layers {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static int Define(std::string_view name);  // returns the layer, defining it if new
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object at the root (or under `parent`).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template: kept out of the live scene (no calls, not found), only copied.
    GameObject& CreateTemplate(std::string name, GameObject* parent = nullptr);

    // Deep copy of `original` and its hierarchy, components and field values;
    // references inside the original are pointed into the copy. The root is named
    // "<name>(Clone)" and placed at `position`/`rotation` (world, or local to parent).
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Removed at the end of the frame, with its children.
    void Destroy(GameObject& object);
    // Kept when another scene is loaded.
    void DontDestroyOnLoad(GameObject& object);

    // First active object with this name; a path "A/B" starts from an active root
    // and reaches inactive children.
    GameObject* Find(std::string_view nameOrPath) const;
    // Objects carrying `tag`, active ones only unless asked, in creation order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // Lifecycle driving, called by the engine's frame loop.
    void RunPendingStarts();
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    bool SendBackKey();  // true when a component took it
    void FlushDestroyed();
    // Destroys every object not kept by DontDestroyOnLoad, at once.
    void ClearForLoad();

    PhysicsWorld* physics() const { return physics_; }
    void SetPhysics(PhysicsWorld* physics) { physics_ = physics; }

    // Called by GameObject.
    void OnActiveChanged(GameObject& object);
    void OnComponentAdded(GameObject& object, Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnParentChanged(GameObject& object);
    int NextInstanceId() { return ++lastInstanceId_; }
    // Told about every object just before it is freed (delayed routines drop theirs).
    void SetDestroyListener(std::function<void(GameObject&)> listener) { onDestroyed_ = std::move(listener); }

private:
    // Every live component of the active objects, in scene order.
    void SendToLive(const std::function<void(Component&)>& message);
    GameObject& NewObject(std::string name, GameObject* parent, bool isTemplate);
    void UpdateActiveRecursive(GameObject& object, bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void DestroyNow(GameObject& object);
    static void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    // Marks the objects destroyed, then disables and destroys every component of
    // the live ones, each pass over all of them before the next.
    void Retire(const std::vector<GameObject*>& objects);
    GameObject& CopyHierarchy(const GameObject& original, GameObject* parent,
                              std::vector<std::pair<const GameObject*, GameObject*>>& objectMap,
                              std::vector<std::pair<const Component*, Component*>>& componentMap);
    static void Compact(std::vector<Component*>& list);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;
    std::vector<Component*> fixedList_;
    std::vector<Component*> lateList_;
    std::vector<Component*> startQueue_;
    // Objects whose activity a SetActive changed, as a stack: a callback that sets
    // another object active works above its caller's entries. Kept so that
    // switching balls in and out of play allocates nothing once warm.
    std::vector<GameObject*> activityChanges_;
    std::vector<GameObject*> destroyQueue_;
    std::function<void(GameObject&)> onDestroyed_;
    PhysicsWorld* physics_ = nullptr;
    int lastInstanceId_ = 0;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->isTemplate() || o->isDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace eng
