#pragma once
// A label that names the signed-in user, refreshed every frame.
#include <optional>

#include "engine/Object.h"
#include "ranking/BackendUser.h"

namespace game {

class getCurrentUser : public eng::ComponentOf<getCurrentUser> {
public:
    static constexpr const char* kTypeName = "getCurrentUser";
    static void Describe(eng::Fields<getCurrentUser>& f);

    eng::GameObject* CurrentUser_Text = nullptr;  // its Text shows the user
    std::optional<BackendUser> currentUser;        // taken anew every frame

    void Update() override;
};

}  // namespace game
