#pragma once
// Component type descriptions: each component class declares its fields once, in a
// static Describe(Fields<T>&), and the scene loader, template copies and tests use
// that one list. A field is addressed by name; references to other scene objects
// and components are remapped when a template is copied.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Component;
class GameObject;
class Transform;
struct TypeInfo;

// Shared assets a field can refer to; defined in engine/Assets.h.
struct Material;
struct PhysicMaterial;
struct Texture;
struct Sprite;
struct Mesh;
struct AudioClip;

enum class FieldKind : uint8_t {
    Bool,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Float2,
    Float3,
    Float4,
    Rgba,
    Rectangle,
    Enum,          // stored as a 32-bit integer
    ObjectRef,     // GameObject*
    TransformRef,  // Transform*
    ComponentRef,  // T* with T a component type
    MaterialRef,   // std::shared_ptr<Material>
    PhysicMaterialRef,
    TextureRef,
    SpriteRef,
    MeshRef,
    AudioClipRef,
};

const char* FieldKindName(FieldKind kind);

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int32;
    bool isList = false;                          // std::vector of the kind
    const TypeInfo* (*componentType)() = nullptr;  // for ComponentRef: the referenced type
    // Address of the field (the scalar, or the std::vector for a list) in a component.
    std::function<void*(Component&)> address;
    // List access; only set when isList.
    std::function<size_t(void*)> listSize;
    std::function<void(void*, size_t)> listResize;
    std::function<void*(void*, size_t)> listAt;
    // Component references: read and write a slot holding a T* as Component*.
    Component* (*refGet)(void* slot) = nullptr;
    void (*refSet)(void* slot, Component* value) = nullptr;
};

enum CallbackMask : uint32_t {
    kHasUpdate = 1u << 0,
    kHasFixedUpdate = 1u << 1,
    kHasLateUpdate = 1u << 2,
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> create;
    uint32_t callbacks = 0;
    const TypeInfo* base = nullptr;
    // True when a component of this type is also of type `other` (dynamic check).
    std::function<bool(const Component&)> isInstance;

    const FieldInfo* FindField(std::string_view fieldName) const;

    template <class T>
    static const TypeInfo& Of();
};

namespace detail {

template <class T>
struct FieldTraits;

#define ENG_FIELD_TRAIT(Type, Kind)                              \
    template <>                                                 \
    struct FieldTraits<Type> {                                  \
        static constexpr FieldKind kind = FieldKind::Kind;      \
        static constexpr bool isComponent = false;             \
    };
ENG_FIELD_TRAIT(bool, Bool)
ENG_FIELD_TRAIT(int32_t, Int32)
ENG_FIELD_TRAIT(int64_t, Int64)
ENG_FIELD_TRAIT(float, Float)
ENG_FIELD_TRAIT(double, Double)
ENG_FIELD_TRAIT(std::string, String)
ENG_FIELD_TRAIT(Vec2, Float2)
ENG_FIELD_TRAIT(Vec3, Float3)
ENG_FIELD_TRAIT(Vec4, Float4)
ENG_FIELD_TRAIT(Color, Rgba)
ENG_FIELD_TRAIT(Rect, Rectangle)
ENG_FIELD_TRAIT(GameObject*, ObjectRef)
ENG_FIELD_TRAIT(Transform*, TransformRef)
ENG_FIELD_TRAIT(std::shared_ptr<Material>, MaterialRef)
ENG_FIELD_TRAIT(std::shared_ptr<PhysicMaterial>, PhysicMaterialRef)
ENG_FIELD_TRAIT(std::shared_ptr<Texture>, TextureRef)
ENG_FIELD_TRAIT(std::shared_ptr<Sprite>, SpriteRef)
ENG_FIELD_TRAIT(std::shared_ptr<Mesh>, MeshRef)
ENG_FIELD_TRAIT(std::shared_ptr<AudioClip>, AudioClipRef)
#undef ENG_FIELD_TRAIT

template <class T>
struct FieldTraits<T*> {
    static_assert(std::is_base_of_v<Component, T>, "pointer fields must point to components");
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static constexpr bool isComponent = true;
    using Pointee = T;
};

template <class T>
constexpr FieldKind KindOf() {
    if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int32_t), "enum fields are 32-bit");
        return FieldKind::Enum;
    } else {
        return FieldTraits<T>::kind;
    }
}

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

}  // namespace detail

template <class C>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class T>
    Fields& operator()(const char* name, T C::*member) {
        FieldInfo f;
        f.name = name;
        f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            f.isList = true;
            f.kind = detail::KindOf<E>();
            SetComponentType<E>(f);
            f.listSize = [](void* v) { return static_cast<std::vector<E>*>(v)->size(); };
            f.listResize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
            f.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
        } else {
            f.kind = detail::KindOf<T>();
            SetComponentType<T>(f);
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    template <class T>
    static void SetComponentType(FieldInfo& f) {
        if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, GameObject*> && !std::is_same_v<T, Transform*>) {
            using P = std::remove_pointer_t<T>;
            f.componentType = [] { return &TypeInfo::Of<P>(); };
            f.refGet = [](void* slot) -> Component* { return *static_cast<P**>(slot); };
            f.refSet = [](void* slot, Component* value) { *static_cast<P**>(slot) = dynamic_cast<P*>(value); };
        }
    }

    TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeInfo::Of() {
    static const TypeInfo info = [] {
        TypeInfo ti;
        ti.name = T::kTypeName;
        ti.create = []() -> std::unique_ptr<Component> {
            if constexpr (std::is_abstract_v<T>) return nullptr;
            else return std::make_unique<T>();
        };
        ti.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (!std::is_same_v<typename T::BaseType, Component>) {
            ti.base = &TypeInfo::Of<typename T::BaseType>();
            ti.fields = ti.base->fields;
            ti.callbacks = ti.base->callbacks;
        }
        Fields<T> describer(ti);
        T::Describe(describer);
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) ti.callbacks |= kHasUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) ti.callbacks |= kHasFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) ti.callbacks |= kHasLateUpdate;
        return ti;
    }();
    return info;
}

// Every component type the loader may create, by name.
class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Add(TypeInfo::Of<T>());
    }
    static void Add(const TypeInfo& info);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

}  // namespace eng
