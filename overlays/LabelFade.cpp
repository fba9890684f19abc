#include "overlays/LabelFade.h"

namespace game {

void LabelFade::Advance(bool& exist, float& lifeTime, float& fade, float fadeInSpd, float dt) {
    if (!exist) return;
    if (lifeTime > 0.0f || lifeTime < kUnlimitedBelow) {
        // The hold counts only once fully shown; the unlimited life time never does.
        if (fade < 1.0f) fade += fadeInSpd * 60.0f * dt;
        else if (lifeTime > kUnlimitedBelow) lifeTime -= dt;
    } else {
        if (fade < 0.0f) exist = false;
        fade -= dt;
    }
}

}  // namespace game
