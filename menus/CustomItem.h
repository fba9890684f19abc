#pragma once
// The player's custom items (ball colours, croon wheel colours, background effects
// and voices) and the shared table of their pictures. One component describes one
// item; the picture table is static and built by the controller at start.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace game {

class CustomItem : public eng::ComponentOf<CustomItem> {
public:
    static constexpr const char* kTypeName = "CustomItem";
    static void Describe(eng::Fields<CustomItem>& f);

    enum class TYPE : int32_t { BallColor = 0, KuruunColor = 1, BackgroundEffect = 2, Voice = 3 };

    // Picture slots of the table.
    enum class TexNo : int32_t {
        Ball_blue = 0,
        Ball_red = 1,
        Ball_purple = 2,
        Ball_black = 3,
        Ball_orange = 4,
        Ball_green = 5,
        Ball_blueL = 6,
        Ball_redL = 7,
        Ball_purpleL = 8,
        Ball_blackL = 9,
        Ball_orangeL = 10,
        Ball_greenL = 11,
        Ball_Skelton = 12,
        Kuruun_blue = 13,
        Kuruun_red = 14,
        Kuruun_purple = 15,
        Kuruun_black = 16,
        Kuruun_orange = 17,
        Kuruun_green = 18,
        Kuruun_blueL = 19,
        Kuruun_redL = 20,
        Kuruun_purpleL = 21,
        Kuruun_blackL = 22,
        Kuruun_orangeL = 23,
        Kuruun_greenL = 24,
        Kuruun_Skelton = 25,
        Ball_fire = 26,  // no picture yet
        Ball_dark = 27,  // no picture yet
    };

    // Entries of the ball colour category.
    enum class TYPE_BALL : int32_t {
        Ball_blue = 0,
        Ball_red = 1,
        Ball_purple = 2,
        Ball_black = 3,
        Ball_orange = 4,
        Ball_green = 5,
        Ball_blueL = 6,
        Ball_redL = 7,
        Ball_purpleL = 8,
        Ball_blackL = 9,
        Ball_orangeL = 10,
        Ball_greenL = 11,
        Ball_skelton = 12,
        Ball_fire = 13,
        Ball_dark = 14,
    };

    // Entries of the croon wheel colour category.
    enum class TYPE_KURUUN : int32_t {
        Kuruun_blue = 0,
        Kuruun_red = 1,
        Kuruun_purple = 2,
        Kuruun_black = 3,
        Kuruun_orange = 4,
        Kuruun_green = 5,
        Kuruun_blueL = 6,
        Kuruun_redL = 7,
        Kuruun_purpleL = 8,
        Kuruun_blackL = 9,
        Kuruun_orangeL = 10,
        Kuruun_greenL = 11,
        Kuruun_Skelton = 12,
    };

    static constexpr int32_t DEF_TEX_NUM = 50;
    static constexpr std::string_view DEF_TEX_PATH = "Image/CustomItem/item_";
    static constexpr std::array<std::string_view, 3> DEF_CATEGORY_NAME = {"ボール", "クルーン", "背景"};
    // Resource name after DEF_TEX_PATH of each slot that has a picture, by slot.
    static constexpr std::array<std::string_view, 26> kTexSuffix = {
        "ball_blue",         "ball_red",           "ball_purple",         "ball_black",
        "ball_orange",       "ball_green",         "ball_blue_L",         "ball_red_L",
        "ball_purple_L",     "ball_black_L",       "ball_orange_L",       "ball_green_L",
        "ball_skelton",      "kuruun_blue",        "kuruun_red",          "kuruun_purple",
        "kuruun_black",      "kuruun_orange",      "kuruun_green",        "kuruun_blue_metal",
        "kuruun_red_metal",  "kuruun_purple_metal", "kuruun_black_metal", "kuruun_orange_metal",
        "kuruun_green_metal", "kuruun_skelton",
    };

    static_assert(kTexSuffix.size() == static_cast<size_t>(TexNo::Kuruun_Skelton) + 1);

    // Indexed by TexNo; an empty slot has no picture.
    static inline std::vector<std::shared_ptr<eng::Sprite>> m_nSprite;

    // Builds a fresh picture table, replacing the one before. A missing picture
    // leaves its slot empty.
    static void init();
    // The picture of a slot; none for an empty slot or a number outside the table.
    static std::shared_ptr<eng::Sprite> Sprite(TexNo no);

    int32_t m_nID = 0;
    int32_t m_nType = 0;
    int32_t m_nTypeSub = 0;
    std::shared_ptr<eng::Material> m_Material;
    std::string m_strKindName;
    std::string m_strName;
    int32_t m_nPoint = 0;
    int32_t m_nPurchased = 0;
    int32_t m_nValid = 0;
    eng::GameObject* m_objImage = nullptr;
    eng::GameObject* m_objKindName = nullptr;
    eng::GameObject* m_objName = nullptr;
    eng::GameObject* m_objButton = nullptr;
};

}  // namespace game
