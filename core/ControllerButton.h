#pragma once
// Binds a button (its clicks) or a slider (its value changes) of the scene to one
// of the game's handlers by name, as "OnClickMenu" or "OnTouchCollectionR": the
// controller's handlers first, then those of the main play panel; a control whose
// `panel` is set calls the panel's handler of that name first.
#include <string>

#include "engine/Object.h"

namespace game {

class MainManager;
class PanelBallPusher;

class ControllerButton : public eng::ComponentOf<ControllerButton> {
public:
    static constexpr const char* kTypeName = "ControllerButton";
    static void Describe(eng::Fields<ControllerButton>& f);

    std::string handler;              // name of the handler to call
    MainManager* mm = nullptr;        // none: the controller of the scene
    PanelBallPusher* panel = nullptr;  // none: the controller's main play panel

    void Start() override;
    // Calls the named handler now; false when there is no such handler or no
    // component to call it on.
    bool Invoke();

private:
    MainManager* Controller();
};

}  // namespace game
