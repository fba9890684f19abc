#pragma once
// Lays out a number as a row of flat digit sprites under its own object, ones digit
// rightmost; later numbers draw above earlier ones.
#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class SpriteNumManager : public eng::ComponentOf<SpriteNumManager> {
public:
    static constexpr const char* kTypeName = "SpriteNumManager";
    static void Describe(eng::Fields<SpriteNumManager>& f);

    static constexpr int32_t SORT_MAX = 30000;
    static int32_t dam_sort;  // drawing order of the next number

    eng::Vec3 init_pos{0.0f};
    int32_t point = 0;
    eng::GameObject* prefNumSprite = nullptr;  // one digit carrying a NumCtrl

    void Init(int32_t nPoint, const eng::Vec3& pos);
    void CreateNum(int32_t nPoint);
};

}  // namespace game
