/*
 * Switches between the game and the account scenes, keeping in one static string the scene that
 * Return loads.
 */
#include "ranking/AccountScenes.h"

#include "data/UserDataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ranking/BackendClient.h"

namespace game {

namespace {

std::string& ReturnSlot() {
    static std::string scene = AccountScenes::kDefaultReturnScene;
    return scene;
}

}  // namespace

const std::string& AccountScenes::returnScene() { return ReturnSlot(); }

bool AccountScenes::SignedInByName() {
    const auto& user = BackendClient::Instance().currentUser();
    return user && !user->anonymous;
}

void AccountScenes::Open(UserDataManager* saved) {
    eng::Engine& engine = eng::Engine::Current();
    const std::string& here = engine.activeSceneName();
    // The account scenes are never remembered, so opening one from the other still leads back to
    // the game. The name is copied before LoadScene can change the active scene.
    if (!here.empty() && here != kSignInScene && here != kSignedInScene) ReturnSlot() = here;
    if (saved) {
        saved->SavePlayData();
        saved->SaveJPPlayData();
    }
    engine.LoadScene(SignedInByName() ? kSignedInScene : kSignInScene);
}

void AccountScenes::Return() {
    eng::Log::Info("account: back to " + ReturnSlot());
    eng::Engine::Current().LoadScene(ReturnSlot());
}

}  // namespace game
