#pragma once
// The fair-play view of the play panel: what this machine really pays back at each
// fire level and where balls fall in each chance wheel, as bar charts from the
// machine's measured report shipped with the game, beside the player's own chance
// results, under the plain statement that no result is drawn by code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    static constexpr std::string_view kNoReportLine = "この台の計測記録を読み込めませんでした。";
    // The return chart runs from 0 to this many balls paid per ball shot.
    static constexpr double kReturnScale = 1.5;

    // What a chart row shows; positions are fractions of the row's track.
    enum class RowStyle { Return, Hole, Compare };
    struct ChartRow {
        RowStyle style = RowStyle::Hole;
        std::string label;
        std::string value;
        float bar = 0.0f;         // the first bar ends here
        float second = 0.0f;      // the second bar: stacked after the first (Return) or below it (Compare)
        float whiskerLow = 0.0f;  // the interval, Return rows only
        float whiskerHigh = 0.0f;
    };
    // One block of the view: a heading and its rows.
    struct Chart {
        std::string heading;
        std::vector<ChartRow> rows;
        std::string note;  // under the rows: how to read them
    };

    UserDataManager* ud = nullptr;  // none: the scene's saved data
    eng::Text* m_textNotice = nullptr;
    eng::GameObject* m_objContents = nullptr;  // the charts go here, one child per line
    eng::GameObject* m_prefabRow = nullptr;    // a chart row: Label, Track/{Bar, Second, Whisker, Mark}, Value
    eng::GameObject* m_prefabHeading = nullptr;  // a chart's heading
    eng::GameObject* m_prefabNote = nullptr;     // the lines under a chart
    eng::ScrollRect* m_scrollBody = nullptr;     // brought back to the top on each refresh
    std::string m_strReportPath{MachineReport::kResourcePath};  // packaged resource

    void OnEnable() override { Refresh(); }
    void OnTouchFairPlay();      // opens the view
    void OnTouchFairPlayBack();  // closes it
    // Rebuilds the charts. The report is read once, by the first refresh or before.
    void Refresh();
    // Reads the report now, so that opening the view during play waits on no file.
    void Preload() { Report(); }

    // The charts the view shows: the machine's (a single fallback heading without a
    // report), then the player's results beside the machine's.
    static std::vector<Chart> Charts(const MachineReport* report, const UserDataManager* saved);

    using Handler = void (PanelFairPlay::*)();
    static Handler FindHandler(std::string_view name);

private:
    const MachineReport* Report();
    const UserDataManager* SavedData() const;
    void ClearContents();
    void AddLine(eng::GameObject* prefab, const std::string& text);
    void AddRow(const ChartRow& row);
    std::optional<MachineReport> report_;
    std::optional<std::string> loadedPath_;
};

}  // namespace game
