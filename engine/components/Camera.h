#pragma once
// A view into the scene. Looks along its object's forward (+z) with +x to the right
// and +y up. Screen positions are pixels from the lower left of the screen (or of
// the target texture when it renders into one); the viewport rectangle picks the
// part of that area the camera draws into.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";
    static void Describe(Fields<Camera>& f);

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    float fieldOfView = 60.0f;    // vertical, degrees
    float nearClipPlane = 0.3f;   // units
    float farClipPlane = 1000.0f;  // units
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, units
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport, fractions of the target
    float depth = 0.0f;  // draw order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    int32_t cullingMask = -1;  // layers drawn, one bit per layer
    std::shared_ptr<Texture> targetTexture;  // none: the screen

    // Pixel size the camera draws into: the target texture's, or `screenSize`.
    Vec2 TargetSize(const Vec2& screenSize) const;
    // Viewport in pixels of the target.
    Rect PixelRect(const Vec2& screenSize) const;
    float Aspect(const Vec2& screenSize) const;  // viewport width / height

    // Ray from the near plane through a pixel of the target.
    Ray ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const;
    // Ray through a viewport point: (0,0) lower left, (1,1) upper right.
    Ray ViewportPointToRay(const Vec2& viewportPoint, const Vec2& screenSize) const;
    // Pixel position of a world point; z is its depth in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
    // World point at pixel (x, y) and depth z in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint, const Vec2& screenSize) const;

    // The same, on the current engine's screen.
    Ray ScreenPointToRay(const Vec2& pixel) const { return ScreenPointToRay(pixel, CurrentScreen()); }
    Vec3 WorldToScreenPoint(const Vec3& world) const { return WorldToScreenPoint(world, CurrentScreen()); }
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const { return ScreenToWorldPoint(screenPoint, CurrentScreen()); }
    float aspect() const { return Aspect(CurrentScreen()); }

    // For the renderer, in the OpenGL convention (view space looks along −z, clip
    // depth −1..1). The z flip mirrors handedness, so front faces wind clockwise.
    Mat4 worldToCameraMatrix() const;
    Mat4 ProjectionMatrix(const Vec2& screenSize) const;

    // Enabled cameras of every live scene, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    // The first enabled camera of the current scene whose object is tagged
    // "MainCamera", or none.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

private:
    static Vec2 CurrentScreen();
    // Half extents of the view at depth 1 (perspective) or of the view (orthographic).
    Vec2 HalfExtents(const Vec2& screenSize) const;
};

}  // namespace eng
