/*
 * Scales a picture from startRate towards targetRate, relative to the scale it had at Start; each
 * OnEnable begins again.
 */
#include "overlays/ImageControl.h"

#include <algorithm>

#include "engine/Engine.h"

namespace game {

void ImageControl::Describe(eng::Fields<ImageControl>& f) {
    f("spd", &ImageControl::spd)
     ("startRate", &ImageControl::startRate)
     ("targetRate", &ImageControl::targetRate);
}

void ImageControl::ApplyScale() { ts->SetLocalScale(sourceSize * rate); }

void ImageControl::Start() {
    g = &gameObject();
    ts = &transform();
    sourceSize = ts->localScale();
    rate = startRate;
    ApplyScale();
}

void ImageControl::OnEnable() {
    rate = startRate;
    // The first showing comes before Start has taken the source size.
    if (ts) ApplyScale();
}

void ImageControl::Update() {
    if (!ts || rate >= targetRate) return;  // grows only
    // Closes a part of the remaining gap: spd 2 and 0.1 s close a fifth. The cap of 1 stops a long
    // frame from overshooting.
    rate += (targetRate - rate) * std::min(1.0f, eng::Time::deltaTime() * spd);
    ApplyScale();
}

}  // namespace game
