#include "ranking/Logout.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Button.h"
#include "ranking/BackendClient.h"

namespace game {

void Logout::Describe(eng::Fields<Logout>& f) { f("m_BtnLogout", &Logout::m_BtnLogout); }

void Logout::Start() {
    if (m_BtnLogout) {
        m_BtnLogout->onClick.RemoveAllListeners();
        m_BtnLogout->onClick.AddListener([this] { Logout_user(); });
    }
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
        busy_ = false;
        if (!status.ok()) {
            eng::Log::Info("ログアウトに失敗: " + status.message);
            return;
        }
        eng::Log::Info("ログアウトに成功");
        eng::Engine::Current().LoadScene(kSignInScene);
    });
}

}  // namespace game
