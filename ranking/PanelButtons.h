#pragma once
// How the ranking panels wire their buttons: every earlier click listener of a
// button is removed and one is added that calls the panel's OnClick with the
// button's instance id, so a panel can be initialised any number of times and each
// button still calls it exactly once per click.
#include <cstdint>
#include <functional>

namespace eng {
class Button;
}

namespace game {

class PanelButtons {
public:
    PanelButtons() = delete;

    static void Bind(eng::Button* button, const std::function<void(int32_t)>& onClick);
    // The instance id of the button's object; 0 (no object's id) for none.
    static int32_t Id(const eng::Button* button);
};

}  // namespace game
