/*
 * Refreshes the label from the backend client's current user in each Update, choosing between
 * three wordings.
 */
#include "ranking/getCurrentUser.h"

#include "engine/components/Text.h"
#include "ranking/BackendClient.h"
#include "ranking/PlainText.h"

namespace game {

void getCurrentUser::Describe(eng::Fields<getCurrentUser>& f) {
    f("CurrentUser_Text", &getCurrentUser::CurrentUser_Text)("prefix", &getCurrentUser::prefix)(
        "nobody", &getCurrentUser::nobody)("guest", &getCurrentUser::guest);
}

void getCurrentUser::Update() {
    currentUser = BackendClient::Instance().currentUser();
    auto* label = CurrentUser_Text ? CurrentUser_Text->GetComponent<eng::Text>() : nullptr;
    // currentUser is already renewed by now, even without a label.
    if (!label) return;
    label->richText = false;
    std::string shown = nobody;
    // An anonymous account with an empty guest text falls through to the prefix and its username;
    // the length limit leaves the prefix uncounted.
    if (currentUser && currentUser->anonymous && !guest.empty()) shown = guest;
    else if (currentUser) shown = prefix + PlainText::Bounded(currentUser->username, kMaxShownCharacters);
    // Written only on a change, so an unchanged label is left alone.
    if (label->text != shown) label->text = std::move(shown);
}

}  // namespace game
