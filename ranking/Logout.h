#pragma once
// The log-out scene: tells who is signed in when it starts, and its button signs the
// user out and returns to the scene "Loginsignin"; its back button returns to the
// game.
#include <optional>

#include "engine/Object.h"
#include "ranking/BackendUser.h"
#include "ranking/LifeToken.h"

namespace eng {
class Button;
}

namespace game {

class Logout : public eng::ComponentOf<Logout> {
public:
    static constexpr const char* kTypeName = "Logout";
    static void Describe(eng::Fields<Logout>& f);

    static constexpr const char* kSignInScene = "Loginsignin";

    eng::Button* m_BtnLogout = nullptr;  // bound to Logout_user at start
    eng::Button* m_BtnBack = nullptr;    // back to the game
    eng::GameObject* Debug_Text = nullptr;  // its Text, if any, tells a failed log-out
    std::optional<BackendUser> currentUser;  // the signed-in user when the component started

    void Start() override;
    void Update() override;

    void Logout_user();

private:
    bool busy_ = false;
    LifeToken life_;
};

}  // namespace game
