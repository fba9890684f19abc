/*
 * Checks the camera's mappings between screen pixels, world rays and clip space against plain
 * trigonometry and against each other. The fixture places a turned camera in a fresh engine, and a
 * test changes only what it needs, such as the view rectangle, the target texture or the
 * orthographic mode. The screen size is handed to the camera's calls, so the worked numbers rest
 * on the 1080 by 2340 given here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/components/Camera.h"

namespace {

using eng::Camera;
using eng::Vec2;
using eng::Vec3;

constexpr float kTol = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Rounding can bring the dot product of unit vectors just past 1, where acos gives NaN; the clamp
// prevents that.
float AngleDegrees(const Vec3& a, const Vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class CameraTest : public ::testing::Test {
protected:
    // Off the origin and turned about two axes, so a result left in camera space would not match.
    CameraTest() {
        object.transform().SetPosition(Vec3(1.0f, 2.0f, -3.0f));
        object.transform().SetEulerAngles(Vec3(30.0f, 40.0f, 0.0f));
        camera.fieldOfView = 50.0f;
    }
    eng::Engine engine;
    eng::GameObject& object = engine.scene().CreateObject("Camera");
    Camera& camera = object.AddComponent<Camera>();
    const Vec2 screen{1080.0f, 2340.0f};
};

TEST_F(CameraTest, RayThroughScreenCentreIsForwardFromTheNearPlane) {
    const eng::Ray ray = camera.ScreenPointToRay(screen * 0.5f, screen);
    ExpectNear(ray.direction, object.transform().forward());
    ExpectNear(ray.origin, object.transform().position() + object.transform().forward() * camera.nearClipPlane);
}

TEST_F(CameraTest, EdgeAndCornerRaysOpenAtTheFieldOfView) {
    const float halfV = camera.fieldOfView * 0.5f;
    const float aspect = screen.x / screen.y;
    // The field of view is vertical, and the aspect scales the tangent, not the angle: tan 25
    // degrees * 0.4615 = 0.2152, which is about 12.15 degrees.
    const float halfH = glm::degrees(std::atan(std::tan(glm::radians(halfV)) * aspect));
    const Vec3 forward = object.transform().forward();
    const Vec3 up = object.transform().up();
    const Vec3 right = object.transform().right();

    const Vec3 top = camera.ScreenPointToRay(Vec2(screen.x * 0.5f, screen.y), screen).direction;
    const Vec3 bottom = camera.ScreenPointToRay(Vec2(screen.x * 0.5f, 0.0f), screen).direction;
    const Vec3 rightEdge = camera.ScreenPointToRay(Vec2(screen.x, screen.y * 0.5f), screen).direction;
    EXPECT_NEAR(AngleDegrees(top, forward), halfV, 1e-2f);
    EXPECT_NEAR(AngleDegrees(top, bottom), camera.fieldOfView, 1e-2f);
    EXPECT_NEAR(AngleDegrees(rightEdge, forward), halfH, 1e-2f);
    EXPECT_GT(glm::dot(top, up), 0.0f) << "pixel rows count from the bottom";
    EXPECT_GT(glm::dot(rightEdge, right), 0.0f);

    // The upper right corner is the sum of both offsets at unit depth.
    const Vec3 corner = camera.ScreenPointToRay(screen, screen).direction;
    const float t = std::tan(glm::radians(halfV));
    ExpectNear(corner, glm::normalize(forward + up * t + right * t * aspect));
}

TEST_F(CameraTest, ScreenAndWorldConversionsAndMatricesAgree) {
    camera.rect = eng::Rect{0.25f, 0.1f, 0.5f, 0.6f};  // a sub-view: pixels still count on the whole screen
    // Inside the sub-view: read as fractions of the screen, the rect spans 270 to 810 across and
    // 234 to 1638 up.
    const Vec2 pixel(400.0f, 900.0f);
    const eng::Ray ray = camera.ScreenPointToRay(pixel, screen);
    const Vec3 world = ray.GetPoint(7.5f);

    const Vec3 back = camera.WorldToScreenPoint(world, screen);
    EXPECT_NEAR(back.x, pixel.x, 1e-2f);
    EXPECT_NEAR(back.y, pixel.y, 1e-2f);
    // The 7.5 runs along the slanted ray from the near plane, so the depth is found by projecting
    // onto the forward axis.
    const float depth = glm::dot(world - object.transform().position(), object.transform().forward());
    EXPECT_NEAR(back.z, depth, kTol);
    ExpectNear(camera.ScreenToWorldPoint(Vec3(pixel, depth), screen), world, 1e-3f);

    // The renderer's matrices put the point at the same place of the viewport.
    const glm::vec4 clip = camera.ProjectionMatrix(screen) * camera.worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const Vec2 ndc = Vec2(clip) / clip.w;
    const eng::Rect px = camera.PixelRect(screen);
    // Maps -1..1 onto the viewport: pixel x 400 belongs to ndc.x = 2 * 130 / 540 - 1, about
    // -0.519.
    EXPECT_NEAR(px.x + (ndc.x + 1.0f) * 0.5f * px.width, pixel.x, 1e-2f);
    EXPECT_NEAR(px.y + (ndc.y + 1.0f) * 0.5f * px.height, pixel.y, 1e-2f);
    EXPECT_GT(clip.w, 0.0f) << "a point in front of the camera is in front in clip space";

    // The centre of the sub-view, not of the screen, looks straight ahead.
    const Vec2 viewCentre(px.x + px.width * 0.5f, px.y + px.height * 0.5f);
    // The sub-view's centre is (540, 936), while the screen's is (540, 1170).
    ExpectNear(camera.ScreenPointToRay(viewCentre, screen).direction, object.transform().forward());
}

TEST_F(CameraTest, TargetTextureSetsTheAspectAndPixelSpace) {
    camera.targetTexture = std::make_shared<eng::Texture>();
    camera.targetTexture->width = 512;
    camera.targetTexture->height = 256;
    EXPECT_FLOAT_EQ(camera.Aspect(screen), 2.0f);
    // Pixels now count on the 512 by 256 texture, so (256, 128) is its centre whatever screen size
    // is passed in.
    ExpectNear(camera.ScreenPointToRay(Vec2(256.0f, 128.0f), screen).direction, object.transform().forward());
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    camera.orthographic = true;
    camera.orthographicSize = 4.0f;
    const eng::Ray corner = camera.ScreenPointToRay(Vec2(0.0f, 0.0f), screen);
    ExpectNear(corner.direction, object.transform().forward());
    const Vec3 offset = corner.origin - object.transform().position();
    // orthographicSize is half the view's height, so the lower left corner lies 4 down and 4 *
    // 1080 / 2340 = 1.846 left. The near plane offset runs along forward and drops out of both dot
    // products.
    EXPECT_NEAR(glm::dot(offset, object.transform().up()), -4.0f, kTol);
    EXPECT_NEAR(glm::dot(offset, object.transform().right()), -4.0f * screen.x / screen.y, kTol);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    object.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &camera);
    object.SetActive(false);
    // An inactive object takes its camera out of the search though the tag stays.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
