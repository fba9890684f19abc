#pragma once
// One cell of the daily bonus board: the check mark, the ball picture and the text
// (the count, or "JPC" for a chance ball).
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class DailyBonusItem : public eng::ComponentOf<DailyBonusItem> {
public:
    static constexpr const char* kTypeName = "DailyBonusItem";
    static void Describe(eng::Fields<DailyBonusItem>& f);

    eng::GameObject* m_spriteCheck = nullptr;  // the check mark, shown or hidden
    eng::Image* m_spriteKind = nullptr;
    eng::Text* m_text = nullptr;

    // Hides the check mark, removes the picture and empties the text.
    void init();
    // `sprite` into the check mark's and the kind's picture, `str` into the text.
    void Set(std::shared_ptr<eng::Sprite> sprite, const std::string& str);
};

}  // namespace game
