/*
 * Supplies components whose members can be reached by text key: Describe hands the field visitor a
 * key and a member pointer for each listed field, and kTypeName gives the type's own text name.
 * One component is pure data, covering plain values, references and shared assets, mostly both
 * singly and as lists. The other copies its state into separate members during Awake and OnEnable,
 * so a test can later tell what was already set at those moments.
 */
#pragma once
// Components with one field of every kind, for the scene-file tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace scenetest {

// The underlying type is fixed at 32 bits, so an enum field has the same size as an int32_t field
// while staying a distinct type to the templates.
enum class Speed : int32_t { Off = 0, Slow = 1, Fast = 2 };

class AllKinds : public eng::ComponentOf<AllKinds> {
public:
    static constexpr const char* kTypeName = "TestAllKinds";
    // The calls chain because each one yields something that can be called again. Declaring a
    // member is not enough to have it visited: it needs its own key here too.
    static void Describe(eng::Fields<AllKinds>& f) {
        f("flag", &AllKinds::flag)("count", &AllKinds::count)("total", &AllKinds::total)("speed", &AllKinds::speed)(
            "precise", &AllKinds::precise)("label", &AllKinds::label)("offset", &AllKinds::offset)(
            "point", &AllKinds::point)("quad", &AllKinds::quad)("tint", &AllKinds::tint)("area", &AllKinds::area)(
            "mode", &AllKinds::mode)("target", &AllKinds::target)("anchor", &AllKinds::anchor)(
            "peer", &AllKinds::peer)("material", &AllKinds::material)("surface", &AllKinds::surface)(
            "texture", &AllKinds::texture)("sprite", &AllKinds::sprite)("mesh", &AllKinds::mesh)(
            "clip", &AllKinds::clip)("counts", &AllKinds::counts)("totals", &AllKinds::totals)(
            "speeds", &AllKinds::speeds)("precises", &AllKinds::precises)("labels", &AllKinds::labels)(
            "offsets", &AllKinds::offsets)("points", &AllKinds::points)("quads", &AllKinds::quads)(
            "tints", &AllKinds::tints)("areas", &AllKinds::areas)("modes", &AllKinds::modes)(
            "targets", &AllKinds::targets)("anchors", &AllKinds::anchors)("peers", &AllKinds::peers)(
            "materials", &AllKinds::materials)("surfaces", &AllKinds::surfaces)("textures", &AllKinds::textures)(
            "sprites", &AllKinds::sprites)("meshes", &AllKinds::meshes)("clips", &AllKinds::clips);
    }

    bool flag = false;
    int32_t count = 0;
    int64_t total = 0;
    // A plain float, unrelated to the enum Speed; the enum field is mode.
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    eng::Vec2 offset{0.0f};
    eng::Vec3 point{0.0f};
    eng::Vec4 quad{0.0f};
    eng::Color tint;
    eng::Rect area;
    Speed mode = Speed::Off;
    // Raw pointers refer to objects owned elsewhere and start null, whereas the assets below are
    // held through shared_ptr and share ownership.
    eng::GameObject* target = nullptr;
    eng::Transform* anchor = nullptr;
    AllKinds* peer = nullptr;
    std::shared_ptr<eng::Material> material;
    std::shared_ptr<eng::PhysicMaterial> surface;
    std::shared_ptr<eng::Texture> texture;
    std::shared_ptr<eng::Sprite> sprite;
    std::shared_ptr<eng::Mesh> mesh;
    std::shared_ptr<eng::AudioClip> clip;

    // Lists matching the single fields above in the same order, all starting empty. Only flag has
    // no list counterpart.
    std::vector<int32_t> counts;
    std::vector<int64_t> totals;
    std::vector<float> speeds;
    std::vector<double> precises;
    std::vector<std::string> labels;
    std::vector<eng::Vec2> offsets;
    std::vector<eng::Vec3> points;
    std::vector<eng::Vec4> quads;
    std::vector<eng::Color> tints;
    std::vector<eng::Rect> areas;
    std::vector<Speed> modes;
    std::vector<eng::GameObject*> targets;
    std::vector<eng::Transform*> anchors;
    std::vector<AllKinds*> peers;
    std::vector<std::shared_ptr<eng::Material>> materials;
    std::vector<std::shared_ptr<eng::PhysicMaterial>> surfaces;
    std::vector<std::shared_ptr<eng::Texture>> textures;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    std::vector<std::shared_ptr<eng::Mesh>> meshes;
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
};

// Records what it saw when it woke up, to show that fields and references are in
// place before Awake.
class Watcher : public eng::ComponentOf<Watcher> {
public:
    static constexpr const char* kTypeName = "TestWatcher";
    // The members that record observations are left out, so they change only through the hooks
    // below.
    static void Describe(eng::Fields<Watcher>& f) { f("value", &Watcher::value)("partner", &Watcher::partner); }

    // Shared by all instances and not reset here, so a test must zero it or compare against an
    // earlier reading.
    static inline int awakeCount = 0;
    float value = 0.0f;
    eng::GameObject* partner = nullptr;
    // Differs from value's default of 0, so an Awake that never ran (-1) can be told from one that
    // ran before value was set (0).
    float valueAtAwake = -1.0f;
    bool partnerAtAwake = false;
    bool partnerActiveAtEnable = false;

    void Awake() override {
        ++awakeCount;
        valueAtAwake = value;
        partnerAtAwake = partner != nullptr;
    }
    // A null partner gives false without being dereferenced. Each enable overwrites the result, so
    // it reflects the latest one.
    void OnEnable() override { partnerActiveAtEnable = partner && partner->activeInHierarchy(); }
};

void RegisterTestComponents();

}  // namespace scenetest
