#include "ranking/PanelWorldRanking.h"

#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Button.h"
#include "engine/components/InputField.h"
#include "engine/components/Text.h"
#include "ranking/BackendErrorText.h"
#include "ranking/OwnRankingRecord.h"
#include "ranking/PanelButtons.h"
#include "ranking/PanelWorldRankingMenu.h"
#include "ranking/QuickRanking.h"

namespace game {

namespace {

void Show(eng::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void PanelWorldRanking::Describe(eng::Fields<PanelWorldRanking>& f) {
    f("mm", &PanelWorldRanking::mm)
     ("m_objPanelWorldRankingEnter", &PanelWorldRanking::m_objPanelWorldRankingEnter)
     ("m_objPanelWorldRankingWait", &PanelWorldRanking::m_objPanelWorldRankingWait)
     ("m_objPanelWorldRankingMenu", &PanelWorldRanking::m_objPanelWorldRankingMenu)
     ("m_PanelWorldRankingMenu", &PanelWorldRanking::m_PanelWorldRankingMenu)
     ("m_EDName", &PanelWorldRanking::m_EDName)
     ("m_BtnEnter", &PanelWorldRanking::m_BtnEnter)
     ("m_BtnWaitingBack", &PanelWorldRanking::m_BtnWaitingBack)
     ("m_BtnBack", &PanelWorldRanking::m_BtnBack)
     ("m_TextWorldRankingWaiting", &PanelWorldRanking::m_TextWorldRankingWaiting);
}

QuickRanking* PanelWorldRanking::Client() const {
    if (mm && mm->m_QuickRanking) return mm->m_QuickRanking;
    return QuickRanking::Instance;
}

void PanelWorldRanking::Init() {
    if (!m_PanelWorldRankingMenu && m_objPanelWorldRankingMenu)
        m_PanelWorldRankingMenu = m_objPanelWorldRankingMenu->GetComponent<PanelWorldRankingMenu>();
    if (m_PanelWorldRankingMenu) {
        if (!m_PanelWorldRankingMenu->mm) m_PanelWorldRankingMenu->mm = mm;
        m_PanelWorldRankingMenu->m_PanelWorldRanking = this;
    }
    const auto onClick = [this](int32_t id) { OnClick(id); };
    PanelButtons::Bind(m_BtnEnter, onClick);
    PanelButtons::Bind(m_BtnWaitingBack, onClick);
    PanelButtons::Bind(m_BtnBack, onClick);
    Show(m_objPanelWorldRankingEnter, true);
    Show(m_objPanelWorldRankingWait, false);
    Show(m_objPanelWorldRankingMenu, false);
}

void PanelWorldRanking::Open() {
    gameObject().SetActive(true);
    Show(m_objPanelWorldRankingEnter, true);
    Show(m_objPanelWorldRankingWait, false);
    Show(m_objPanelWorldRankingMenu, false);
}

void PanelWorldRanking::OnClick(int32_t id) {
    if (id == PanelButtons::Id(m_BtnEnter)) {
        QuickRanking* client = Client();
        if (client && mm) client->m_UDM = mm->m_UserDataManager;
        Show(m_objPanelWorldRankingEnter, false);
        Show(m_objPanelWorldRankingWait, true);
        if (m_TextWorldRankingWaiting) m_TextWorldRankingWaiting->text = kTextWaiting;
        // The way back stays while the requests run: a server that never answers
        // must not hold the player here.
        Show(m_BtnWaitingBack ? &m_BtnWaitingBack->gameObject() : nullptr, true);
        ++attempt_;
        if (!client) {
            ShowFailure();
            return;
        }
        // A listener left from an earlier attempt that failed would run a second
        // fetch beside this one, and every record would be listed twice.
        client->RemoveListenerFromInitDone();
        const LifeToken::Watch alive = life_.watch();
        client->AddListenerToInitDone([this, alive] {
            if (alive.alive()) FetchWorldRankingWait();
        });
        SaveWorldRanking();
    } else if (id == PanelButtons::Id(m_BtnWaitingBack)) {
        // Also a cancel: the answer of a request still under way finds no listener,
        // and a fetch planned for later does not start.
        if (QuickRanking* client = Client()) client->RemoveListenerFromInitDone();
        ++attempt_;
        Show(m_objPanelWorldRankingWait, false);
        Show(m_objPanelWorldRankingEnter, true);
    } else if (id == PanelButtons::Id(m_BtnBack)) {
        Show(m_objPanelWorldRankingEnter, false);
        gameObject().SetActive(false);
    }
}

void PanelWorldRanking::SaveWorldRanking() {
    QuickRanking* client = Client();
    if (!client || !mm) {
        ShowFailure();
        return;
    }
    const OwnRankingRecord record =
        OwnRankingRecord::Make(*mm, mm->m_UserDataManager, m_EDName ? m_EDName->text() : std::string());
    // The own-rank line of the boards reads the controller's values: they now say
    // what the board will show for this player.
    mm->m_nDUBase = record.doubleupBase;
    mm->m_nDUDigit = record.doubleupDigit;
    mm->m_nDURoundUpNum = record.doubleupRoundNum;
    client->SaveRanking(record.mobileID, record.name, record.strStandardScore, record.doubleupBase,
                        record.doubleupDigit, record.doubleupRoundNum, record.doubleupCollectionNum);
}

void PanelWorldRanking::FetchWorldRankingWait() {
    QuickRanking* client = Client();
    if (client && client->m_nRet) {
        const LifeToken::Watch alive = life_.watch();
        eng::StartDelayed(kFetchDelay, [this, alive, attempt = attempt_] {
            if (alive.alive() && attempt == attempt_) FetchWorldRanking();
        }, &gameObject());
    } else {
        ShowFailure(kTextSaveFailed);
    }
}

void PanelWorldRanking::FetchWorldRanking() {
    QuickRanking* client = Client();
    if (!client) return;
    client->RemoveListenerFromInitDone();
    client->ResetSerch();
    pageAsked_ = false;
    const LifeToken::Watch alive = life_.watch();
    client->AddListenerToInitDone([this, alive] {
        if (alive.alive()) LoopWorldRankingSerch();
    });
    // Without a network the client would start nothing and raise nothing, and the
    // waiting panel would wait for ever.
    if (!client->CheckNCMBValid()) {
        client->RemoveListenerFromInitDone();
        ShowFailure();
        return;
    }
    client->CheckTotal();
}

void PanelWorldRanking::LoopWorldRankingSerch() {
    QuickRanking* client = Client();
    if (!client) return;
    client->RemoveListenerFromInitDone();
    if (!client->m_nRet) {
        ShowFailure();
        return;
    }
    // After the count: nothing stored, nothing to fetch. After a page: a short page
    // was the last one, whatever the count said, as others keep saving meanwhile.
    const bool more = pageAsked_ ? client->HasMorePages() : client->m_nSerchTotal > 0;
    if (more) {
        if (!client->CheckNCMBValid()) {
            ShowFailure();
            return;
        }
        const LifeToken::Watch alive = life_.watch();
        client->AddListenerToInitDone([this, alive] {
            if (alive.alive()) LoopWorldRankingSerch();
        });
        pageAsked_ = true;
        client->FetchRanking();
        return;
    }
    ShowMenu();
}

void PanelWorldRanking::ShowMenu() {
    if (m_PanelWorldRankingMenu) m_PanelWorldRankingMenu->Init();
    Show(m_objPanelWorldRankingWait, false);
    Show(m_objPanelWorldRankingMenu, true);
}

std::string PanelWorldRanking::FailureText(const char* what) const {
    const QuickRanking* client = Client();
    const BackendStatus failure = client ? client->lastFailure() : BackendStatus::Error(BackendStatus::kOtherCause, "");
    // A lost or unreachable network is what the plain message already says.
    if (failure.code == BackendStatus::kNoNetwork || failure.code == BackendStatus::kConnectionFailed)
        return kTextFailed;
    return std::string(what) + "\n" + BackendErrorText::Japanese(failure);
}

void PanelWorldRanking::ShowFailure(const char* what) {
    Show(m_objPanelWorldRankingWait, true);
    if (m_TextWorldRankingWaiting) m_TextWorldRankingWaiting->text = FailureText(what);
    Show(m_BtnWaitingBack ? &m_BtnWaitingBack->gameObject() : nullptr, true);
}

}  // namespace game
