#include "ranking/getCurrentUser.h"

#include "engine/components/Text.h"
#include "ranking/BackendClient.h"

namespace game {

void getCurrentUser::Describe(eng::Fields<getCurrentUser>& f) { f("CurrentUser_Text", &getCurrentUser::CurrentUser_Text); }

void getCurrentUser::Update() {
    currentUser = BackendClient::Instance().currentUser();
    auto* label = CurrentUser_Text ? CurrentUser_Text->GetComponent<eng::Text>() : nullptr;
    if (!label) return;
    const std::string shown = currentUser ? "CurrentUser:" + currentUser->username : std::string("CurrentUser: nothing");
    if (label->text != shown) label->text = shown;
}

}  // namespace game
