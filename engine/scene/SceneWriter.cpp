/*
 * Turns live objects into scene-file JSON by walking down the hierarchy. Write passes each root
 * and template to WriteObject, which writes the object's own values, hands each component to
 * WriteComponent and calls itself for each child. WriteComponent runs through the fields declared
 * by the component's type, and SlotJson chooses the written form from the field's kind. No state
 * is kept between calls, so a single object or component can also be written by itself.
 */
#include "engine/scene/SceneWriter.h"

#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneEnums.h"

namespace eng {
namespace {

using nlohmann::json;

// Climbs from the object to its root, putting each parent's name in front: C under B under A gives
// "A/B/C". A root gives just its name.
std::string PathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

json Vec3Json(const Vec3& v) { return FieldCodec::Write(FieldKind::Float3, &v); }

template <class T>
json AssetName(const void* slot) {
    const auto& asset = *static_cast<const std::shared_ptr<T>*>(slot);
    return asset ? json(asset->name) : json(nullptr);
}

// `slot` is untyped, so f.kind alone decides which type it is cast to; a kind that did not match
// the stored type would read the memory wrongly. An unset reference is written as null, which
// keeps the field visible in the output.
json SlotJson(const Component& c, const FieldInfo& f, const void* slot) {
    switch (f.kind) {
        case FieldKind::ObjectRef: {
            const GameObject* o = *static_cast<GameObject* const*>(slot);
            return o ? json("@" + PathOf(*o)) : json(nullptr);
        }
        case FieldKind::TransformRef: {
            const Transform* t = *static_cast<Transform* const*>(slot);
            return t ? json("@" + PathOf(t->gameObject())) : json(nullptr);
        }
        case FieldKind::ComponentRef: {
            const Component* target = f.refGet(const_cast<void*>(slot));
            return target ? json("@" + PathOf(target->gameObject()) + ":" + target->type().name) : json(nullptr);
        }
        case FieldKind::MaterialRef: return AssetName<Material>(slot);
        case FieldKind::PhysicMaterialRef: return AssetName<PhysicMaterial>(slot);
        case FieldKind::TextureRef: return AssetName<Texture>(slot);
        case FieldKind::SpriteRef: return AssetName<Sprite>(slot);
        case FieldKind::MeshRef: return AssetName<Mesh>(slot);
        case FieldKind::AudioClipRef: return AssetName<AudioClip>(slot);
        // Plain values end here; the enum lookup goes by component type and field name together.
        default: return FieldCodec::Write(f.kind, slot, SceneEnums::Find(c.type(), f.name));
    }
}

}  // namespace

json SceneWriter::WriteComponent(const Component& component) {
    json out = {{"type", component.type().name}};
    if (!component.enabled()) out["enabled"] = false;
    auto& c = const_cast<Component&>(component);  // field addresses are taken through a non-const component
    for (const FieldInfo& f : component.type().fields) {
        void* base = f.address(c);
        // `base` is the value itself for a single field but the whole container for a list, whose
        // elements are reached through listSize and listAt. An empty list is still written, as [].
        if (!f.isList) {
            out[f.name] = SlotJson(component, f, base);
            continue;
        }
        json list = json::array();
        for (size_t i = 0; i < f.listSize(base); ++i) list.push_back(SlotJson(component, f, f.listAt(base, i)));
        out[f.name] = std::move(list);
    }
    return out;
}

json SceneWriter::WriteObject(const GameObject& object) {
    const Transform& t = object.transform();
    const std::string& layerName = Layers::LayerToName(object.layer());
    json out = {{"name", object.name()}};
    // Tag, layer and active state are written only when they differ from "Untagged", 0 and true,
    // so a reader must take a missing key as that value. A layer without a name is written as its
    // number.
    if (object.tag() != "Untagged") out["tag"] = object.tag();
    if (object.layer() != 0) out["layer"] = layerName.empty() ? json(object.layer()) : json(layerName);
    if (!object.activeSelf()) out["active"] = false;
    out["position"] = Vec3Json(t.localPosition());
    out["rotation"] = Vec3Json(t.localEulerAngles());
    out["scale"] = Vec3Json(t.localScale());
    json components = json::array();
    for (const auto& c : object.components()) components.push_back(WriteComponent(*c));
    if (!components.empty()) out["components"] = std::move(components);
    json children = json::array();
    for (const Transform* child : t.children()) children.push_back(WriteObject(child->gameObject()));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

json SceneWriter::Write(const std::vector<GameObject*>& roots, const std::vector<GameObject*>& templates) {
    json objects = json::array(), prototypes = json::array();
    for (const GameObject* o : roots) objects.push_back(WriteObject(*o));
    for (const GameObject* o : templates) prototypes.push_back(WriteObject(*o));
    return {{"objects", std::move(objects)}, {"templates", std::move(prototypes)}};
}

}  // namespace eng
