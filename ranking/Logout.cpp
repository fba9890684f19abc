/*
 * Reads the signed-in user once at start, then lets the player log out or go back. A log-out press
 * sets busy_ until the client's callback arrives; success loads the sign-in scene, and failure
 * stays here with the reason in the message text.
 */
#include "ranking/Logout.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "ranking/AccountScenes.h"
#include "ranking/BackendClient.h"
#include "ranking/BackendErrorText.h"

namespace game {

void Logout::Describe(eng::Fields<Logout>& f) {
    f("m_BtnLogout", &Logout::m_BtnLogout)("m_BtnBack", &Logout::m_BtnBack)("Debug_Text", &Logout::Debug_Text);
}

void Logout::Start() {
    if (m_BtnLogout) {
        m_BtnLogout->onClick.RemoveAllListeners();
        m_BtnLogout->onClick.AddListener([this] { Logout_user(); });
    }
    if (m_BtnBack) {
        m_BtnBack->onClick.RemoveAllListeners();
        m_BtnBack->onClick.AddListener([] { AccountScenes::Return(); });
    }
    // A copy taken at start: a later log-out does not change it. It is empty when nobody is signed
    // in.
    currentUser = BackendClient::Instance().currentUser();
    eng::Log::Info(currentUser ? "ログイン中のユーザー: " + currentUser->username : std::string("未ログインまたは取得に失敗"));
}

void Logout::Update() { BackendClient::Instance().Dispatch(); }

void Logout::Logout_user() {
    if (busy_) return;
    busy_ = true;
    const LifeToken::Watch alive = life_.watch();
    BackendClient::Instance().LogOut([this, alive](const BackendStatus& status) {
        if (!alive.alive()) return;
        // Released before the status is looked at, so that the player can press again after a
        // failure.
        busy_ = false;
        if (!status.ok()) {
            eng::Log::Info("ログアウトに失敗: " + status.message);
            if (auto* text = Debug_Text ? Debug_Text->GetComponent<eng::Text>() : nullptr)
                text->text = "ログアウトに失敗: " + BackendErrorText::Japanese(status, BackendErrorText::Context::Account);
            return;
        }
        eng::Log::Info("ログアウトに成功");
        eng::Engine::Current().LoadScene(kSignInScene);
    });
}

}  // namespace game
