#pragma once
// The content of the collection view: one category of custom items per page of
// the controller's collection page (2 to 5), each item in a cell with its picture
// and name, and the category as the title.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "menus/CustomItem.h"

namespace eng {
class Text;
}

namespace game {

class CollectionCell;
class MainManager;

class CollectionView : public eng::ComponentOf<CollectionView> {
public:
    static constexpr const char* kTypeName = "CollectionView";
    static void Describe(eng::Fields<CollectionView>& f);

    static constexpr int32_t kNoPicture = -1;

    struct Entry {
        int32_t texNo;  // slot of CustomItem::m_nSprite, or kNoPicture
        std::string_view name;
    };
    struct Page {
        CustomItem::TYPE category;
        std::string_view title;
        std::string_view sign;  // stands in for a missing picture
        std::span<const Entry> entries;
    };

    // The page shown for a collection page number; none outside 2 to 5.
    static const Page* FindPage(int32_t page);

    MainManager* mm = nullptr;  // none: the scene's controller
    eng::Text* m_textTitle = nullptr;
    eng::Text* m_textPage = nullptr;  // "1 / 4"
    std::vector<CollectionCell*> m_Cells;

    void OnEnable() override { Refresh(); }
    // Shows the controller's current page.
    void Refresh();
    // A page number outside 2 to 5 shows the first page.
    void ShowPage(int32_t page);
    int32_t shownPage() const { return shownPage_; }

private:
    MainManager* Controller() const;
    int32_t shownPage_ = 0;
};

}  // namespace game
