#pragma once
// The fair-play view of the play panel: what this machine really pays back and how
// often each chance result happens, from the machine's long-run report shipped
// with the game and from the player's own saved statistics, under the plain
// statement that no result is drawn by code.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "menus/MachineReport.h"

namespace eng {
class ScrollRect;
class Text;
}  // namespace eng

namespace game {

class UserDataManager;

class PanelFairPlay : public eng::ComponentOf<PanelFairPlay> {
public:
    static constexpr const char* kTypeName = "PanelFairPlay";
    static void Describe(eng::Fields<PanelFairPlay>& f);

    static constexpr std::string_view kNoDrawNotice =
        "この台に抽選はありません。どの結果も、ボールが実際に落ちた穴だけで決まります。"
        "プログラムが結果を選んだり、確率を変えたりすることは一切ありません。";
    static constexpr std::string_view kNoReportLine = "長時間テストの記録を読み込めませんでした。";

    UserDataManager* ud = nullptr;  // none: the scene's saved data
    eng::Text* m_textNotice = nullptr;
    eng::Text* m_textMachine = nullptr;
    eng::Text* m_textOwn = nullptr;
    eng::ScrollRect* m_scrollBody = nullptr;  // brought back to the top on each refresh
    std::string m_strReportPath{MachineReport::kResourcePath};  // packaged resource

    void OnEnable() override { Refresh(); }
    void OnTouchFairPlay();      // opens the view
    void OnTouchFairPlayBack();  // closes it
    // Rewrites the texts. The report is read once, by the first refresh or before.
    void Refresh();
    // Reads the report now, so that opening the view during play waits on no file.
    void Preload() { Report(); }

    // The report's section; the fallback line without a report.
    static std::string MachineText(const MachineReport* report);
    // The player's section; a short note without saved data.
    static std::string OwnText(const UserDataManager* saved);

    using Handler = void (PanelFairPlay::*)();
    static Handler FindHandler(std::string_view name);

private:
    const MachineReport* Report();
    const UserDataManager* SavedData() const;
    std::optional<MachineReport> report_;
    std::optional<std::string> loadedPath_;
};

}  // namespace game
