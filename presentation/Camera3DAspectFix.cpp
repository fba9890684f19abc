#include "presentation/Camera3DAspectFix.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/components/Camera.h"

namespace game {

void Camera3DAspectFix::Describe(eng::Fields<Camera3DAspectFix>& f) {
    f("camera", &Camera3DAspectFix::camera)
     ("baseWidth", &Camera3DAspectFix::baseWidth)
     ("baseHeight", &Camera3DAspectFix::baseHeight);
}

eng::Rect Camera3DAspectFix::LetterboxRect(float width, float height, float baseW, float baseH) {
    const float m = std::min(height / baseH, width / baseW);
    const float w = m * baseW / width;
    const float h = m * baseH / height;
    return {(1.0f - w) * 0.5f, (1.0f - h) * 0.5f, w, h};
}

void Camera3DAspectFix::Awake() {
    eng::Camera* target = camera ? camera : GetComponent<eng::Camera>();
    if (!target) return;
    target->rect = LetterboxRect(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()),
                                 baseWidth, baseHeight);
}

}  // namespace game
