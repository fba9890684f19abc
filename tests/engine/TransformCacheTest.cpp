#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"

namespace {

using eng::GameObject;
using eng::Quat;
using eng::Transform;
using eng::Vec3;

// World values built from the local ones alone, the way the transform defines them.
Quat ReferenceRotation(const Transform& t) {
    if (!t.parent()) return t.localRotation();
    return glm::normalize(ReferenceRotation(*t.parent()) * t.localRotation());
}

Vec3 ReferenceScale(const Transform& t) {
    return t.parent() ? ReferenceScale(*t.parent()) * t.localScale() : t.localScale();
}

struct Rig {
    eng::Engine engine;
    GameObject& root = engine.scene().CreateObject("Root");
    GameObject& middle = engine.scene().CreateObject("Middle", &root);
    GameObject& leaf = engine.scene().CreateObject("Leaf", &middle);
    GameObject& other = engine.scene().CreateObject("Other");
    GameObject& otherChild = engine.scene().CreateObject("OtherChild", &other);

    Rig() {
        root.transform().SetLocalEulerAngles({0, 30, 0});
        middle.transform().SetLocalEulerAngles({10, 0, 0});
        middle.transform().SetLocalScale({2, 1, 1});
        leaf.transform().SetLocalEulerAngles({0, 0, 45});
        other.transform().SetLocalEulerAngles({0, -60, 0});
        other.transform().SetLocalScale({1, 3, 1});
    }
};

// Each case warms every cached world value, makes one change, and checks the leaf's world
// values against a fresh computation: a cache that outlives the change shows here.
TEST(TransformCacheTest, WorldValuesFollowEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        bool leafStampGrows;
    };
    const Case cases[] = {
        {"root rotated", [](Rig& r) { r.root.transform().SetLocalEulerAngles({0, 75, 0}); }, true},
        {"middle scaled", [](Rig& r) { r.middle.transform().SetLocalScale({1, 4, 1}); }, true},
        {"leaf moved", [](Rig& r) { r.leaf.transform().SetLocalPosition({1, 2, 3}); }, true},
        // A transform without children keeps everyone else's cache: its own must still go.
        {"leaf rotated", [](Rig& r) { r.leaf.transform().SetLocalEulerAngles({20, 0, 5}); }, true},
        {"leaf scaled", [](Rig& r) { r.leaf.transform().SetLocalScale({1, 1, 5}); }, true},
        {"leaf rotated, then its root",
         [](Rig& r) {
             r.leaf.transform().SetRotation(eng::QuatFromEuler({0, 0, 90}));
             (void)r.leaf.transform().rotation();
             r.root.transform().SetLocalEulerAngles({0, 10, 0});
         },
         true},
        {"unrelated object rotated", [](Rig& r) { r.other.transform().SetLocalEulerAngles({5, 5, 5}); }, false},
        {"leaf put under another parent",
         [](Rig& r) { r.leaf.transform().SetParent(&r.other.transform(), false); }, true},
        {"middle put under another parent keeping its pose",
         [](Rig& r) { r.middle.transform().SetParent(&r.otherChild.transform(), true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const Transform& leaf = rig.leaf.transform();
        const uint64_t before = leaf.worldStamp();
        (void)leaf.rotation();
        (void)leaf.lossyScale();
        c.change(rig);
        const Quat rotation = leaf.rotation();
        const Quat expected = ReferenceRotation(leaf);
        EXPECT_EQ(rotation.w, expected.w);
        EXPECT_EQ(rotation.x, expected.x);
        EXPECT_EQ(rotation.y, expected.y);
        EXPECT_EQ(rotation.z, expected.z);
        EXPECT_EQ(leaf.lossyScale(), ReferenceScale(leaf));
        if (c.leafStampGrows)
            EXPECT_GT(leaf.worldStamp(), before);
        else
            EXPECT_EQ(leaf.worldStamp(), before);
    }
}

// The physics step rules out a whole subtree by its newest stamp: a change anywhere below
// must reach every ancestor, and only those.
TEST(TransformCacheTest, SubtreeStampReachesAncestorsOnly) {
    Rig rig;
    const uint64_t otherBefore = rig.other.transform().subtreeStamp();
    rig.leaf.transform().SetLocalPosition({0, 1, 0});
    const uint64_t leafStamp = rig.leaf.transform().worldStamp();
    EXPECT_EQ(rig.middle.transform().subtreeStamp(), leafStamp);
    EXPECT_EQ(rig.root.transform().subtreeStamp(), leafStamp);
    EXPECT_EQ(rig.other.transform().subtreeStamp(), otherBefore);
    // A moved subtree counts as changed below its new parent.
    rig.middle.transform().SetParent(&rig.otherChild.transform());
    EXPECT_GT(rig.other.transform().subtreeStamp(), otherBefore);
    EXPECT_GE(rig.other.transform().subtreeStamp(), rig.leaf.transform().worldStamp());
}

}  // namespace
