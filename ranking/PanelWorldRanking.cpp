#include "ranking/PanelWorldRanking.h"

#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Button.h"
#include "engine/components/InputField.h"
#include "engine/components/Text.h"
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
        Show(m_BtnWaitingBack ? &m_BtnWaitingBack->gameObject() : nullptr, false);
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
        eng::StartDelayed(kFetchDelay, [this, alive] {
            if (alive.alive()) FetchWorldRanking();
        }, &gameObject());
    } else {
        ShowFailure();
    }
}

void PanelWorldRanking::FetchWorldRanking() {
    QuickRanking* client = Client();
    if (!client) return;
    client->RemoveListenerFromInitDone();
    client->m_nSerchTotal = 0;
    client->m_nSerchCnt = 0;
    client->GetRanking().clear();
    countBeforePage_ = -1;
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
    if (client->m_nSerchCnt < client->m_nSerchTotal) {
        // A page that brought nothing would be asked for again and again: the stored
        // records are fewer than counted (some were removed), so show those fetched.
        if (countBeforePage_ >= 0 && client->m_nSerchCnt == countBeforePage_) {
            eng::Log::Info("LoopWorldRankingSerch: an empty page below the count ends the fetch");
            ShowMenu();
            return;
        }
        if (!client->CheckNCMBValid()) {
            ShowFailure();
            return;
        }
        const LifeToken::Watch alive = life_.watch();
        client->AddListenerToInitDone([this, alive] {
            if (alive.alive()) LoopWorldRankingSerch();
        });
        countBeforePage_ = client->m_nSerchCnt;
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

void PanelWorldRanking::ShowFailure() {
    Show(m_objPanelWorldRankingWait, true);
    if (m_TextWorldRankingWaiting) m_TextWorldRankingWaiting->text = kTextFailed;
    Show(m_BtnWaitingBack ? &m_BtnWaitingBack->gameObject() : nullptr, true);
}

}  // namespace game
