#pragma once
// The nine cabinet lamps: each is recorded with a lamp mode, and every frame the
// emission of the lamps in the modes Black, Red and BetWait is written from it.
// Modes are changed by the scene's controls and animations through setMode/init.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace game {

class LightControler : public eng::ComponentOf<LightControler> {
public:
    static constexpr const char* kTypeName = "LightControler";
    static void Describe(eng::Fields<LightControler>& f);

    enum class LightKind : int32_t { L = 0, U = 1, R = 2, Frame = 3, btnL = 4, btnM = 5, btnR = 6, btnBet = 7, panel = 8 };
    enum class LightMode : int32_t {
        Black = 0,
        Red = 1,
        RedD = 2,
        Green = 3,
        Blue = 4,
        Yellow = 5,
        Purple = 6,
        White = 7,
        BetWait = 8,
    };

    struct LightInfo {
        int32_t m_nID = 0;
        LightMode m_nMode = LightMode::Black;
        std::string m_strName;
        eng::GameObject* m_Obj = nullptr;
        const LightControler* recordedBy = nullptr;  // dropped with its recorder
    };

    static constexpr int32_t DEF_LIGHT_NUM = 9;

    LightControler();
    LightControler(const LightControler&) = default;
    ~LightControler() override = default;

    std::vector<eng::GameObject*> m_objLight;  // the lamps, in LightKind order

    // Every recorded lamp, shared by all instances.
    static std::vector<LightInfo> ListLightInfo;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void init();
    void setMode(int32_t nID, LightMode nMode);

    // Emission colour that setMode gives a mode (alpha 1).
    static eng::Color ModeColor(LightMode mode);

private:
    static eng::Material* LampMaterial(const LightInfo& info);
};

}  // namespace game
