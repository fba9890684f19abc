#include "presentation/CameraAdjuster3D.h"

#include "engine/Engine.h"
#include "engine/components/Camera.h"

namespace game {

void CameraAdjuster3D::Describe(eng::Fields<CameraAdjuster3D>& f) {
    f("BaseAspectWidth", &CameraAdjuster3D::BaseAspectWidth)
     ("BaseAspectHeight", &CameraAdjuster3D::BaseAspectHeight);
}

float CameraAdjuster3D::AdjustedFieldOfView(float fieldOfView, float width, float height, int32_t baseW,
                                            int32_t baseH) {
    const float base = static_cast<float>(baseH) / static_cast<float>(baseW);
    const float screen = height / width;
    // The angle itself is scaled, not its tangent: the scene was tuned that way.
    return base < screen ? fieldOfView * (screen / base) : fieldOfView;
}

void CameraAdjuster3D::Awake() {
    auto* camera = GetComponent<eng::Camera>();
    if (!camera) return;
    // Fits the part of the screen the camera draws into, as the main camera's own fit does.
    const eng::Rect view = camera->PixelRect(
        {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())});
    camera->fieldOfView =
        AdjustedFieldOfView(camera->fieldOfView, view.width, view.height, BaseAspectWidth, BaseAspectHeight);
}

}  // namespace game
