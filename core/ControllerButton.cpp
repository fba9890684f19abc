#include "core/ControllerButton.h"

#include "core/MainManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "engine/components/Slider.h"
#include "menus/PanelBallPusher.h"

namespace game {

void ControllerButton::Describe(eng::Fields<ControllerButton>& f) {
    f("handler", &ControllerButton::handler)("mm", &ControllerButton::mm)("panel", &ControllerButton::panel);
}

// Once per component: a copy of a bound control starts without listeners and binds
// itself again here.
void ControllerButton::Start() {
    if (!MainManager::FindHandler(handler) && !PanelBallPusher::FindHandler(handler)) {
        eng::Log::Error(gameObject().name() + ": no handler named \"" + handler + "\"");
        return;
    }
    if (auto* button = GetComponent<eng::Button>()) {
        button->onClick.AddListener([this] { Invoke(); });
    } else if (auto* slider = GetComponent<eng::Slider>()) {
        slider->onValueChanged.AddListener([this](float) { Invoke(); });
    } else {
        eng::Log::Error(gameObject().name() + ": ControllerButton needs a Button or a Slider");
    }
}

MainManager* ControllerButton::Controller() {
    if (mm) return mm;
    if (MainManager::inst) return MainManager::inst;
    return gameObject().scene().FindObjectOfType<MainManager>();
}

bool ControllerButton::Invoke() {
    MainManager* controller = Controller();
    // A control tied to the play panel reaches the panel's handler even where the
    // controller has one of the same name ("OnTouchTweet").
    if (panel)
        if (const PanelBallPusher::Handler h = PanelBallPusher::FindHandler(handler)) {
            (panel->*h)();
            return true;
        }
    if (const MainManager::Handler h = MainManager::FindHandler(handler)) {
        if (!controller) return false;
        (controller->*h)();
        return true;
    }
    if (const PanelBallPusher::Handler h = PanelBallPusher::FindHandler(handler)) {
        PanelBallPusher* target = panel ? panel : controller ? controller->m_PanelBallPusher : nullptr;
        if (!target) return false;
        (target->*h)();
        return true;
    }
    return false;
}

}  // namespace game
