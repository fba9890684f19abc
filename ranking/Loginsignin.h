#pragma once
// The sign-in scene: a user name and a password field, a message text, and the
// sign-up and log-in buttons. A successful log-in opens the scene "LogOut"; a
// successful sign-up stays. The password goes only to the backend client: it is
// never written to the log or shown. Failures read in Japanese; the back button
// returns to the game (AccountScenes).
#include <string>

#include "engine/Object.h"
#include "ranking/BackendStatus.h"
#include "ranking/LifeToken.h"

namespace eng {
class Button;
class InputField;
}  // namespace eng

namespace game {

class Loginsignin : public eng::ComponentOf<Loginsignin> {
public:
    static constexpr const char* kTypeName = "Loginsignin";
    static void Describe(eng::Fields<Loginsignin>& f);

    static constexpr const char* kLoggedInScene = "LogOut";

    eng::InputField* UserName = nullptr;
    eng::InputField* PassWord = nullptr;  // a password field: it shows only its mask
    eng::GameObject* Debug_Text = nullptr;  // its Text shows the outcome
    eng::Button* m_BtnLogin = nullptr;      // bound to Login at start
    eng::Button* m_BtnSignin = nullptr;     // bound to Signin at start
    eng::Button* m_BtnBack = nullptr;       // back to the game, at any time: also the way out of a request that hangs

    void Start() override;
    void Update() override;

    void Login();
    void Signin();
    void Back();

    bool busy() const { return busy_; }

private:
    void ShowMessage(const std::string& message);
    // The failure for the player in Japanese after `prefix`; the backend's own words to the log.
    void ShowFailure(const char* prefix, const BackendStatus& status);
    bool ReadFields(std::string& username, std::string& password) const;

    bool busy_ = false;  // a request is under way; presses wait for its answer
    LifeToken life_;
};

}  // namespace game
