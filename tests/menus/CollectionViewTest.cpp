// The collection view as the game scene takes it in: its pages follow the play
// panel's page controls and show one category of custom items each.
#include <gtest/gtest.h>

#include <vector>

#include "MenusTestScene.h"
#include "engine/components/Image.h"
#include "menus/CollectionCell.h"
#include "menus/CollectionView.h"
#include "menus/CustomItem.h"

namespace {

using game::CustomItem;

// Drives the collection view inside the whole game scene and reads back what its cells show. The
// picture table is filled before the scene starts, because expected sprites are compared with its
// slots. Pages are reached by opening the panel and clicking its left and right buttons, or by
// asking the view for a page directly. The checks then read the title, the page label, the page
// number kept in the scene's state and the active cells.
class CollectionViewTest : public menustest::MenusScene {
protected:
    void SetUp() override {
        CustomItem::init();
        MenusScene::SetUp();
    }

    game::CollectionView& View() { return Part<game::CollectionView>("Canvas/PanelCollection"); }

    // Keeps the order of m_Cells, so front and back are the first and last item of a page. Only a
    // cell's own active flag counts, not whether the panel around it is open.
    std::vector<const game::CollectionCell*> ShownCells() {
        std::vector<const game::CollectionCell*> shown;
        for (const game::CollectionCell* cell : View().m_Cells)
            if (cell->gameObject().activeSelf()) shown.push_back(cell);
        return shown;
    }
};

TEST_F(CollectionViewTest, FragmentLoadsUnderTheCanvasWithEveryControlBound) {
    for (const eng::LogEntry& e : log.entries())
        EXPECT_EQ(e.level, eng::LogLevel::Log) << e.text;
    const eng::GameObject* canvas = Find("Canvas");
    for (const char* name : {"PanelCollection", "PanelFairPlay"})
        EXPECT_NE(canvas->transform().Find(name), nullptr) << name << " sits under the canvas";
    EXPECT_FALSE(Find("Canvas/PanelCollection")->activeSelf());
    EXPECT_FALSE(Find("Canvas/PanelFairPlay")->activeSelf());
    // The play screen's button joins the playing area, so later panels of the
    // canvas (the menus) draw over it.
    EXPECT_EQ(canvas->transform().Find("BtnFairPlay"), nullptr);
    EXPECT_TRUE(Find(kFairPlayButton)->activeInHierarchy());
    EXPECT_EQ(View().m_Cells.size(), 15u) << "room for the largest category";
}

TEST_F(CollectionViewTest, PageControlsWalkTheCategoriesAndEachPageShowsItsItems) {
    panel->OnTouchCollection();
    engine.StepFrame();  // the panel's controls bind as they start
    ASSERT_TRUE(Find("Canvas/PanelCollection")->activeSelf());
    ASSERT_FALSE(Find("Canvas/PanelMenu")->activeSelf());

    struct PageCase {
        int32_t page;
        const char* title;
        size_t items;
        const char* firstName;
        int32_t firstPicture;  // slot, or kNoPicture
        const char* lastName;
    };
    // Turns a picture number into a plain integer, so that it can share a field with kNoPicture.
    const auto slot = [](CustomItem::TexNo no) { return static_cast<int32_t>(no); };
    // View pages start at 2 while the label counts from 1, so page 2 reads "1 / 4" and page 5
    // reads "4 / 4".
    const PageCase pages[] = {
        {2, "ボール", 15, "青ボール", slot(CustomItem::TexNo::Ball_blue), "ダークボール"},
        {3, "クルーン", 13, "青クルーン", slot(CustomItem::TexNo::Kuruun_blue), "スケルトンクルーン"},
        {4, "背景", 6, "星空", game::CollectionView::kNoPicture, "雪景色"},
        {5, "ボイス", 5, "ノーマルボイス", game::CollectionView::kNoPicture, "ロボットボイス"},
    };
    auto expectPage = [&](const PageCase& c) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        EXPECT_EQ(mm->m_nMultipleLotState, c.page);
        EXPECT_EQ(Part<eng::Text>("Canvas/PanelCollection/Title").text, c.title);
        EXPECT_EQ(Part<eng::Text>("Canvas/PanelCollection/PageNo").text, std::to_string(c.page - 1) + " / 4");
        const auto shown = ShownCells();
        // Must stop here on a wrong count, since front and back of an empty list are undefined.
        ASSERT_EQ(shown.size(), c.items);
        EXPECT_EQ(shown.front()->m_textName->text, c.firstName);
        EXPECT_EQ(shown.back()->m_textName->text, c.lastName);
        const game::CollectionCell& first = *shown.front();
        if (c.firstPicture == game::CollectionView::kNoPicture) {
            EXPECT_FALSE(first.m_imgItem->gameObject().activeSelf());
            EXPECT_TRUE(first.m_textSign->gameObject().activeSelf());
        } else {
            EXPECT_TRUE(first.m_imgItem->gameObject().activeSelf());
            // Compares the sprite itself with the table's slot, so an equal picture loaded a
            // second time would not pass.
            EXPECT_EQ(first.m_imgItem->sprite, CustomItem::m_nSprite[static_cast<size_t>(c.firstPicture)]);
            EXPECT_FALSE(first.m_textSign->gameObject().activeSelf());
        }
    };

    expectPage(pages[0]);
    // Starts from the ball page, and the fourth click wraps from page 5 back to page 2.
    for (int step : {1, 2, 3, 0}) {
        ASSERT_TRUE(Click("Canvas/PanelCollection/BtnCollectionR"));
        expectPage(pages[step]);
    }
    // The first click to the left wraps the other way, from page 2 to page 5.
    for (int step : {3, 2, 1, 0}) {
        ASSERT_TRUE(Click("Canvas/PanelCollection/BtnCollectionL"));
        expectPage(pages[step]);
    }

    // A ball without a picture yet keeps its place with a sign.
    const game::CollectionCell& fire = *ShownCells()[13];
    // The loop above ended on the ball page, where index 13 is the last but one of 15 items.
    EXPECT_EQ(fire.m_textName->text, "ファイアボール");
    EXPECT_FALSE(fire.m_imgItem->gameObject().activeSelf());
    EXPECT_TRUE(fire.m_textSign->gameObject().activeSelf());

    // Moves on to page 3 before closing; otherwise reopening on page 2 would not prove that the
    // view starts over.
    ASSERT_TRUE(Click("Canvas/PanelCollection/BtnCollectionR"));
    ASSERT_TRUE(Click("Canvas/PanelCollection/BtnCollectionBack"));
    EXPECT_FALSE(Find("Canvas/PanelCollection")->activeSelf());
    EXPECT_TRUE(Find("Canvas/PanelMenu")->activeSelf());
    panel->OnTouchCollection();
    expectPage(pages[0]);
}

TEST_F(CollectionViewTest, APageNumberOutsideTheViewShowsTheFirstPage) {
    // Valid pages are 2 to 5, so 1 and 6 are the nearest numbers outside on either side.
    for (int32_t page : {0, 1, 6, -3}) {
        View().ShowPage(page);
        EXPECT_EQ(View().shownPage(), 2) << page;
        EXPECT_EQ(Part<eng::Text>("Canvas/PanelCollection/Title").text, "ボール");
    }
}

}  // namespace
