/*
 * Writes a number as text, then places one prefab per character, left to right at a fixed spacing
 * around a centre. MakeDigit stores each character's code in Number::m_nNo, which Number::Start
 * turns into a model. The digits are scene objects that remove themselves, so nothing here tracks
 * or deletes them.
 */
#include "overlays/TextModelManager.h"

#include <cstdio>

#include "engine/Scene.h"
#include "overlays/Number.h"

namespace game {

namespace {

const eng::Quat& FacingPlayer() {
    static const eng::Quat q = eng::QuatFromEuler({0.0f, 180.0f, 0.0f});
    return q;
}

// What a character of the number text shows; the minus sign has no model.
bool CharacterValue(char c, int32_t pointValue, int32_t& out) {
    if (c >= '0' && c <= '9') {
        out = c - '0';
        return true;
    }
    if (c == '.') {
        out = pointValue;
        return true;
    }
    return false;
}

}  // namespace

void TextModelManager::Describe(eng::Fields<TextModelManager>& f) {
    f("m_prefabNumber", &TextModelManager::m_prefabNumber);
}

Number* TextModelManager::MakeDigit(float x, float z, int32_t no) {
    if (!m_prefabNumber) return nullptr;
    eng::GameObject& digit =
        gameObject().scene().Instantiate(*m_prefabNumber, eng::Vec3(x, DEF_BASE_Y, z), FacingPlayer());
    Number* number = digit.GetComponent<Number>();
    // Has to happen before the digit's Start, which picks the model from m_nNo.
    if (number) number->m_nNo = no;
    return number;
}

void TextModelManager::SetNumberStandard(int32_t num) {
    m_strNumber = std::to_string(num);
    const float length = static_cast<float>(m_strNumber.size());
    // "12" is two characters, so left is 5.55 − 0.8 = 4.75 and the digits stand at 4.75 and 5.55.
    const float left = DEF_BASE_X - DEF_CHARINTERVAL * 0.5f * length;
    for (size_t i = 0; i < m_strNumber.size(); ++i) {
        int32_t no = 0;
        // A skipped minus sign still takes up its place, leaving a gap.
        if (CharacterValue(m_strNumber[i], -1, no))
            MakeDigit(left + DEF_CHARINTERVAL * static_cast<float>(i), DEF_BASE_Z, no);
    }
}

void TextModelManager::SetNumberMultiple(float num, int32_t nDigit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(num));
    m_strNumber = text;
    const float length = static_cast<float>(m_strNumber.size());
    // The extra 1 makes room for the unit sign: "2.5" gives left 4.2, characters at 4.2, 5.0 and
    // 5.8, and the sign at 6.6.
    const float left = DEF_DOUBLE_BASE_X - DEF_CHARINTERVAL * 0.5f * (length + 1.0f);
    for (size_t i = 0; i < m_strNumber.size(); ++i) {
        int32_t no = 0;
        if (CharacterValue(m_strNumber[i], Number::kPoint, no))
            MakeDigit(left + DEF_CHARINTERVAL * static_cast<float>(i), DEF_DOUBLE_BASE_Z, no);
    }
    // The large-number unit sign follows the number.
    MakeDigit(left + DEF_CHARINTERVAL * length, DEF_DOUBLE_BASE_Z, -nDigit);
}

}  // namespace game
