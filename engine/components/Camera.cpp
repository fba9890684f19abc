/*
 * Converts between world points, pixels and rays, builds the view and projection matrices, and
 * keeps the list of enabled cameras. The conversions share one chain: TargetSize feeds PixelRect,
 * which feeds Aspect, and HalfExtents turns that into the half size of the view, which scales
 * points to or from the range -1 to 1. Cameras join the list in OnEnable and leave it in OnDisable
 * or the destructor, so its raw pointers do not outlive them.
 */
#include "engine/components/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"

namespace eng {
namespace {

std::vector<Camera*>& Registry() {
    // Built on first use, so the list exists however early a camera is enabled.
    static std::vector<Camera*> cameras;
    return cameras;
}

// Erasing an absent camera does nothing, so the destructor can follow OnDisable.
void Unregister(Camera* camera) { std::erase(Registry(), camera); }

// Keeps a division by a depth of zero finite, on the side the point lies on.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-6f;
    if (std::fabs(z) >= kTiny) return z;
    return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

void Camera::Describe(Fields<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
        "farClipPlane", &Camera::farClipPlane)("orthographic", &Camera::orthographic)(
        "orthographicSize", &Camera::orthographicSize)("rect", &Camera::rect)("depth", &Camera::depth)(
        "clearFlags", &Camera::clearFlags)("backgroundColor", &Camera::backgroundColor)(
        "cullingMask", &Camera::cullingMask)("targetTexture", &Camera::targetTexture);
}

Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
    // A camera enabled twice is listed once and keeps its place, which matters because main takes
    // the first match.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

Camera* Camera::main() {
    // With no current engine there is no scene to compare, and a tagged camera of any scene will
    // do.
    const Scene* scene = Engine::HasCurrent() ? &Engine::Current().scene() : nullptr;
    for (Camera* c : Registry()) {
        const GameObject& o = c->gameObject();
        if (o.CompareTag("MainCamera") && !o.isDestroyed() && (!scene || &o.scene() == scene)) return c;
    }
    return nullptr;
}

Vec2 Camera::CurrentScreen() {
    if (!Engine::HasCurrent()) return Vec2(ScreenInfo{}.width, ScreenInfo{}.height);
    const ScreenInfo& s = Engine::Current().screen();
    return Vec2(static_cast<float>(s.width), static_cast<float>(s.height));
}

Vec2 Camera::TargetSize(const Vec2& screenSize) const {
    if (targetTexture && targetTexture->width > 0 && targetTexture->height > 0)
        return Vec2(static_cast<float>(targetTexture->width), static_cast<float>(targetTexture->height));
    return screenSize;
}

Rect Camera::PixelRect(const Vec2& screenSize) const {
    const Vec2 size = TargetSize(screenSize);
    // A rect of x 0.5, y 0, width 0.5 and height 1 on 800 by 600 pixels gives x 400, y 0, width
    // 400 and height 600.
    return Rect{rect.x * size.x, rect.y * size.y, rect.width * size.x, rect.height * size.y};
}

float Camera::Aspect(const Vec2& screenSize) const {
    const Rect r = PixelRect(screenSize);
    // A viewport without height would divide by zero; it counts as square instead.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vec2 Camera::HalfExtents(const Vec2& screenSize) const {
    // At 60 degrees the half height at depth 1 is tan(30°), about 0.577; with an aspect of 16:9
    // the half width is then about 1.026.
    const float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return Vec2(halfHeight * Aspect(screenSize), halfHeight);
}

Ray Camera::ViewportPointToRay(const Vec2& viewportPoint, const Vec2& screenSize) const {
    const Vec2 ndc = viewportPoint * 2.0f - 1.0f;
    const Vec2 half = HalfExtents(screenSize);
    const Vec3 position = transform().position();
    const Quat rotation = transform().rotation();
    Ray ray;
    if (orthographic) {
        // Orthographic rays run parallel: the viewport point shifts the origin across the near
        // plane, and the direction stays the camera's forward.
        ray.origin = position + rotation * Vec3(ndc.x * half.x, ndc.y * half.y, nearClipPlane);
        ray.direction = glm::normalize(rotation * kForward);
    } else {
        // This point lies at depth 1, so multiplying by nearClipPlane moves it along the same line
        // onto the near plane. Normalizing it before that would put the origin short of the plane.
        const Vec3 local(ndc.x * half.x, ndc.y * half.y, 1.0f);
        ray.origin = position + rotation * (local * nearClipPlane);
        ray.direction = glm::normalize(rotation * local);
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const {
    const Rect r = PixelRect(screenSize);
    const Vec2 viewport((pixel.x - r.x) / r.width, (pixel.y - r.y) / r.height);
    return ViewportPointToRay(viewport, screenSize);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const Vec2 half = HalfExtents(screenSize);
    // Only perspective shrinks with depth. A point behind the camera has a negative depth and
    // comes out mirrored, so callers need the returned z to tell it from a visible one.
    const float scale = orthographic ? 1.0f : SafeDepth(local.z);
    const Vec2 ndc(local.x / (scale * half.x), local.y / (scale * half.y));
    const Rect r = PixelRect(screenSize);
    return Vec3(r.x + (ndc.x + 1.0f) * 0.5f * r.width, r.y + (ndc.y + 1.0f) * 0.5f * r.height, local.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint, const Vec2& screenSize) const {
    const Rect r = PixelRect(screenSize);
    const Vec2 ndc((screenPoint.x - r.x) / r.width * 2.0f - 1.0f, (screenPoint.y - r.y) / r.height * 2.0f - 1.0f);
    const Vec2 half = HalfExtents(screenSize);
    // Undoes the division by depth in WorldToScreenPoint. In perspective, depth 0 gives the
    // camera's own position for every pixel.
    const float scale = orthographic ? 1.0f : screenPoint.z;
    const Vec3 local(ndc.x * half.x * scale, ndc.y * half.y * scale, screenPoint.z);
    return transform().position() + transform().rotation() * local;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The flip applies after the inverse, in camera space: a point 5 units ahead goes from z 5 to
    // z -5.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix(const Vec2& screenSize) const {
    if (orthographic) {
        const Vec2 half = HalfExtents(screenSize);
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    // Takes the same field of view and aspect as HalfExtents, so that picked pixels agree with the
    // drawn image; a change to one must be made in the other.
    return glm::perspective(glm::radians(fieldOfView), Aspect(screenSize), nearClipPlane, farClipPlane);
}

}  // namespace eng
