#pragma once
// One row of the jackpot history list and of the jackpot chance counter list.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

namespace game {

class JPRankingItem : public eng::ComponentOf<JPRankingItem> {
public:
    static constexpr const char* kTypeName = "JPRankingItem";
    static void Describe(eng::Fields<JPRankingItem>& f);

    eng::Text* m_textRank = nullptr;
    eng::Text* m_textWin = nullptr;
    eng::Text* m_textGet = nullptr;
    eng::Image* m_spriteWinType = nullptr;
    eng::Image* m_spriteBallType = nullptr;

    void initStr();
    void SetStr(const std::string& strRank, std::shared_ptr<eng::Sprite> winType, std::shared_ptr<eng::Sprite> Odd,
                int32_t win, int32_t get);
};

}  // namespace game
