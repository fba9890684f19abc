/*
 * Checks what raycasts report and whether the physics world keeps its colliders in line with
 * layers and transforms. The first tests cast rays at small scenes and check the object, distance
 * and layer filtering. The next two let balls rest on or fall through a panel to show which layer
 * pairs collide. The last two move, reparent or rescale static colliders after a few quiet steps,
 * then use rays to find where the shapes really are.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/Scene.h"
#include "tests/physics/PhysicsTestContext.h"

namespace {

using eng::GameObject;
using eng::Layers;
using eng::RaycastHit;
using eng::Vec3;
using physics_test::PhysicsTestContext;

// Passed as the ray's reach when distance should not limit the hit.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

TEST(QueryTest, RaycastFindsTheClosestColliderOnTheMaskedLayers) {
    PhysicsTestContext t;
    // Define gives a layer index, while Raycast takes a bit mask, hence the shifts by the layer
    // below.
    const int nearLayer = Layers::Define("RayNear");
    const int farLayer = Layers::Define("RayFar");
    GameObject& nearBox = t.Box("Near", {0, 0, 2}, {1, 1, 1});
    GameObject& farBox = t.Box("Far", {0, 0, 5}, {1, 1, 1});
    GameObject& zone = t.Box("Zone", {0, 0, 1}, {1, 1, 0.2f}, eng::kQuatIdentity, true);  // Default layer
    nearBox.SetLayer(nearLayer);
    farBox.SetLayer(farLayer);

    RaycastHit hit;
    // No step has run yet, so the ray must already see the new objects and their layers. The far
    // box's front face is at 5 - 0.5 = 4.5; a distance counted in lengths of the direction (0, 0,
    // 2) would be 2.25 instead.
    ASSERT_TRUE(t.physics().Raycast({0, 0, 0}, {0, 0, 2}, kUnlimited, 1u << farLayer, hit));
    EXPECT_EQ(hit.gameObject, &farBox) << "the nearer box is on another layer";
    EXPECT_EQ(hit.collider, farBox.GetComponent<eng::BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "direction need not be a unit vector";
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, Layers::GetMask({"RayNear", "RayFar"}), hit));
    EXPECT_EQ(hit.gameObject, &nearBox);
    // With all layers in the mask the zone's face at z = 0.9 comes before the near box's at 1.5.
    ASSERT_TRUE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, ~0u, hit));
    EXPECT_EQ(hit.gameObject, &zone) << "rays meet trigger colliders too";

    // The reach of 4.0 ends before the far box's face at 4.5.
    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, 1u << farLayer, hit)) << "out of reach";
    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, 0u, hit));
    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, {0, 0, 0}, kUnlimited, ~0u, hit)) << "no direction, no hit";
}

TEST(QueryTest, RaycastNamesTheChildColliderOfACompoundBody) {
    PhysicsTestContext t;
    const int panelLayer = Layers::Define("RayPanel");
    GameObject& body = t.Ball("Body", {0, 0, 3});
    PhysicsTestContext::Body(body).isKinematic = true;
    // The arm has no body of its own and belongs to its parent's, yet the hit must name the arm
    // and its collider. The box is centred at z = 3, so its face is at 3 - 0.25 = 2.75.
    GameObject& arm = t.scene().CreateObject("Arm", &body);
    arm.transform().SetLocalPosition({2, 0, 0});
    arm.SetLayer(panelLayer);
    auto& armBox = PhysicsTestContext::AddBox(arm, {0.5f, 0.5f, 0.5f}, eng::kVec3Zero);

    RaycastHit hit;
    ASSERT_TRUE(t.physics().Raycast({2, 0, 0}, {0, 0, 1}, kUnlimited, 1u << panelLayer, hit));
    EXPECT_EQ(hit.collider, &armBox);
    EXPECT_EQ(hit.gameObject, &arm);
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, 1u << panelLayer, hit))
        << "the body's own sphere is on the Default layer";
}

TEST(QueryTest, IgnoredLayerPairsDoNotCollideButStillMeetRays) {
    const int panelLayer = Layers::Define("HitPanel");
    for (const bool ignore : {false, true}) {
        // A fresh world for each pass, so the ignored pair and the fallen ball do not carry over.
        PhysicsTestContext t;
        if (ignore) t.physics().SetIgnoreLayerCollision(panelLayer, 0);
        // Asked with the layers swapped, because the setting has to hold in both orders. Layer 0
        // is Default, where the ball stays.
        EXPECT_EQ(t.physics().GetIgnoreLayerCollision(0, panelLayer), ignore);
        GameObject& panel = t.Box("Panel", {0, -0.05f, 0}, {2, 0.1f, 2});
        panel.SetLayer(panelLayer);
        GameObject& ball = t.Ball("Ball", {0, 0.5f, 0});
        t.Step(60);
        if (ignore) EXPECT_LT(ball.transform().position().y, -0.5f) << "the ball falls through the panel";
        else EXPECT_NEAR(ball.transform().position().y, 0.1f, 0.01f) << "the ball rests on the panel";
        RaycastHit hit;
        // The mask leaves out the ball, so the hit can only come from the panel, whose collider
        // must still answer rays while its pair is ignored.
        EXPECT_TRUE(t.physics().Raycast({0, 5, 0}, {0, -1, 0}, kUnlimited, 1u << panelLayer, hit));
    }
}

TEST(QueryTest, IgnoringLayersAfterContactSeparatesThemAndAllowingAgainRestoresIt) {
    const int panelLayer = Layers::Define("HitPanel");
    PhysicsTestContext t;
    GameObject& panel = t.Box("Panel", {0, -0.05f, 0}, {2, 0.1f, 2});
    panel.SetLayer(panelLayer);
    // Both balls start touching the panel, whose top is at y = 0, so contacts exist before any
    // layer changes.
    GameObject& ball = t.Ball("Ball", {-0.5f, 0.1f, 0});
    GameObject& other = t.Ball("Other", {0.5f, 0.1f, 0});
    t.Step(30);
    other.SetLayer(panelLayer);  // the layer counts when pairs are made
    // Switched on, off and on again without a step in between: the next step must act on the final
    // state, which is ignored.
    t.physics().SetIgnoreLayerCollision(panelLayer, 0);
    t.physics().SetIgnoreLayerCollision(panelLayer, 0, false);
    t.physics().SetIgnoreLayerCollision(panelLayer, 0);
    t.Step(30);
    EXPECT_LT(ball.transform().position().y, -0.2f) << "the resting ball drops once its pair is ignored";
    // This ball now shares the panel's layer, and only the pair of that layer with layer 0 is
    // ignored.
    EXPECT_NEAR(other.transform().position().y, 0.1f, 0.01f) << "same-layer contact stays";
}

}  // namespace

// Most steps the world rules out a static collider by its parent alone; each way a
// static can move must still carry its collider along, after quiet steps as well.
TEST(QueryTest, StaticCollidersFollowEveryKindOfMove) {
    // A static box two levels down a hierarchy and another with no parent. The members initialise
    // in the order they are declared, so the context has to come first and each parent before its
    // child.
    struct Rig {
        PhysicsTestContext t;
        GameObject& grand = t.scene().CreateObject("Grand");
        GameObject& parent = t.scene().CreateObject("Parent", &grand);
        GameObject& child = t.scene().CreateObject("Child", &parent);
        GameObject& other = t.scene().CreateObject("Other");
        GameObject* root = nullptr;
        Rig() {
            PhysicsTestContext::AddBox(child, {1, 1, 1}, eng::kVec3Zero);
            root = &t.Box("Root", {0, 0, 10}, {1, 1, 1});
            other.transform().SetPosition({0, 0, -10});
            t.Step(3);  // quiet steps: from here on statics are ruled out by their parents
        }
        // What a ray straight down at (x, z) meets first.
        const GameObject* Below(float x, float z) {
            // A null result means the ray met nothing, so a collider left behind at its old place
            // shows up as a failed comparison rather than a crash.
            RaycastHit hit;
            if (!t.physics().Raycast({x, 10, z}, {0, -1, 0}, kUnlimited, ~0u, hit)) return nullptr;
            return hit.gameObject;
        }
    };
    struct Case {
        const char* name;
        std::function<void(Rig&)> move;
        // Both are checked in each case, so a move must carry the right box and leave the other
        // where it was.
        Vec3 rootAt, childAt;  // where each box stands afterwards
    };
    // Passing false to SetParent keeps the local position, so the child, at local zero, lands on
    // Other at z = -10.
    const Case cases[] = {
        {"root static written", [](Rig& r) { r.root->transform().SetPosition({5, 0, 10}); }, {5, 0, 10}, {0, 0, 0}},
        {"child static written", [](Rig& r) { r.child.transform().SetLocalPosition({5, 0, 0}); }, {0, 0, 10}, {5, 0, 0}},
        {"parent moved", [](Rig& r) { r.parent.transform().SetLocalPosition({-5, 0, 0}); }, {0, 0, 10}, {-5, 0, 0}},
        {"grandparent moved", [](Rig& r) { r.grand.transform().SetPosition({0, 0, 4}); }, {0, 0, 10}, {0, 0, 4}},
        {"child put under another parent",
         [](Rig& r) { r.child.transform().SetParent(&r.other.transform(), false); }, {0, 0, 10}, {0, 0, -10}},
        {"child put under another parent, which then moves",
         [](Rig& r) {
             r.child.transform().SetParent(&r.other.transform(), false);
             // Lets the world settle under the new parent first, so the move that follows must be
             // noticed through Other and not through the old parent.
             r.t.Step(3);
             r.other.transform().SetPosition({3, 0, -10});
         },
         {0, 0, 10}, {3, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.move(rig);
        // A single step has to be enough to bring the collider along.
        rig.t.Step();
        EXPECT_EQ(rig.Below(c.rootAt.x, c.rootAt.z), rig.root);
        EXPECT_EQ(rig.Below(c.childAt.x, c.childAt.z), &rig.child);
        // More quiet steps, in case the shape is put back at an outdated pose once nothing moves.
        rig.t.Step(3);
        EXPECT_EQ(rig.Below(c.childAt.x, c.childAt.z), &rig.child) << "and it stays there";
    }
}

// Shapes are rebuilt at a new world scale however the scale came about.
TEST(QueryTest, StaticCollidersGrowWithTheirParentsScale) {
    // The ray at x = 1.5 tells the scales apart: the unit box reaches x = 0.5 and is missed, while
    // at scale 4 it reaches 2 and is hit.
    PhysicsTestContext t;
    GameObject& parent = t.scene().CreateObject("Parent");
    GameObject& child = t.scene().CreateObject("Child", &parent);
    PhysicsTestContext::AddBox(child, {1, 1, 1}, eng::kVec3Zero);
    t.Step(3);
    parent.transform().SetLocalPosition({0, 0, 0});  // a move that leaves the scale: it was checked
    t.Step();
    RaycastHit hit;
    EXPECT_FALSE(t.physics().Raycast({1.5f, 10, 0}, {0, -1, 0}, kUnlimited, ~0u, hit));
    parent.transform().SetLocalScale({4, 1, 1});
    t.Step();
    ASSERT_TRUE(t.physics().Raycast({1.5f, 10, 0}, {0, -1, 0}, kUnlimited, ~0u, hit));
    EXPECT_EQ(hit.gameObject, &child);
    GameObject& other = t.scene().CreateObject("Other");
    // Quiet steps again, so the change of parent is the only thing that can reveal the new scale.
    t.Step(3);
    child.transform().SetParent(&other.transform(), false);  // back to scale 1
    t.Step();
    EXPECT_FALSE(t.physics().Raycast({1.5f, 10, 0}, {0, -1, 0}, kUnlimited, ~0u, hit));
}
