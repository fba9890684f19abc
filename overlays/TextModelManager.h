#pragma once
// Lays out short-lived numbers in the playfield, one 3-D digit model per character.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace game {

class Number;

class TextModelManager : public eng::ComponentOf<TextModelManager> {
public:
    static constexpr const char* kTypeName = "TextModelManager";
    static void Describe(eng::Fields<TextModelManager>& f);

    enum class TYPE : int32_t { Standard = 0, Multiple = 1 };

    static constexpr float DEF_CHARINTERVAL = 0.8f;  // units between characters
    static constexpr float DEF_BASE_X = 5.55f;       // centre of a standard number
    static constexpr float DEF_BASE_Y = -1.0f;
    static constexpr float DEF_BASE_Z = 3.2f;
    static constexpr float DEF_DOUBLE_BASE_X = 5.8f;  // centre of a multiple number
    static constexpr float DEF_DOUBLE_BASE_Z = 3.5f;

    eng::GameObject* m_prefabNumber = nullptr;  // one digit carrying a Number
    std::string m_strNumber;
    std::vector<Number*> m_pNumberList;

    void SetNumberStandard(int32_t num);
    // num with one decimal, then the large-number unit sign nDigit.
    void SetNumberMultiple(float num, int32_t nDigit);

private:
    Number* MakeDigit(float x, float z, int32_t no);
};

}  // namespace game
