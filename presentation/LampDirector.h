#pragma once
// Drives the cabinet lamps from the game's state: calm in normal play, the colour of
// the chance while one runs (yellow, purple, red for JP, SJP and EXJP), flashing
// through a payout; the bet button waits lit and the play buttons glow dim red.
// The lamps themselves are LightControler's; this only picks their modes.
#include <cstdint>

#include "engine/Object.h"
#include "presentation/LightControler.h"

namespace game {

class MainManager;

class LampDirector : public eng::ComponentOf<LampDirector> {
public:
    static constexpr const char* kTypeName = "LampDirector";
    static void Describe(eng::Fields<LampDirector>& f);

    using Mode = LightControler::LightMode;

    LightControler* lamps = nullptr;
    MainManager* mm = nullptr;
    float flashSeconds = 0.25f;  // half a flash's cycle during payouts

    // The two modes the playfield lamps alternate between in a state (the same
    // twice for a steady light), and the panel's.
    struct Look {
        Mode first;
        Mode second;
        Mode panel;
    };
    static Look LookOf(int32_t gameState);

    void Start() override;
    void Update() override;

private:
    void Set(LightControler::LightKind lamp, Mode mode);

    float clock_ = 0.0f;
    Mode shown_[LightControler::DEF_LIGHT_NUM] = {};
    bool initialised_ = false;
};

}  // namespace game
