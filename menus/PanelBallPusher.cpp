/*
 * Shows the saved ball pool as text and handles the touches of the panel's controls. The page
 * number lives in the controller, so the page handlers change it there and RefreshCollection
 * passes it to the CollectionView. The pool text is rewritten only when the number or its Text
 * component differs from the last one written. Controls reach the handlers by name through
 * FindHandler.
 */
#include "menus/PanelBallPusher.h"

#include <array>
#include <string_view>

#include "core/CommonFunction.h"
#include "core/MainManager.h"
#include "core/ShareText.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/components/Text.h"
#include "menus/CollectionView.h"
#include "services/WebBrowser.h"

namespace game {

void PanelBallPusher::Describe(eng::Fields<PanelBallPusher>& f) {
    f("mm", &PanelBallPusher::mm)
     ("ud", &PanelBallPusher::ud)
     ("m_TextBallPool", &PanelBallPusher::m_TextBallPool)
     ("m_objPanelMenu", &PanelBallPusher::m_objPanelMenu)
     ("m_objPanelCollection", &PanelBallPusher::m_objPanelCollection)
     ("m_objPanelPlaying", &PanelBallPusher::m_objPanelPlaying)
     ("m_TextDebug", &PanelBallPusher::m_TextDebug);
}

// The panel's own field wins, then the controller's, then the shared instance. The result is null
// when none is set, so callers must check it.
const UserDataManager* PanelBallPusher::SavedData() const {
    if (ud) return ud;
    if (mm && mm->m_UserDataManager) return mm->m_UserDataManager;
    return UserDataManager::inst;
}

void PanelBallPusher::UpdateTextBallPool() {
    const UserDataManager* saved = SavedData();
    eng::Text* text = m_TextBallPool ? m_TextBallPool->GetComponent<eng::Text>() : nullptr;
    if (!saved || !text) return;
    // poolShown_ is needed because shownPool_ starts at 0, and a first pool of 0 would otherwise
    // pass as already written. Comparing the Text pointer makes a replaced component get its
    // digits too.
    if (poolShown_ && text == poolText_ && saved->m_nBallPool == shownPool_) return;
    CommonFunction::ZenkakuInto(text->text, saved->m_nBallPool, kBallPoolDigits);
    shownPool_ = saved->m_nBallPool;
    poolText_ = text;
    poolShown_ = true;
}

void PanelBallPusher::OnTouchCollection() {
    eng::Log::Info("OnTouchCollection");
    if (m_objPanelMenu) m_objPanelMenu->SetActive(false);
    if (m_objPanelCollection) m_objPanelCollection->SetActive(true);
    // Opening starts again at the first page, whichever page was left.
    if (mm) mm->m_nMultipleLotState = kFirstCollectionPage;
    RefreshCollection();
}

void PanelBallPusher::OnTouchCollectionL() {
    if (!mm) return;
    int32_t& page = mm->m_nMultipleLotState;
    // Steps back with wrap-around: page 4 gives 3, and page 2, being below 3, gives 5. A value
    // under the first page also lands on the last.
    page = page < kFirstCollectionPage + 1 ? kLastCollectionPage : page - 1;
    eng::Log::Info("OnTouchCollectionL " + std::to_string(page));
    RefreshCollection();
}

void PanelBallPusher::OnTouchCollectionR() {
    if (!mm) return;
    int32_t& page = mm->m_nMultipleLotState;
    // Page 4 gives 5, and page 5 wraps to 2.
    page = page < kLastCollectionPage ? page + 1 : kFirstCollectionPage;
    eng::Log::Info("OnTouchCollectionR " + std::to_string(page));
    RefreshCollection();
}

// The page lives in the controller; the view on the collection panel shows it.
void PanelBallPusher::RefreshCollection() {
    if (!m_objPanelCollection) return;
    auto* view = m_objPanelCollection->GetComponent<CollectionView>();
    if (!view) return;
    // Without a controller there is no page number to pass, so the view is only asked to refresh.
    if (mm) view->ShowPage(mm->m_nMultipleLotState);
    else view->Refresh();
}

void PanelBallPusher::OnTouchCollectionBack() {
    eng::Log::Info("OnTouchCollectionBack");
    if (m_objPanelMenu) m_objPanelMenu->SetActive(true);
    if (m_objPanelCollection) m_objPanelCollection->SetActive(false);
}

void PanelBallPusher::OnTouchTweet() {
    eng::Log::Info("PanelBallPusher OnTouchTweet");
    WebBrowser::OpenURL(ShareText::ShareLink(ShareText::Plain()));
}

PanelBallPusher::Handler PanelBallPusher::FindHandler(std::string_view name) {
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    // The array size must follow the number of rows: a size too large would leave entries with an
    // empty name and a null handler.
    static constexpr std::array<Entry, 9> kHandlers = {{
        {"OnTouchCollection", &PanelBallPusher::OnTouchCollection},
        {"OnTouchCollectionL", &PanelBallPusher::OnTouchCollectionL},
        {"OnTouchCollectionR", &PanelBallPusher::OnTouchCollectionR},
        {"OnTouchCollectionBack", &PanelBallPusher::OnTouchCollectionBack},
        {"OnTouchTweet", &PanelBallPusher::OnTouchTweet},
        {"ShowMultipleHiScore", &PanelBallPusher::ShowMultipleHiScore},
        {"ShowCollection", &PanelBallPusher::ShowCollection},
        {"OnTouchStart", &PanelBallPusher::OnTouchStart},
        {"Init", &PanelBallPusher::Init},
    }};
    for (const Entry& e : kHandlers)
        if (e.name == name) return e.handler;
    return nullptr;
}

}  // namespace game
