#pragma once
// One row of the collection view: a number, a probability and a count, and six
// slots for odds pictures. Its display is laid out in the scene.
#include <vector>

#include "engine/Object.h"

namespace eng {
class Text;
}

namespace game {

class CollectionItem : public eng::ComponentOf<CollectionItem> {
public:
    static constexpr const char* kTypeName = "CollectionItem";
    static void Describe(eng::Fields<CollectionItem>& f);

    static constexpr size_t kOddSlots = 6;

    eng::Text* m_textKuruunNo = nullptr;
    eng::Text* m_textProb = nullptr;
    eng::Text* m_textCount = nullptr;
    std::vector<eng::GameObject*> m_objOdd = std::vector<eng::GameObject*>(kOddSlots, nullptr);
};

}  // namespace game
