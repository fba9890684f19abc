#pragma once
// The way between the game and the two account scenes: the game opens the sign-in
// scene (or, for a signed-in player, the log-out scene) and the account scenes'
// back buttons return to the scene the player came from. The play data is saved
// before the game scene goes, as nothing else saves it on the way out.
#include <string>

namespace game {

class UserDataManager;

class AccountScenes {
public:
    AccountScenes() = delete;

    static constexpr const char* kSignInScene = "Loginsignin";
    static constexpr const char* kSignedInScene = "LogOut";
    static constexpr const char* kDefaultReturnScene = "game";

    // Leaves the running scene for the account scene that fits the kept user.
    static void Open(UserDataManager* saved);
    // Back to the scene Open left (the game scene when none was left).
    static void Return();
    static const std::string& returnScene();
    // Whether the kept user signed in with a name (not only the device's own account).
    static bool SignedInByName();
};

}  // namespace game
