// The picture table of the custom items: which slots hold pictures, where they come
// from, and what a missing picture leaves behind.
#include <gtest/gtest.h>

#include "MenusTestScene.h"
#include "menus/CustomItem.h"

namespace {

using game::CustomItem;

// Checks the static picture table that CustomItem::init builds, first from the packaged pictures
// and then from a scratch folder holding only a few files. The table is shared by the whole
// program, so each test calls init itself before reading it.
TEST(CustomItemTest, InitFillsTheTwentySixPictureSlotsOfFiftyAndASecondInitReplacesThem) {
    CustomItem::init();
    ASSERT_EQ(CustomItem::m_nSprite.size(), 50u);
    // Slots 0 to 25 carry pictures and 26 to 49 stay null, so kTexSuffix is read only for the
    // first 26.
    for (size_t slot = 0; slot < CustomItem::m_nSprite.size(); ++slot) {
        const auto& sprite = CustomItem::m_nSprite[slot];
        if (slot >= 26) {
            EXPECT_EQ(sprite, nullptr) << "slot " << slot << " has no picture";
            continue;
        }
        ASSERT_NE(sprite, nullptr) << "slot " << slot;
        ASSERT_NE(sprite->texture, nullptr);
        EXPECT_EQ(sprite->texture->name, "Image/CustomItem/item_" + std::string(CustomItem::kTexSuffix[slot]));
        EXPECT_GT(sprite->texture->width, 0);
        EXPECT_EQ(sprite->rect.width, static_cast<float>(sprite->texture->width));
    }
    // The file suffix need not follow the enumerator: Kuruun_blueL loads a picture ending in
    // "blue_metal".
    EXPECT_EQ(CustomItem::m_nSprite[static_cast<size_t>(CustomItem::TexNo::Kuruun_blueL)]->texture->name,
              "Image/CustomItem/item_kuruun_blue_metal");
    EXPECT_EQ(CustomItem::Sprite(CustomItem::TexNo::Ball_fire), nullptr);

    // Copied before the second call, so the old entry can be compared with its replacement. The
    // size check shows that init does not append.
    const auto first = CustomItem::m_nSprite[0];
    CustomItem::init();
    ASSERT_EQ(CustomItem::m_nSprite.size(), 50u);
    EXPECT_NE(CustomItem::m_nSprite[0], first) << "the second call builds a new table";
    EXPECT_EQ(CustomItem::DEF_CATEGORY_NAME[1], "クルーン");
}

TEST(CustomItemTest, AMissingPictureLeavesOnlyItsSlotEmptyAndIsNotReported) {
    // Read before the scratch folder takes over as the resource root, or the copies below would
    // have no source.
    const std::string packaged = eng::Application::resourceRoot();
    menustest::ScratchResources resources;
    resources.CopyFrom(packaged, "Image/CustomItem/item_ball_red.png");
    resources.CopyFrom(packaged, "Image/CustomItem/item_kuruun_skelton.png");
    // The file exists but cannot be decoded, which tells an unreadable picture from an absent one.
    resources.Write("Image/CustomItem/item_ball_blue.png", "not a picture");

    eng::LogCapture log;
    CustomItem::init();
    ASSERT_EQ(CustomItem::m_nSprite.size(), 50u);
    size_t filled = 0;
    for (const auto& sprite : CustomItem::m_nSprite) filled += sprite != nullptr;
    EXPECT_EQ(filled, 2u);
    EXPECT_NE(CustomItem::Sprite(CustomItem::TexNo::Ball_red), nullptr);
    EXPECT_NE(CustomItem::Sprite(CustomItem::TexNo::Kuruun_Skelton), nullptr);
    EXPECT_EQ(CustomItem::Sprite(CustomItem::TexNo::Ball_blue), nullptr) << "an unreadable picture counts as missing";
    // Only errors are refused here; entries of other levels may appear.
    for (const eng::LogEntry& e : log.entries()) EXPECT_NE(e.level, eng::LogLevel::Error) << e.text;
}

}  // namespace
