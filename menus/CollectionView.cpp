/*
 * Turns a collection page number into a title, a page counter and a set of filled cells. Constant
 * tables hold the entries, a page list groups them by category, and the page number picks from
 * that list. Enabling the view refreshes it from the controller's current page, while a direct
 * call can show another page. Pictures come from the shared item table, which is built here if it
 * is still empty.
 */
#include "menus/CollectionView.h"

#include <array>
#include <string>

#include "core/MainManager.h"
#include "engine/Scene.h"
#include "engine/components/Text.h"
#include "menus/CollectionCell.h"
#include "menus/PanelBallPusher.h"

namespace game {

namespace {

using Entry = CollectionView::Entry;
using Tex = CustomItem::TexNo;

// Entries store a plain number rather than a TexNo, so that kNoPicture (-1) fits in the same
// field.
constexpr int32_t Slot(Tex no) { return static_cast<int32_t>(no); }

// In the order of CustomItem::TYPE_BALL.
constexpr std::array<Entry, 15> kBalls = {{
    {Slot(Tex::Ball_blue), "青ボール"},
    {Slot(Tex::Ball_red), "赤ボール"},
    {Slot(Tex::Ball_purple), "紫ボール"},
    {Slot(Tex::Ball_black), "黒ボール"},
    {Slot(Tex::Ball_orange), "オレンジボール"},
    {Slot(Tex::Ball_green), "緑ボール"},
    {Slot(Tex::Ball_blueL), "光る青ボール"},
    {Slot(Tex::Ball_redL), "光る赤ボール"},
    {Slot(Tex::Ball_purpleL), "光る紫ボール"},
    {Slot(Tex::Ball_blackL), "光る黒ボール"},
    {Slot(Tex::Ball_orangeL), "光るオレンジボール"},
    {Slot(Tex::Ball_greenL), "光る緑ボール"},
    {Slot(Tex::Ball_Skelton), "スケルトンボール"},
    {Slot(Tex::Ball_fire), "ファイアボール"},
    {Slot(Tex::Ball_dark), "ダークボール"},
}};

// In the order of CustomItem::TYPE_KURUUN.
constexpr std::array<Entry, 13> kKuruuns = {{
    {Slot(Tex::Kuruun_blue), "青クルーン"},
    {Slot(Tex::Kuruun_red), "赤クルーン"},
    {Slot(Tex::Kuruun_purple), "紫クルーン"},
    {Slot(Tex::Kuruun_black), "黒クルーン"},
    {Slot(Tex::Kuruun_orange), "オレンジクルーン"},
    {Slot(Tex::Kuruun_green), "緑クルーン"},
    {Slot(Tex::Kuruun_blueL), "青メタルクルーン"},
    {Slot(Tex::Kuruun_redL), "赤メタルクルーン"},
    {Slot(Tex::Kuruun_purpleL), "紫メタルクルーン"},
    {Slot(Tex::Kuruun_blackL), "黒メタルクルーン"},
    {Slot(Tex::Kuruun_orangeL), "オレンジメタルクルーン"},
    {Slot(Tex::Kuruun_greenL), "緑メタルクルーン"},
    {Slot(Tex::Kuruun_Skelton), "スケルトンクルーン"},
}};

// Backgrounds and voices have no item pictures.
constexpr std::array<Entry, 6> kBackgrounds = {{
    {CollectionView::kNoPicture, "星空"},
    {CollectionView::kNoPicture, "流れ星"},
    {CollectionView::kNoPicture, "オーロラ"},
    {CollectionView::kNoPicture, "花火"},
    {CollectionView::kNoPicture, "桜吹雪"},
    {CollectionView::kNoPicture, "雪景色"},
}};

constexpr std::array<Entry, 5> kVoices = {{
    {CollectionView::kNoPicture, "ノーマルボイス"},
    {CollectionView::kNoPicture, "元気ボイス"},
    {CollectionView::kNoPicture, "クールボイス"},
    {CollectionView::kNoPicture, "お嬢様ボイス"},
    {CollectionView::kNoPicture, "ロボットボイス"},
}};

// Listed in page order: index 0 is page 2 and index 3 is page 5. The entry spans point into the
// constant tables above, which live as long as the program.
const std::array<CollectionView::Page, 4>& Pages() {
    static const std::array<CollectionView::Page, 4> pages = {{
        {CustomItem::TYPE::BallColor, CustomItem::DEF_CATEGORY_NAME[0], "？", kBalls},
        {CustomItem::TYPE::KuruunColor, CustomItem::DEF_CATEGORY_NAME[1], "？", kKuruuns},
        {CustomItem::TYPE::BackgroundEffect, CustomItem::DEF_CATEGORY_NAME[2], "★", kBackgrounds},
        {CustomItem::TYPE::Voice, "ボイス", "♪", kVoices},
    }};
    return pages;
}

}  // namespace

void CollectionView::Describe(eng::Fields<CollectionView>& f) {
    f("mm", &CollectionView::mm)("m_textTitle", &CollectionView::m_textTitle)(
        "m_textPage", &CollectionView::m_textPage)("m_Cells", &CollectionView::m_Cells);
}

// The range check keeps the index valid: page 5 gives 5 - 2 = 3, the last of the four pages.
// Widening the page range needs a matching entry in Pages(), because the indexing itself is
// unchecked.
const CollectionView::Page* CollectionView::FindPage(int32_t page) {
    if (page < PanelBallPusher::kFirstCollectionPage || page > PanelBallPusher::kLastCollectionPage) return nullptr;
    return &Pages()[static_cast<size_t>(page - PanelBallPusher::kFirstCollectionPage)];
}

// An assigned controller wins, then the global instance, then a search of the scene. The result
// can still be null, which Refresh() handles.
MainManager* CollectionView::Controller() const {
    if (mm) return mm;
    if (MainManager::inst) return MainManager::inst;
    return gameObject().scene().FindObjectOfType<MainManager>();
}

void CollectionView::Refresh() {
    const MainManager* controller = Controller();
    ShowPage(controller ? controller->m_nMultipleLotState : PanelBallPusher::kFirstCollectionPage);
}

void CollectionView::ShowPage(int32_t page) {
    // After this fallback the second lookup cannot return null. The page recorded is the one
    // really shown: ShowPage(9) leaves shownPage() at 2.
    if (!FindPage(page)) page = PanelBallPusher::kFirstCollectionPage;
    const Page& shown = *FindPage(page);
    shownPage_ = page;
    // The controller builds the picture table at start; a scene without one still
    // gets its pictures.
    if (CustomItem::m_nSprite.empty()) CustomItem::init();
    if (m_textTitle) m_textTitle->text = shown.title;
    if (m_textPage) {
        constexpr int32_t pageCount = PanelBallPusher::kLastCollectionPage - PanelBallPusher::kFirstCollectionPage + 1;
        // Counts from 1 for the player: page 3 reads "2 / 4".
        m_textPage->text = std::to_string(page - PanelBallPusher::kFirstCollectionPage + 1) + " / " +
                           std::to_string(pageCount);
    }
    for (size_t i = 0; i < m_Cells.size(); ++i) {
        CollectionCell* cell = m_Cells[i];
        if (!cell) continue;
        // The loop runs over the cells, not the entries, so cells left over from a longer page are
        // switched off. With 15 cells, a page of 6 entries hides the last 9. Entries beyond the
        // number of cells are not shown.
        const bool used = i < shown.entries.size();
        cell->gameObject().SetActive(used);
        if (!used) continue;
        const Entry& entry = shown.entries[i];
        // kNoPicture passes through the cast and lies outside the table, so Sprite() returns null
        // and the cell shows the page's sign. Ball_fire and Ball_dark end the same way through
        // their empty slots.
        cell->Show(CustomItem::Sprite(static_cast<CustomItem::TexNo>(entry.texNo)), entry.name, shown.sign);
    }
}

}  // namespace game
