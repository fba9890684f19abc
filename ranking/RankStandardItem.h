/*
 * Holds the four labels of one row for whoever fills it; the class has no behaviour beyond
 * describing these fields.
 */
#pragma once
// One row of the standard board.
#include "engine/Object.h"

namespace eng {
class Text;
}

namespace game {

class RankStandardItem : public eng::ComponentOf<RankStandardItem> {
public:
    static constexpr const char* kTypeName = "RankStandardItem";
    static void Describe(eng::Fields<RankStandardItem>& f);

    // Null until assigned, like the labels below.
    eng::Text* m_textRank = nullptr;
    eng::Text* m_textRound = nullptr;
    eng::Text* m_textProb = nullptr;
    eng::Text* m_textName = nullptr;
};

}  // namespace game
