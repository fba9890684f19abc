#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/components/Camera.h"
#include "presentation/Camera3DAspectFix.h"
#include "presentation/CameraAdjuster3D.h"
#include "presentation/MainCamera.h"

namespace {

using game::Camera3DAspectFix;
using game::CameraAdjuster3D;
using game::MainCamera;

constexpr float kSceneFov = 60.0f;

struct Device {
    const char* name;
    int width, height;
    eng::Rect safeArea;  // notch and gesture bar taken off; the fit uses the whole screen
};

// A phone of the design ratio, a tall phone with a safe area, a 3:4 tablet.
const Device kPhone916{"720x1280", 720, 1280, {0, 0, 720, 1280}};
const Device kTallPhone{"1080x2340", 1080, 2340, {0, 66, 1080, 2190}};
const Device kTablet34{"1536x2048", 1536, 2048, {0, 0, 1536, 2048}};

class CameraFitTest : public ::testing::Test {
protected:
    eng::Engine engine;

    void Use(const Device& d) {
        engine.screen().width = d.width;
        engine.screen().height = d.height;
        engine.screen().safeArea = d.safeArea;
    }
    // Components act when their object first becomes active, as a scene load does.
    template <class Fit, class Configure>
    eng::Camera& FitCamera(Configure configure) {
        eng::GameObject& o = engine.scene().CreateObject("Camera");
        o.SetActive(false);
        eng::Camera& camera = o.AddComponent<eng::Camera>();
        camera.fieldOfView = kSceneFov;
        configure(o.AddComponent<Fit>(), camera);
        o.SetActive(true);
        return camera;
    }
    static float TanHalf(float fovDegrees) { return std::tan(glm::radians(fovDegrees) * 0.5f); }
};

TEST_F(CameraFitTest, MainCameraKeepsTheWidthOfANineBySixteenScreen) {
    struct Case {
        Device device;
        float tangentGrowth;  // of half the vertical view
    };
    const Case cases[] = {
        {kPhone916, 1.0f},
        {{"1080x1920", 1080, 1920, {0, 0, 1080, 1920}}, 1.0f},
        {kTallPhone, 2340.0f / 1920.0f},
        {kTablet34, (2048.0f / 16.0f) * (9.0f / 1536.0f)},  // wider: the view narrows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.name);
        Use(c.device);
        eng::Camera& camera = FitCamera<MainCamera>([](MainCamera& m, eng::Camera& cam) { m.camera = &cam; });
        EXPECT_NEAR(TanHalf(camera.fieldOfView) / TanHalf(kSceneFov), c.tangentGrowth, 1e-5f);
    }
}

TEST_F(CameraFitTest, AspectFixLetterboxesToTheBaseRatio) {
    struct Case {
        Device device;
        eng::Rect viewport;
    };
    const float tallH = 1920.0f / 2340.0f;
    const float tabletW = 1152.0f / 1536.0f;
    const Case cases[] = {
        {kPhone916, {0.0f, 0.0f, 1.0f, 1.0f}},
        {kTallPhone, {0.0f, (1.0f - tallH) / 2.0f, 1.0f, tallH}},
        {kTablet34, {(1.0f - tabletW) / 2.0f, 0.0f, tabletW, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.name);
        Use(c.device);
        eng::Camera& camera = FitCamera<Camera3DAspectFix>([](Camera3DAspectFix& fix, eng::Camera& cam) { fix.camera = &cam; });
        EXPECT_NEAR(camera.rect.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(camera.rect.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(camera.rect.width, c.viewport.width, 1e-5f);
        EXPECT_NEAR(camera.rect.height, c.viewport.height, 1e-5f);
        EXPECT_EQ(camera.fieldOfView, kSceneFov);
    }
}

TEST_F(CameraFitTest, AdjusterScalesTheAngleOnlyOnScreensTallerThanTheBase) {
    struct Case {
        Device device;
        float fov;
    };
    const float base = 74.0f / 45.0f;
    const Case cases[] = {
        {kTablet34, kSceneFov},
        {kPhone916, kSceneFov * (1280.0f / 720.0f) / base},
        {kTallPhone, kSceneFov * (2340.0f / 1080.0f) / base},
        {{"45x74", 450, 740, {0, 0, 450, 740}}, kSceneFov},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.name);
        Use(c.device);
        eng::Camera& camera = FitCamera<CameraAdjuster3D>([](CameraAdjuster3D&, eng::Camera&) {});
        EXPECT_NEAR(camera.fieldOfView, c.fov, 1e-4f);
    }
}

// The game's main camera: letterboxed to the design's 9:16 first, then both fits of
// its field of view. Each fits what the camera draws into, so none widens a picture the
// letterbox has already given the design's ratio: every screen shows the same view as a
// 9:16 phone (only smaller or larger), none a wider, shrunken one.
TEST_F(CameraFitTest, LetterboxedMainCameraShowsTheDesignViewOnEveryScreen) {
    for (const Device& d : {kPhone916, kTallPhone, kTablet34, Device{"1080x2400", 1080, 2400, {0, 0, 1080, 2400}}}) {
        SCOPED_TRACE(d.name);
        Use(d);
        eng::GameObject& o = engine.scene().CreateObject("Main Camera");
        o.SetActive(false);
        eng::Camera& camera = o.AddComponent<eng::Camera>();
        camera.fieldOfView = kSceneFov;
        Camera3DAspectFix& fix = o.AddComponent<Camera3DAspectFix>();
        fix.raiseWhenWide = 0.125f;
        CameraAdjuster3D& adjuster = o.AddComponent<CameraAdjuster3D>();
        adjuster.BaseAspectWidth = 9;
        adjuster.BaseAspectHeight = 16;
        o.AddComponent<MainCamera>();
        o.SetActive(true);
        EXPECT_NEAR(camera.aspect(), 9.0f / 16.0f, 1e-4f);
        EXPECT_NEAR(camera.fieldOfView, kSceneFov, 1e-3f);
        o.SetActive(false);
    }
    // Without the letterbox a tall phone's camera fills the screen, and the adjuster widens it.
    Use(kTallPhone);
    eng::Camera& full = FitCamera<CameraAdjuster3D>([](CameraAdjuster3D& a, eng::Camera&) {
        a.BaseAspectWidth = 9;
        a.BaseAspectHeight = 16;
    });
    EXPECT_NEAR(full.fieldOfView, kSceneFov * (2340.0f / 1080.0f) / (16.0f / 9.0f), 1e-3f);
}

}  // namespace
