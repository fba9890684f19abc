/*
 * Swaps this object's renderer to the digit sprite asked for, and does nothing without a renderer
 * or sprites.
 */
#include "overlays/NumCtrl.h"

#include "engine/components/SpriteRenderer.h"

namespace game {

void NumCtrl::Describe(eng::Fields<NumCtrl>& f) { f("sp", &NumCtrl::sp); }

void NumCtrl::ChangeSprite(int32_t no) {
    auto* renderer = GetComponent<eng::SpriteRenderer>();
    if (!renderer || sp.empty()) return;
    // The index must also fit sp: with five sprites, 7 shows sp[0].
    const size_t index = no >= 0 && no <= 9 && static_cast<size_t>(no) < sp.size() ? static_cast<size_t>(no) : 0;
    renderer->sprite = sp[index];
}

}  // namespace game
