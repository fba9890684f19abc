/*
 * Fills one cell from a picture, a name and a sign; whether there is a picture decides which of
 * the two child objects is active.
 */
#include "menus/CollectionCell.h"

#include "engine/components/Image.h"
#include "engine/components/Text.h"

namespace game {

void CollectionCell::Describe(eng::Fields<CollectionCell>& f) {
    f("m_imgItem", &CollectionCell::m_imgItem)("m_textName", &CollectionCell::m_textName)(
        "m_textSign", &CollectionCell::m_textSign);
}

void CollectionCell::Show(std::shared_ptr<eng::Sprite> picture, std::string_view name, std::string_view sign) {
    // Read before the move below empties the pointer, since the sign's branch still needs the
    // answer.
    const bool hasPicture = picture != nullptr;
    if (m_imgItem) {
        m_imgItem->sprite = std::move(picture);
        m_imgItem->gameObject().SetActive(hasPicture);
    }
    if (m_textSign) {
        m_textSign->text = sign;
        m_textSign->gameObject().SetActive(!hasPicture);
    }
    if (m_textName) m_textName->text = name;
}

}  // namespace game
