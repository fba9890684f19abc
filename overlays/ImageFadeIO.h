#pragma once
// Fades a picture in, holds it, fades it out and then hides its object; restarts
// each time the object is shown.
#include "engine/Object.h"

namespace eng {
class Image;
}

namespace game {

class ImageFadeIO : public eng::ComponentOf<ImageFadeIO> {
public:
    static constexpr const char* kTypeName = "ImageFadeIO";
    static void Describe(eng::Fields<ImageFadeIO>& f);

    float lifeTime = 1.0f;    // seconds of hold
    float fadeInSpd = 1.0f;   // opacity per second
    float fadeOutSpd = 1.0f;  // opacity per second
    float workLifeTime = 0.0f;
    float workAlpha = 0.0f;
    eng::Image* m_Image = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
};

}  // namespace game
