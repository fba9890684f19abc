/*
 * Connects the sign-in scene's text fields and buttons to the shared backend client. Start binds
 * the buttons; a log-in or sign-up press reads the fields, sets busy_ and passes the client a
 * callback that clears it. Update calls the client's Dispatch for as long as this scene runs. A
 * successful log-in loads the next scene, while the other outcomes are written to the message
 * text.
 */
#include "ranking/Loginsignin.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Button.h"
#include "engine/components/InputField.h"
#include "engine/components/Text.h"
#include "ranking/AccountScenes.h"
#include "ranking/BackendClient.h"
#include "ranking/BackendErrorText.h"

namespace game {

void Loginsignin::Describe(eng::Fields<Loginsignin>& f) {
    f("UserName", &Loginsignin::UserName)
     ("PassWord", &Loginsignin::PassWord)
     ("Debug_Text", &Loginsignin::Debug_Text)
     ("m_BtnLogin", &Loginsignin::m_BtnLogin)
     ("m_BtnSignin", &Loginsignin::m_BtnSignin)
     ("m_BtnBack", &Loginsignin::m_BtnBack);
}

void Loginsignin::Start() {
    if (m_BtnLogin) {
        // Clearing first keeps a press from running Login twice if Start runs again or a listener
        // was already there.
        m_BtnLogin->onClick.RemoveAllListeners();
        m_BtnLogin->onClick.AddListener([this] { Login(); });
    }
    if (m_BtnSignin) {
        m_BtnSignin->onClick.RemoveAllListeners();
        m_BtnSignin->onClick.AddListener([this] { Signin(); });
    }
    if (m_BtnBack) {
        m_BtnBack->onClick.RemoveAllListeners();
        m_BtnBack->onClick.AddListener([this] { Back(); });
    }
}

void Loginsignin::Back() { AccountScenes::Return(); }

void Loginsignin::ShowFailure(const char* prefix, const BackendStatus& status) {
    eng::Log::Info(prefix + status.message + " (" + std::to_string(status.code) + ")");
    // Either the object or its Text may be missing; the failure then reaches only the log.
    if (auto* text = Debug_Text ? Debug_Text->GetComponent<eng::Text>() : nullptr)
        text->text = prefix + BackendErrorText::Japanese(status, BackendErrorText::Context::Account);
}

void Loginsignin::Update() { BackendClient::Instance().Dispatch(); }

void Loginsignin::ShowMessage(const std::string& message) {
    eng::Log::Info(message);
    if (auto* text = Debug_Text ? Debug_Text->GetComponent<eng::Text>() : nullptr) text->text = message;
}

// The result tells whether a request may start: false while one is under way. The fields are
// copied out either way, and a missing field reads as an empty string.
bool Loginsignin::ReadFields(std::string& username, std::string& password) const {
    username = UserName ? UserName->text() : std::string();
    password = PassWord ? PassWord->text() : std::string();
    eng::Log::Info(username);
    return !busy_;
}

void Loginsignin::Login() {
    std::string username;
    std::string password;
    if (!ReadFields(username, password)) return;
    busy_ = true;
    const LifeToken::Watch alive = life_.watch();
    BackendClient::Instance().LogIn(std::move(username), std::move(password), [this, alive](const BackendStatus& status) {
        // Back can leave the scene while the request runs, so the watch is tested before any
        // member is touched.
        if (!alive.alive()) return;
        busy_ = false;
        if (!status.ok()) {
            ShowFailure("ログインに失敗: ", status);
            return;
        }
        eng::Log::Info("ログインに成功！");
        if (auto* text = Debug_Text ? Debug_Text->GetComponent<eng::Text>() : nullptr) text->text = "ログインに成功";
        eng::Engine::Current().LoadScene(kLoggedInScene);
    });
}

void Loginsignin::Signin() {
    std::string username;
    std::string password;
    if (!ReadFields(username, password)) return;
    busy_ = true;
    const LifeToken::Watch alive = life_.watch();
    BackendClient::Instance().SignUp(std::move(username), std::move(password), [this, alive](const BackendStatus& status) {
        if (!alive.alive()) return;
        // Cleared on success too, since this scene stays open and its buttons must work again.
        busy_ = false;
        if (status.ok()) ShowMessage("新規登録に成功");
        else ShowFailure("新規登録に失敗: ", status);
    });
}

}  // namespace game
