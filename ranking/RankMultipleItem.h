/*
 * Holds the five labels of one row for whoever fills it; the class has no behaviour beyond
 * describing these fields.
 */
#pragma once
// One row of the multiple board.
#include "engine/Object.h"

namespace eng {
class Text;
}

namespace game {

class RankMultipleItem : public eng::ComponentOf<RankMultipleItem> {
public:
    static constexpr const char* kTypeName = "RankMultipleItem";
    static void Describe(eng::Fields<RankMultipleItem>& f);

    // The labels are null until assigned, so check before writing through them.
    eng::Text* m_textRank = nullptr;
    eng::Text* m_textScore = nullptr;
    eng::Text* m_textRound = nullptr;
    eng::Text* m_textCollection = nullptr;
    eng::Text* m_textName = nullptr;
};

}  // namespace game
