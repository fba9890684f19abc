/*
 * Instantiates one digit object per decimal digit under this object and gives the whole number a
 * drawing order from a counter shared by all numbers. Init is the entry point; CreateNum does not
 * remove earlier digits, so each call adds another row.
 */
#include "overlays/SpriteNumManager.h"

#include "core/CommonFunction.h"
#include "engine/Scene.h"
#include "engine/components/SortingGroup.h"
#include "engine/components/SpriteRenderer.h"
#include "overlays/NumCtrl.h"

namespace game {

int32_t SpriteNumManager::dam_sort = 0;

void SpriteNumManager::Describe(eng::Fields<SpriteNumManager>& f) {
    f("init_pos", &SpriteNumManager::init_pos)
     ("point", &SpriteNumManager::point)
     ("prefNumSprite", &SpriteNumManager::prefNumSprite);
}

void SpriteNumManager::Init(int32_t nPoint, const eng::Vec3& pos) {
    point = nPoint;
    CreateNum(point);
    init_pos = pos;
    auto* group = GetComponent<eng::SortingGroup>();
    if (!group) group = &gameObject().AddComponent<eng::SortingGroup>();
    // Orders run from 0 to 30000, after which the next number takes 0.
    group->sortingOrder = dam_sort;
    // Later numbers draw above earlier ones until the order wraps.
    if (++dam_sort > SORT_MAX) dam_sort = 0;
}

void SpriteNumManager::CreateNum(int32_t nPoint) {
    if (!prefNumSprite) return;
    const int32_t n = CommonFunction::ChkDigit(nPoint);
    for (int32_t i = 0; i < n; ++i) {
        eng::GameObject& digit = gameObject().scene().Instantiate(*prefNumSprite, &gameObject());
        if (auto* ctrl = digit.GetComponent<NumCtrl>()) ctrl->ChangeSprite(CommonFunction::GetPointDigit(nPoint, i + 1));
        auto* renderer = digit.GetComponent<eng::SpriteRenderer>();
        const float w = renderer ? renderer->spriteSize().x : 0.0f;
        eng::Vec3 p = digit.transform().localPosition();
        // Goes leftwards from the ones digit: with three digits of width w the shifts are 1.5w,
        // 0.5w and −0.5w. Without a renderer w is 0 and no digit is shifted.
        p.x += w * static_cast<float>(n) / 2.0f - w * static_cast<float>(i);
        digit.transform().SetLocalPosition(p);
    }
}

}  // namespace game
