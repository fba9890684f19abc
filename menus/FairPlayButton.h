#pragma once
// Binds a button of the scene to a handler of the fair-play view by name
// ("OnTouchFairPlay", "OnTouchFairPlayBack").
#include <string>

#include "engine/Object.h"

namespace game {

class PanelFairPlay;

class FairPlayButton : public eng::ComponentOf<FairPlayButton> {
public:
    static constexpr const char* kTypeName = "FairPlayButton";
    static void Describe(eng::Fields<FairPlayButton>& f);

    std::string handler;
    PanelFairPlay* panel = nullptr;  // none: the scene's fair-play view
    // Where the button lives once the scene runs, its layout then relative to it: a
    // file placed under the canvas adds its objects after the panels the canvas
    // already has, which would draw the button over every menu.
    eng::GameObject* m_objPlaceUnder = nullptr;

    void Start() override;
    // Calls the handler now; false without such a handler or view.
    bool Invoke();

private:
    PanelFairPlay* Target() const;
};

}  // namespace game
