/*
 * Owns the game objects and takes their components through waking, enabling, starting, updating,
 * disabling and destruction. Activity changes run through UpdateActiveRecursive into Activate and
 * Deactivate, and Activate queues a component's Start for RunPendingStarts. Destroy only marks and
 * queues an object; FlushDestroyed later frees it, after Retire has made the farewell calls.
 * Copies are built as inert templates, get their references remapped, and only then go live. The
 * roots, update lists and queues hold raw pointers into objects_, so DestroyNow has to purge them
 * before it frees anything.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/Log.h"

namespace eng {

// ---- Layers ----------------------------------------------------------------

namespace {
// Built on the first call, so layers can be defined even while other static objects are being
// initialised. Slots 3, 6 and 7 stay unnamed.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = LayerNames();
    // Unnamed slots are skipped, so an empty name gives -1 instead of matching slot 3.
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string empty;
    return layer >= 0 && layer < 32 ? LayerNames()[layer] : empty;
}

// Defining a name twice gives the same layer both times. New names start at slot 8, so the first
// is 8 and there is room for 24; after that the result is 0, the Default layer.
int Layers::Define(std::string_view name) {
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = LayerNames();
    for (int i = 8; i < 32; ++i)
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    Log::Error("no free physics layer for " + std::string(name));
    return 0;
}

// Unknown names add no bit. "Default" and "UI" are layers 0 and 5, so together they give 1 + 32 =
// 33.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

// ---- Scene -----------------------------------------------------------------

Scene::Scene() = default;

Scene::~Scene() {
    // Components may talk to the physics world on disable; the owner clears the
    // world pointer before the world goes away. Every component of every root hears
    // OnDisable and OnDestroy while all the others still exist, whichever root they
    // are on; only then is anything freed.
    std::vector<GameObject*> everything;
    for (GameObject* root : roots_) CollectSubtree(*root, everything);
    Retire(everything);
    if (onDestroyed_)
        for (GameObject* o : everything) onDestroyed_(*o);
    objects_.clear();
}

// Parents come before their children, depth first: A with children B and C, where B has child D,
// gives A, B, D, C. Retire makes its callbacks in this order.
void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform_.children_) CollectSubtree(child->gameObject(), out);
}

void Scene::Retire(const std::vector<GameObject*>& objects) {
    // All marks are set before the first callback, so a tag search made from OnDisable or
    // OnDestroy skips the whole group, and Destroy on a member returns at once.
    for (GameObject* o : objects) o->destroyed_ = true;
    for (GameObject* o : objects) {
        if (o->isTemplate_) continue;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) Deactivate(*c);
    }
    // OnDestroy pairs with Awake: a component whose object was never active has not woken and
    // hears nothing.
    for (GameObject* o : objects)
        if (!o->isTemplate_)
            for (auto& c : o->components_)
                if (c->awoken_) c->OnDestroy();
}

// Template status is inherited, so anything built under a template is one too. A template without
// a parent stays out of roots_, which is why ClearForLoad needs a separate pass over objects_ for
// them.
GameObject& Scene::NewObject(std::string name, GameObject* parent, bool isTemplate) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.isTemplate_ = isTemplate || (parent && parent->isTemplate_);
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
        // World poses depend on the chain of parents, so cached ones are dropped whenever a parent
        // link is made or cut in this file.
        Transform::ForgetCachedPoses();
    } else if (!o.isTemplate_) {
        roots_.push_back(&o);
    }
    return o;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject& o = NewObject(std::move(name), parent, false);
    // An object created under an inactive parent begins inactive, and components added to it do
    // not wake until the parent is switched on.
    if (!o.isTemplate_) o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return o;
}

GameObject& Scene::CreateTemplate(std::string name, GameObject* parent) { return NewObject(std::move(name), parent, true); }

// Components join the call lists even while their object is inactive; the Run methods check
// started_ and live_ at call time, so switching an object on or off never edits these lists.
void Scene::OnComponentAdded(GameObject& object, Component& c) {
    if (object.isTemplate_) return;
    const uint32_t cb = c.type().callbacks;
    if (cb & kHasUpdate) updateList_.push_back(&c);
    if (cb & kHasFixedUpdate) fixedList_.push_back(&c);
    if (cb & kHasLateUpdate) lateList_.push_back(&c);
    if (object.activeInHierarchy_) Activate(c);
}

// Awake runs once in a component's life and needs only an active object, so a disabled component
// still wakes. The flag is set before the call, so a nested Activate from inside Awake cannot wake
// it again.
void Scene::Activate(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Tested after Awake, because Awake may have disabled the component, switched its object off
    // or already brought it live through a nested call.
    if (c.enabled_ && !c.live_ && c.gameObject_->activeInHierarchy_) {
        c.live_ = true;
        c.OnEnable();
        // startQueued_ prevents a second entry when a component is switched off and on again
        // before its Start has run.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

// Only a live component hears OnDisable, so OnEnable and OnDisable alternate and a repeated call
// has no effect.
void Scene::Deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.OnDisable();
}

// On an inactive object the change rests in enabled_ alone; Activate reads it once the object
// becomes active.
void Scene::OnComponentEnabledChanged(Component& c) {
    if (!c.gameObject_ || c.gameObject_->isTemplate_ || !c.gameObject_->activeInHierarchy_) return;
    if (c.enabled_) Activate(c);
    else Deactivate(c);
}

void Scene::OnActiveChanged(GameObject& object) {
    if (object.isTemplate_) return;
    const GameObject* parent = object.parent();
    UpdateActiveRecursive(object, parent ? parent->activeInHierarchy_ : true);
}

// Keeps roots_ in step with the hierarchy, then works out activity again: an object moved under an
// inactive parent is disabled with its children, and one moved to the top level counts as having
// an active parent.
void Scene::OnParentChanged(GameObject& object) {
    if (object.isTemplate_) return;
    const bool isRoot = object.parent() == nullptr;
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (isRoot && it == roots_.end()) roots_.push_back(&object);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
    OnActiveChanged(object);
}

void Scene::UpdateActiveRecursive(GameObject& object, bool parentActive) {
    // Flags first for the whole subtree, then the calls, so that a callback sees a
    // consistent hierarchy.
    std::vector<GameObject*>& changed = activityChanges_;
    const size_t first = changed.size();
    auto mark = [&changed](auto& self, GameObject& o, bool parentOn) -> void {
        // An object is on when it and all its ancestors are. With the parent off, activeSelf_ true
        // still gives false; with the parent on and activeSelf_ false, the object and everything
        // below it stay off.
        const bool on = parentOn && o.activeSelf_;
        if (on != o.activeInHierarchy_) {
            o.activeInHierarchy_ = on;
            changed.push_back(&o);
        }
        for (Transform* child : o.transform_.children_) self(self, child->gameObject(), on);
    };
    mark(mark, object, parentActive);
    // By index: a callback's own changes go above `end` and are gone when it returns.
    const size_t end = changed.size();
    for (size_t k = first; k < end; ++k) {
        // The pointer is copied out because a nested change may grow the vector and move its
        // storage.
        GameObject* o = changed[k];
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Reads the flag as it is now, not as it was when marked. If an earlier callback
            // switched this object off again, it gets Deactivate, which does nothing to a
            // component that never went live.
            if (o->activeInHierarchy_) Activate(c);
            else Deactivate(c);
        }
    }
    changed.resize(first);
}

void Scene::RunPendingStarts() {
    // The size is read on each turn, so a component created or enabled inside a Start is started
    // in this same pass. Null entries belonged to objects DestroyNow has removed.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->startQueued_ = false;
        // A component switched off since it was queued is passed over. With startQueued_ cleared
        // and started_ still false, its next Activate queues it again.
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_.clear();
}

// The count is fixed up front, so components added during an Update wait for the next call.
// Indexing is needed because such an addition can move the vector's storage. Requiring started_
// keeps Update from running ahead of Start.
void Scene::RunUpdate() {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && c->live_) c->Update();
    }
}

void Scene::RunFixedUpdate() {
    const size_t n = fixedList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedList_[i];
        if (c && c->started_ && c->live_) c->FixedUpdate();
    }
}

void Scene::RunLateUpdate() {
    const size_t n = lateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateList_[i];
        if (c && c->started_ && c->live_) c->LateUpdate();
    }
}

void Scene::SendApplicationPause(bool paused) {
    SendToLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
    SendToLive([](Component& c) { c.OnApplicationQuit(); });
}

bool Scene::SendBackKey() {
    bool taken = false;
    // The call stands left of the ||, so every live component hears the key even after one has
    // taken it. The other way round, the first taker would cut off the rest.
    SendToLive([&taken](Component& c) { taken = c.OnBackKey() || taken; });
    return taken;
}

// Both sizes are read on each turn, so an object created by a handler is reached too if it is
// active. References to objects stay valid when objects_ grows, since it stores pointers.
void Scene::SendToLive(const std::function<void(Component&)>& message) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.isTemplate_ || !o.activeInHierarchy_) continue;
        for (size_t k = 0; k < o.components_.size(); ++k)
            if (o.components_[k]->live_) message(*o.components_[k]);
    }
}

// Marks the whole subtree but queues only its top, since DestroyNow collects the children. live_
// is left alone, so the components go on receiving calls until FlushDestroyed.
void Scene::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    destroyQueue_.push_back(&object);
    auto mark = [](auto& self, GameObject& o) -> void {
        o.destroyed_ = true;
        for (Transform* child : o.transform_.children_) self(self, child->gameObject());
    };
    mark(mark, object);
}

// The flag goes on the topmost ancestor because ClearForLoad tests it there; keeping a child
// therefore keeps its entire hierarchy.
void Scene::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    root->persistent_ = true;
}

void Scene::Compact(std::vector<Component*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](Component* c) { return !c || c->gameObject().isDestroyed(); }),
               list.end());
}

// Retire comes first because it sets the destroyed_ flag that the Compact calls test. They look at
// that flag through the component, so they have to run while the objects still exist.
void Scene::DestroyNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    Retire(subtree);
    if (onDestroyed_)
        for (GameObject* o : subtree) onDestroyed_(*o);
    Compact(updateList_);
    Compact(fixedList_);
    Compact(lateList_);
    // Entries are blanked, not erased, so a RunPendingStarts loop in progress keeps its place.
    for (auto& c : startQueue_)
        if (c && c->gameObject().isDestroyed()) c = nullptr;
    // Only the link above the subtree is cut; links inside it go away with the objects themselves.
    if (Transform* p = object.transform_.parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
        object.transform_.parent_ = nullptr;
        Transform::ForgetCachedPoses();
    }
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
    // A child can be queued before its parent, so every member of the subtree is removed, not just
    // its top. This also takes out the entry FlushDestroyed is working on, which lets its loop
    // end.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&subtree](GameObject* g) {
                                           return std::find(subtree.begin(), subtree.end(), g) != subtree.end();
                                       }),
                        destroyQueue_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&subtree](const std::unique_ptr<GameObject>& g) {
                                      return std::find(subtree.begin(), subtree.end(), g.get()) != subtree.end();
                                  }),
                   objects_.end());
}

// The front is read afresh each time: DestroyNow removes it, and objects that OnDisable or
// OnDestroy add to the queue are freed in the same flush.
void Scene::FlushDestroyed() {
    while (!destroyQueue_.empty()) DestroyNow(*destroyQueue_.front());
}

void Scene::ClearForLoad() {
    // Walks a copy because DestroyNow erases from roots_.
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (!root->persistent_) DestroyNow(*root);
    // The index stands still after a removal, as later objects have moved down to fill the gap.
    for (size_t i = 0; i < objects_.size();) {  // templates of the old scene go too
        GameObject& o = *objects_[i];
        if (o.isTemplate_ && !o.parent() && !o.persistent_) DestroyNow(o);
        else ++i;
    }
}

// A leading slash makes no difference. "Hud/Panel/Score" splits at the first slash: roots named
// "Hud" are tried in turn, each asked for "Panel/Score", until one has it.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = nameOrPath.substr(slash + 1);
        for (GameObject* root : roots_) {
            if (root->destroyed_ || !root->activeInHierarchy_ || root->name_ != rootName) continue;
            if (Transform* t = root->transform_.Find(rest)) return &t->gameObject();
        }
        return nullptr;
    }
    for (const auto& o : objects_)
        if (!o->isTemplate_ && o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->isTemplate_ || o->destroyed_ || o->tag_ != tag) continue;
        if (includeInactive || o->activeInHierarchy_) out.push_back(o.get());
    }
    return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->isTemplate_ && !o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

// ---- Copies ----------------------------------------------------------------

GameObject& Scene::CopyHierarchy(const GameObject& original, GameObject* parent,
                                 std::vector<std::pair<const GameObject*, GameObject*>>& objectMap,
                                 std::vector<std::pair<const Component*, Component*>>& componentMap) {
    // Built as a template so that nothing wakes up before references are remapped.
    GameObject& copy = NewObject(original.name_, parent, true);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    copy.transform_.Touch();
    objectMap.emplace_back(&original, &copy);
    for (const auto& c : original.components_) {
        std::unique_ptr<Component> cloned = c->Clone();
        componentMap.emplace_back(c.get(), cloned.get());
        // Attached by hand instead of through OnComponentAdded, so the clone enters no call list
        // and does not wake; Instantiate sees to both later.
        cloned->gameObject_ = &copy;
        copy.components_.push_back(std::move(cloned));
    }
    for (Transform* child : original.transform_.children_) CopyHierarchy(child->gameObject(), &copy, objectMap, componentMap);
    return copy;
}

namespace {

// A reference to something inside the original is swapped for its counterpart in the copy. One
// that points outside finds no match in the maps and keeps its target, so both copies share it.
void RemapReferences(Component& c, const std::unordered_map<const GameObject*, GameObject*>& objects,
                     const std::unordered_map<const Component*, Component*>& components) {
    for (const FieldInfo& f : c.type().fields) {
        if (f.kind != FieldKind::ObjectRef && f.kind != FieldKind::TransformRef && f.kind != FieldKind::ComponentRef)
            continue;
        void* base = f.address(c);
        // A plain field is handled as a list of one.
        const size_t n = f.isList ? f.listSize(base) : 1;
        for (size_t i = 0; i < n; ++i) {
            void* slot = f.isList ? f.listAt(base, i) : base;
            if (f.kind == FieldKind::ObjectRef) {
                auto*& ref = *static_cast<GameObject**>(slot);
                if (auto it = objects.find(ref); ref && it != objects.end()) ref = it->second;
            } else if (f.kind == FieldKind::TransformRef) {
                auto*& ref = *static_cast<Transform**>(slot);
                if (!ref) continue;
                // Transforms have no map of their own, so the match is found through the object
                // that owns them.
                if (auto it = objects.find(&ref->gameObject()); it != objects.end()) ref = &it->second->transform();
            } else {
                Component* ref = f.refGet(slot);
                if (auto it = components.find(ref); ref && it != components.end()) f.refSet(slot, it->second);
            }
        }
    }
}

}  // namespace

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    return Instantiate(original, original.transform_.position(), original.transform_.rotation(), parent);
}

GameObject& Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    std::vector<std::pair<const GameObject*, GameObject*>> objectPairs;
    std::vector<std::pair<const Component*, Component*>> componentPairs;
    // Copied with no parent, so an existing hierarchy does not see the copy until its references
    // have been remapped.
    GameObject& root = CopyHierarchy(original, nullptr, objectPairs, componentPairs);
    root.name_ = original.name_ + "(Clone)";
    const std::unordered_map<const GameObject*, GameObject*> objects(objectPairs.begin(), objectPairs.end());
    const std::unordered_map<const Component*, Component*> components(componentPairs.begin(), componentPairs.end());
    for (auto& [from, to] : componentPairs) RemapReferences(*to, objects, components);

    if (parent) {
        root.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&root.transform_);
        Transform::ForgetCachedPoses();
    }
    root.transform_.SetPosition(position);
    root.transform_.SetRotation(rotation);
    const bool liveParent = !parent || !parent->isTemplate_;
    // Under a template parent the copy remains a template: it joins no lists and none of its
    // components wake.
    if (!liveParent) return root;
    for (auto& [from, to] : objectPairs) to->isTemplate_ = false;
    if (!parent) roots_.push_back(&root);
    // Goes through the pairs, not the unordered maps, so that components enter the call lists in
    // hierarchy order.
    for (auto& [from, to] : objectPairs)
        for (auto& c : to->components_) {
            const uint32_t cb = c->type().callbacks;
            if (cb & kHasUpdate) updateList_.push_back(c.get());
            if (cb & kHasFixedUpdate) fixedList_.push_back(c.get());
            if (cb & kHasLateUpdate) lateList_.push_back(c.get());
        }
    // Comes last because it wakes components: by now the copy is placed, linked, remapped and
    // listed, so an Awake can use all of it. If the original has activeSelf_ false, the copy stays
    // asleep.
    UpdateActiveRecursive(root, parent ? parent->activeInHierarchy_ : true);
    return root;
}

}  // namespace eng
