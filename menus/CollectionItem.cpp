/*
 * Registers the row's texts and picture slots by name with the engine; the row has no behaviour of
 * its own.
 */
#include "menus/CollectionItem.h"

#include "engine/components/Text.h"

namespace game {

void CollectionItem::Describe(eng::Fields<CollectionItem>& f) {
    f("m_textKuruunNo", &CollectionItem::m_textKuruunNo)
     ("m_textProb", &CollectionItem::m_textProb)
     ("m_textCount", &CollectionItem::m_textCount)
     ("m_objOdd", &CollectionItem::m_objOdd);
}

}  // namespace game
