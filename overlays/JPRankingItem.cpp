/*
 * Fills one list row: initStr blanks its three texts and two pictures, and SetStr writes the rank,
 * two sprites and two numbers into them. Each widget is checked for null first, so a row lacking
 * some of them still fills the rest.
 */
#include "overlays/JPRankingItem.h"

#include "engine/components/Image.h"
#include "engine/components/Text.h"

namespace game {

void JPRankingItem::Describe(eng::Fields<JPRankingItem>& f) {
    f("m_textRank", &JPRankingItem::m_textRank)
     ("m_textWin", &JPRankingItem::m_textWin)
     ("m_textGet", &JPRankingItem::m_textGet)
     ("m_spriteWinType", &JPRankingItem::m_spriteWinType)
     ("m_spriteBallType", &JPRankingItem::m_spriteBallType);
}

void JPRankingItem::initStr() {
    for (eng::Text* text : {m_textRank, m_textWin, m_textGet})
        if (text) text->text.clear();
    for (eng::Image* image : {m_spriteWinType, m_spriteBallType})
        if (image) image->sprite = nullptr;
}

void JPRankingItem::SetStr(const std::string& strRank, std::shared_ptr<eng::Sprite> winType,
                           std::shared_ptr<eng::Sprite> Odd, int32_t win, int32_t get) {
    // Nothing is reset first: a null sprite passed in replaces the old picture, and the numbers
    // become plain decimal text without separators.
    if (m_textRank) m_textRank->text = strRank;
    if (m_spriteWinType) m_spriteWinType->sprite = std::move(winType);
    if (m_spriteBallType) m_spriteBallType->sprite = std::move(Odd);
    if (m_textWin) m_textWin->text = std::to_string(win);
    if (m_textGet) m_textGet->text = std::to_string(get);
}

}  // namespace game
