/*
 * Lists the row's five labels for the engine, each under a string key equal to its member name.
 */
#include "ranking/RankMultipleItem.h"

#include "engine/components/Text.h"

namespace game {

void RankMultipleItem::Describe(eng::Fields<RankMultipleItem>& f) {
    f("m_textRank", &RankMultipleItem::m_textRank)
     ("m_textScore", &RankMultipleItem::m_textScore)
     ("m_textRound", &RankMultipleItem::m_textRound)
     ("m_textCollection", &RankMultipleItem::m_textCollection)
     ("m_textName", &RankMultipleItem::m_textName);
}

}  // namespace game
