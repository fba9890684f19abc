/*
 * Fades an image in, holds it for lifeTime seconds, fades it out and then switches its own object
 * off; each OnEnable restarts the cycle from transparent.
 */
#include "overlays/ImageFadeIO.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/components/Image.h"

namespace game {

void ImageFadeIO::Describe(eng::Fields<ImageFadeIO>& f) {
    f("lifeTime", &ImageFadeIO::lifeTime)
     ("fadeInSpd", &ImageFadeIO::fadeInSpd)
     ("fadeOutSpd", &ImageFadeIO::fadeOutSpd);
}

void ImageFadeIO::SetAlpha(float alpha) {
    if (m_Image) m_Image->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

// Taken before the first showing too, so that it starts transparent.
void ImageFadeIO::Awake() { m_Image = GetComponent<eng::Image>(); }

void ImageFadeIO::Start() { m_Image = GetComponent<eng::Image>(); }

void ImageFadeIO::OnEnable() {
    workAlpha = 0.0f;
    workLifeTime = lifeTime;
    SetAlpha(0.0f);
}

void ImageFadeIO::Update() {
    const float dt = eng::Time::deltaTime();
    // The lifetime runs down only once alpha has reached 1, so a slow fade-in does not shorten the
    // hold. With a lifeTime of 0 the first update already switches the object off.
    if (workLifeTime > 0.0f) {
        if (workAlpha >= 1.0f) {
            workLifeTime -= dt;  // holding: the picture stays as it is
            return;
        }
        workAlpha += fadeInSpd * dt;
    } else {
        if (workAlpha <= 0.0f) {
            gameObject().SetActive(false);
            return;
        }
        workAlpha -= fadeOutSpd * dt;
    }
    SetAlpha(workAlpha);
}

}  // namespace game
