#pragma once
// The world ranking's root panel: an entry sub-panel with the Enter button, a
// waiting sub-panel that tells the progress, and the ranking menu. Enter saves the
// player's own record; then the panel counts the stored records and fetches them
// page by page, each step registered on the ranking client's init-done event
// before the client operation that ends with it is started.
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "ranking/LifeToken.h"

namespace eng {
class Button;
class InputField;
class Text;
}  // namespace eng

namespace game {

class MainManager;
class PanelWorldRankingMenu;
class QuickRanking;

class PanelWorldRanking : public eng::ComponentOf<PanelWorldRanking> {
public:
    static constexpr const char* kTypeName = "PanelWorldRanking";
    static void Describe(eng::Fields<PanelWorldRanking>& f);

    static constexpr const char* kTextWaiting = "ランキングデータを取得しています。";
    static constexpr const char* kTextFailed = "ランキングデータの取得に失敗しました。\n通信環境の良い場所でお試し下さい。";
    static constexpr const char* kTextFetchFailed = "ランキングデータの取得に失敗しました。";
    static constexpr const char* kTextSaveFailed = "ランキングへの記録の登録に失敗しました。";
    static constexpr float kFetchDelay = 1.0f;  // seconds from the saved record to the count

    MainManager* mm = nullptr;  // set by the controller at start
    eng::GameObject* m_objPanelWorldRankingEnter = nullptr;
    eng::GameObject* m_objPanelWorldRankingWait = nullptr;
    eng::GameObject* m_objPanelWorldRankingMenu = nullptr;
    PanelWorldRankingMenu* m_PanelWorldRankingMenu = nullptr;
    eng::InputField* m_EDName = nullptr;  // the name the player's record carries
    eng::Button* m_BtnEnter = nullptr;
    eng::Button* m_BtnWaitingBack = nullptr;
    eng::Button* m_BtnBack = nullptr;
    eng::Text* m_TextWorldRankingWaiting = nullptr;

    void Init();
    void OnClick(int32_t id);
    // Shows the root panel at its entry sub-panel; for the scene control that opens it.
    void Open();

    void FetchWorldRankingWait();
    void FetchWorldRanking();
    void LoopWorldRankingSerch();
    // Submits the player's own record (OwnRankingRecord); its end raises the client's
    // init-done event.
    void SaveWorldRanking();

    // The ranking client: the controller's, else the single instance.
    QuickRanking* Client() const;

private:
    // The waiting sub-panel with `what` went wrong and why, and its back button.
    void ShowFailure(const char* what = kTextFetchFailed);
    std::string FailureText(const char* what) const;
    void ShowMenu();

    bool pageAsked_ = false;
    int32_t attempt_ = 0;  // counts Enter and cancel presses; a step planned for an older attempt is dropped  // a page was asked for since the count
    LifeToken life_;
};

}  // namespace game
