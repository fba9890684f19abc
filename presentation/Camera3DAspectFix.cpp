/*
 * Computes a viewport that keeps a base aspect ratio and writes it to a camera once, in Awake, so
 * later changes of screen size are not followed.
 */
#include "presentation/Camera3DAspectFix.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/components/Camera.h"

namespace game {

void Camera3DAspectFix::Describe(eng::Fields<Camera3DAspectFix>& f) {
    f("camera", &Camera3DAspectFix::camera)
     ("baseWidth", &Camera3DAspectFix::baseWidth)
     ("baseHeight", &Camera3DAspectFix::baseHeight)
     ("raiseWhenWide", &Camera3DAspectFix::raiseWhenWide);
}

eng::Rect Camera3DAspectFix::LetterboxRect(float width, float height, float baseW, float baseH) {
    // Pixels per base unit, set by the tighter side. For 9:16 on 1920 × 1080 it is 67.5, giving a
    // width of about 0.316 and full height.
    const float m = std::min(height / baseH, width / baseW);
    const float w = m * baseW / width;
    const float h = m * baseH / height;
    return {(1.0f - w) * 0.5f, (1.0f - h) * 0.5f, w, h};
}

eng::Rect Camera3DAspectFix::FitRect(float width, float height, float baseW, float baseH, float raise) {
    eng::Rect r = LetterboxRect(width, height, baseW, baseH);
    if (r.width >= 1.0f || raise <= 0.0f || raise >= 1.0f) return r;
    // Side bars mean full height, so a raise of 0.1 leaves 0.9 and the picture still reaches the
    // top.
    const float k = 1.0f - raise;
    return {(1.0f - r.width * k) * 0.5f, raise, r.width * k, r.height * k};
}

void Camera3DAspectFix::Awake() {
    eng::Camera* target = camera ? camera : GetComponent<eng::Camera>();
    if (!target) return;
    target->rect = FitRect(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()),
                           baseWidth, baseHeight, raiseWhenWide);
}

}  // namespace game
