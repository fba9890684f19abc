#pragma once
// A label that names the signed-in user, refreshed every frame. The name is drawn as
// plain text and cut to a label's length; the game's menu gives it texts of its own.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "ranking/BackendUser.h"

namespace game {

class getCurrentUser : public eng::ComponentOf<getCurrentUser> {
public:
    static constexpr const char* kTypeName = "getCurrentUser";
    static void Describe(eng::Fields<getCurrentUser>& f);

    static constexpr size_t kMaxShownCharacters = 32;

    eng::GameObject* CurrentUser_Text = nullptr;  // its Text shows the user
    std::string prefix = "CurrentUser:";          // before the name
    std::string nobody = "CurrentUser: nothing";  // when nobody is signed in
    std::string guest;  // for the installation's own account; empty: named like any account
    std::optional<BackendUser> currentUser;        // taken anew every frame

    void Update() override;
};

}  // namespace game
