#include <gtest/gtest.h>

#include <limits>

#include "engine/Scene.h"
#include "tests/physics/PhysicsTestContext.h"

namespace {

using eng::GameObject;
using eng::Layers;
using eng::RaycastHit;
using eng::Vec3;
using physics_test::PhysicsTestContext;

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

TEST(QueryTest, RaycastFindsTheClosestColliderOnTheMaskedLayers) {
    PhysicsTestContext t;
    const int nearLayer = Layers::Define("RayNear");
    const int farLayer = Layers::Define("RayFar");
    GameObject& nearBox = t.Box("Near", {0, 0, 2}, {1, 1, 1});
    GameObject& farBox = t.Box("Far", {0, 0, 5}, {1, 1, 1});
    GameObject& zone = t.Box("Zone", {0, 0, 1}, {1, 1, 0.2f}, eng::kQuatIdentity, true);  // Default layer
    nearBox.SetLayer(nearLayer);
    farBox.SetLayer(farLayer);

    RaycastHit hit;
    ASSERT_TRUE(t.physics().Raycast({0, 0, 0}, {0, 0, 2}, kUnlimited, 1u << farLayer, hit));
    EXPECT_EQ(hit.gameObject, &farBox) << "the nearer box is on another layer";
    EXPECT_EQ(hit.collider, farBox.GetComponent<eng::BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "direction need not be a unit vector";
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, Layers::GetMask({"RayNear", "RayFar"}), hit));
    EXPECT_EQ(hit.gameObject, &nearBox);
    ASSERT_TRUE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, ~0u, hit));
    EXPECT_EQ(hit.gameObject, &zone) << "rays meet trigger colliders too";

    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, 1u << farLayer, hit)) << "out of reach";
    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, 0u, hit));
    EXPECT_FALSE(t.physics().Raycast({0, 0, 0}, {0, 0, 0}, kUnlimited, ~0u, hit)) << "no direction, no hit";
}

TEST(QueryTest, RaycastNamesTheChildColliderOfACompoundBody) {
    PhysicsTestContext t;
    const int panelLayer = Layers::Define("RayPanel");
    GameObject& body = t.Ball("Body", {0, 0, 3});
    PhysicsTestContext::Body(body).isKinematic = true;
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
        PhysicsTestContext t;
        if (ignore) t.physics().SetIgnoreLayerCollision(panelLayer, 0);
        EXPECT_EQ(t.physics().GetIgnoreLayerCollision(0, panelLayer), ignore);
        GameObject& panel = t.Box("Panel", {0, -0.05f, 0}, {2, 0.1f, 2});
        panel.SetLayer(panelLayer);
        GameObject& ball = t.Ball("Ball", {0, 0.5f, 0});
        t.Step(60);
        if (ignore) EXPECT_LT(ball.transform().position().y, -0.5f) << "the ball falls through the panel";
        else EXPECT_NEAR(ball.transform().position().y, 0.1f, 0.01f) << "the ball rests on the panel";
        RaycastHit hit;
        EXPECT_TRUE(t.physics().Raycast({0, 5, 0}, {0, -1, 0}, kUnlimited, 1u << panelLayer, hit));
    }
}

TEST(QueryTest, IgnoringLayersAfterContactSeparatesThemAndAllowingAgainRestoresIt) {
    const int panelLayer = Layers::Define("HitPanel");
    PhysicsTestContext t;
    GameObject& panel = t.Box("Panel", {0, -0.05f, 0}, {2, 0.1f, 2});
    panel.SetLayer(panelLayer);
    GameObject& ball = t.Ball("Ball", {-0.5f, 0.1f, 0});
    GameObject& other = t.Ball("Other", {0.5f, 0.1f, 0});
    t.Step(30);
    other.SetLayer(panelLayer);  // the layer counts when pairs are made
    t.physics().SetIgnoreLayerCollision(panelLayer, 0);
    t.physics().SetIgnoreLayerCollision(panelLayer, 0, false);
    t.physics().SetIgnoreLayerCollision(panelLayer, 0);
    t.Step(30);
    EXPECT_LT(ball.transform().position().y, -0.2f) << "the resting ball drops once its pair is ignored";
    EXPECT_NEAR(other.transform().position().y, 0.1f, 0.01f) << "same-layer contact stays";
}

}  // namespace
