#pragma once
// One cell of the collection view: an item's picture and name. Items that have no
// picture yet show a sign in its place. The picture and the sign are children of
// the cell, since each is shown or hidden on its own.
#include <memory>
#include <string_view>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class CollectionCell : public eng::ComponentOf<CollectionCell> {
public:
    static constexpr const char* kTypeName = "CollectionCell";
    static void Describe(eng::Fields<CollectionCell>& f);

    eng::Image* m_imgItem = nullptr;
    eng::Text* m_textName = nullptr;
    eng::Text* m_textSign = nullptr;  // shown instead of the picture when there is none

    void Show(std::shared_ptr<eng::Sprite> picture, std::string_view name, std::string_view sign);
};

}  // namespace game
