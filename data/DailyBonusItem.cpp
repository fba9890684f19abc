/*
 * Empties or fills one board cell, skipping each part that is not set.
 */
#include "data/DailyBonusItem.h"

#include "engine/components/Image.h"
#include "engine/components/Text.h"

namespace game {

void DailyBonusItem::Describe(eng::Fields<DailyBonusItem>& f) {
    f("m_spriteCheck", &DailyBonusItem::m_spriteCheck)
     ("m_spriteKind", &DailyBonusItem::m_spriteKind)
     ("m_text", &DailyBonusItem::m_text);
}

void DailyBonusItem::init() {
    if (m_spriteCheck) m_spriteCheck->SetActive(false);
    if (m_spriteKind) m_spriteKind->sprite.reset();
    if (m_text) m_text->text.clear();
}

void DailyBonusItem::Set(std::shared_ptr<eng::Sprite> sprite, const std::string& str) {
    if (m_spriteCheck)
        if (auto* check = m_spriteCheck->GetComponent<eng::Image>()) check->sprite = sprite;
    // The check mark has already copied the pointer, so this last use may move it; moved earlier,
    // the check mark would get an empty picture.
    if (m_spriteKind) m_spriteKind->sprite = std::move(sprite);
    if (m_text) m_text->text = str;
}

}  // namespace game
