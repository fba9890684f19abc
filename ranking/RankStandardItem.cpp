/*
 * Lists the row's four labels for the engine, each under a string key equal to its member name.
 */
#include "ranking/RankStandardItem.h"

#include "engine/components/Text.h"

namespace game {

void RankStandardItem::Describe(eng::Fields<RankStandardItem>& f) {
    f("m_textRank", &RankStandardItem::m_textRank)
     ("m_textRound", &RankStandardItem::m_textRound)
     ("m_textProb", &RankStandardItem::m_textProb)
     ("m_textName", &RankStandardItem::m_textName);
}

}  // namespace game
