/*
 * Gives each button a single listener that reports its id.
 */
#include "ranking/PanelButtons.h"

#include "engine/components/Button.h"

namespace game {

void PanelButtons::Bind(eng::Button* button, const std::function<void(int32_t)>& onClick) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // Read once here and captured by value, so the listener never touches the button.
    const int32_t id = Id(button);
    button->onClick.AddListener([onClick, id] { onClick(id); });
}

int32_t PanelButtons::Id(const eng::Button* button) { return button ? button->gameObject().instanceId() : 0; }

}  // namespace game
