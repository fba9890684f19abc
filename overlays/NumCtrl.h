#pragma once
// One flat digit of a sprite number.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace game {

class NumCtrl : public eng::ComponentOf<NumCtrl> {
public:
    static constexpr const char* kTypeName = "NumCtrl";
    static void Describe(eng::Fields<NumCtrl>& f);

    std::vector<std::shared_ptr<eng::Sprite>> sp;  // digit sprites 0 to 9

    // Shows digit `no`; digit 0 for anything outside 0 to 9.
    void ChangeSprite(int32_t no);
};

}  // namespace game
