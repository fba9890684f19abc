// The fair-play view: the machine's measured report and the player's own chance
// statistics as the player sees them, as charts, and what a missing or damaged report
// shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusTestScene.h"
#include "engine/components/RectTransform.h"
#include "engine/components/ScrollRect.h"
#include "menus/MachineReport.h"
#include "menus/PanelFairPlay.h"

namespace {

using game::MachineReport;
using game::PanelFairPlay;
using RowStyle = PanelFairPlay::RowStyle;

// Follows a machine report from JSON text to the player's screen. MachineReport::Parse yields a
// report or a reason for refusing it, PanelFairPlay::Charts turns the report and the saved
// statistics into headings, rows and notes, and the panel lays these out as lines. The first tests
// call the parser and the chart builder without a scene; the later ones open the panel and read
// its texts and bar positions. This sample feeds all three stages, so changing one of its figures
// shifts expected values throughout.
constexpr const char* kReport = R"({
  "fingerprint": {"machine": "0123456789abcdef"},
  "levels": [
    {"level": "taps", "runs": 12, "shots_per_second": 1.36,
     "return_to_player": {"value": 0.925, "low": 0.885, "high": 0.965},
     "field_share": {"value": 0.5, "low": 0.45, "high": 0.55}},
    {"level": "7", "runs": 6, "shots_per_second": 4.1,
     "return_to_player": {"value": 1.8, "low": 1.2, "high": 2.4},
     "field_share": {"value": 0.4, "low": 0.3, "high": 0.5}}],
  "chance_results": {"JPC_JP": 5, "JPC_Keep": 120, "JPC_Win100": 60, "SJPC_SJP": 3, "SJP_Win200": 8,
                     "Lot9_Mystery": 2},
  "wheels": {"JPC": {"trials": 200, "holes": {"JPC_JP": 6, "JPC_Keep": 190, "JPC_Win100": 4},
                     "seconds_to_result_mean": 11.26},
             "EXJPC": {"holes": {"EXJPC_Win2000": 3, "EXJPC_Spare": 1}}}
})";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(MachineReportTest, AWholeReportIsReadWithEveryFigure) {
    std::string error;
    const auto report = MachineReport::Parse(kReport, &error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->levels.size(), 2u);
    EXPECT_EQ(report->levels[0].name, "taps");
    EXPECT_EQ(report->levels[0].runs, 12);
    EXPECT_DOUBLE_EQ(report->levels[0].returnToPlayer.low, 0.885);
    EXPECT_DOUBLE_EQ(report->levels[1].fieldShare.high, 0.5);
    EXPECT_EQ(report->CountOf("JPC_Keep"), 120);
    // A result the report does not list counts as 0 rather than as an error.
    EXPECT_EQ(report->CountOf("EXJPC_EXJP"), 0);
    ASSERT_EQ(report->wheels.size(), 2u);
    // Wheels are told apart by name, so the test does not depend on the order in which the parser
    // stores them.
    for (const MachineReport::Wheel& wheel : report->wheels) {
        if (wheel.name == "JPC") {
            EXPECT_EQ(wheel.holes.size(), 3u);
            EXPECT_EQ(wheel.secondsToResult, 11.26);
        } else {
            EXPECT_EQ(wheel.name, "EXJPC");
            EXPECT_FALSE(wheel.secondsToResult) << "the time to a result is optional";
        }
    }

    // The smallest report that still passes: one level, no wheels, an interval of zero width and a
    // field share of 0 are all accepted.
    const auto minimal = MachineReport::Parse(R"({"levels": [{"level": "1", "runs": 4, "shots_per_second": 1.2,
        "return_to_player": {"value": 1, "low": 1, "high": 1}, "field_share": {"value": 0, "low": 0, "high": 0}}],
        "chance_results": {"JPC_JP": 12.0}})");
    ASSERT_TRUE(minimal) << "the wheels are optional";
    EXPECT_TRUE(minimal->wheels.empty());
    EXPECT_EQ(minimal->CountOf("JPC_JP"), 12) << "a whole number written as a float";
}

TEST(MachineReportTest, ADamagedReportIsRefusedWithItsReason) {
    // A level as it should be, with one key replaced.
    auto level = [](const std::string& key, const std::string& value) {
        // Field values are raw JSON text, so a case can put in a wrong type as easily as a wrong
        // number.
        std::string fields[][2] = {{"level", "\"3\""},
                                   {"runs", "4"},
                                   {"shots_per_second", "2"},
                                   {"return_to_player", R"({"value": 0.9, "low": 0.8, "high": 1})"},
                                   {"field_share", R"({"value": 0.5, "low": 0.4, "high": 0.6})"}};
        std::string out = "{";
        // The separator depends on whether anything follows the opening brace yet, so leaving out
        // the first field does not produce a leading comma.
        for (auto& [k, v] : fields)
            if (k != key) out += (out.size() > 1 ? ", \"" : "\"") + k + "\": " + v;
        // An empty value leaves the key out altogether. For example, level("runs", "0") moves runs
        // to the end with the value 0, while level("level", "") gives a level without a name.
        if (!value.empty()) out += ", \"" + key + "\": " + value;
        return R"({"chance_results": {}, "levels": [)" + out + "}]}";
    };
    // Proves that the helper's text parses when nothing is damaged, so the refusals of its altered
    // levels come from the replaced key.
    const std::string good = level("runs", "4");
    ASSERT_TRUE(MachineReport::Parse(good)) << good;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"levels\": [],"},
        {"not an object", "[0.9]"},
        {"empty", ""},
        {"no levels", R"({"chance_results": {}})"},
        {"no level at all", R"({"chance_results": {}, "levels": []})"},
        {"a level without its name", level("level", "")},
        {"a level named by a number", level("level", "3")},
        {"no runs", level("runs", "0")},
        {"runs as text", level("runs", "\"4\"")},
        {"negative pace", level("shots_per_second", "-1")},
        {"no return", level("return_to_player", "")},
        {"return as a number", level("return_to_player", "0.9")},
        {"interval above its value", level("return_to_player", R"({"value": 0.9, "low": 0.95, "high": 1})")},
        {"interval below zero", level("field_share", R"({"value": 0.5, "low": -0.1, "high": 0.6})")},
        {"no results", R"({"levels": [{"level": "1"}]})"},
        {"negative count", R"({"chance_results": {"JPC_JP": -1}})"},
        {"fractional count", R"({"chance_results": {"JPC_JP": 1.5}})"},
        {"absurd count", R"({"chance_results": {"JPC_JP": 18446744073709551615}})"},
        {"absurd sum", R"({"chance_results": {"JPC_JP": 900000000000000, "JPC_Keep": 900000000000000}})"},
    };
    // The reason starts empty for each case, so one left by an earlier case cannot satisfy the
    // check.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MachineReport::Parse(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The wheels, on an otherwise good report.
    for (const char* wheels : {R"("wheels": {"JPC": 3})", R"("wheels": {"JPC": {"trials": 3}})",
                               R"("wheels": {"JPC": {"holes": {}, "seconds_to_result_mean": -2}})"}) {
        // Cuts off the final brace of the good report, appends the wheels as one more key and
        // closes the object again.
        const std::string text = good.substr(0, good.size() - 1) + ", " + wheels + "}";
        EXPECT_FALSE(MachineReport::Parse(text)) << wheels;
    }
}

// Searches by the start of the heading, since rfind with position 0 can match only there;
// "JPCクルーン" therefore does not find the "EXJPCクルーン" chart. The result points into the caller's
// vector and must not outlive it. Null means that no heading matches.
const PanelFairPlay::Chart* FindChart(const std::vector<PanelFairPlay::Chart>& charts, const std::string& start) {
    for (const auto& c : charts)
        if (c.heading.rfind(start, 0) == 0) return &c;
    return nullptr;
}

TEST(FairPlayChartsTest, TheReturnOfEveryFireLevelWithItsIntervalSplitIntoFieldAndChances) {
    const auto report = MachineReport::Parse(kReport);
    ASSERT_TRUE(report);
    const auto charts = PanelFairPlay::Charts(&*report, nullptr);
    const PanelFairPlay::Chart* returns = FindChart(charts, "還元率");
    ASSERT_NE(returns, nullptr);
    ASSERT_EQ(returns->rows.size(), 2u);
    const auto& taps = returns->rows[0];
    EXPECT_EQ(taps.style, RowStyle::Return);
    // The pace is rounded to one decimal, 1.36 to 1.4, and the level "taps" gets a label of its
    // own.
    EXPECT_EQ(taps.label, "タップ\n毎秒1.4発");
    // The margin is the distance from the value to either end of the interval: 0.965 - 0.925 =
    // 0.04, shown as 4.0%.
    EXPECT_EQ(taps.value, "92.5%\n±4.0%");
    // Bar positions are fractions of the track, whose full width stands for this return. Both
    // parts are given by where they end, not by their length: the field's ends at 0.925 * 0.5 =
    // 0.4625 and the chances' at 0.925, each divided by the scale.
    const double scale = PanelFairPlay::kReturnScale;
    EXPECT_FLOAT_EQ(taps.bar, static_cast<float>(0.925 * 0.5 / scale)) << "the field's part comes first";
    EXPECT_FLOAT_EQ(taps.second, static_cast<float>(0.925 / scale)) << "the chances' part ends at the return";
    EXPECT_FLOAT_EQ(taps.whiskerLow, static_cast<float>(0.885 / scale));
    EXPECT_FLOAT_EQ(taps.whiskerHigh, static_cast<float>(0.965 / scale));
    // The second level returns 1.8 with an upper end of 2.4, which covers clamping: both positions
    // stop at 1.
    const auto& fast = returns->rows[1];
    EXPECT_EQ(fast.label, "自動 Lv7\n毎秒4.1発");
    EXPECT_FLOAT_EQ(fast.second, 1.0f) << "a return beyond the chart ends at its edge";
    EXPECT_FLOAT_EQ(fast.whiskerHigh, 1.0f);
    // The note adds up the runs of both levels, 12 + 6 = 18.
    EXPECT_TRUE(Has(returns->note, "計 18回")) << returns->note;
}

TEST(FairPlayChartsTest, EveryHoleOfEveryWheelHasABarOfItsShareAlsoTheHolesNoBallFound) {
    const auto report = MachineReport::Parse(kReport);
    ASSERT_TRUE(report);
    const auto charts = PanelFairPlay::Charts(&*report, nullptr);
    ASSERT_GE(charts.size(), 3u);
    EXPECT_TRUE(Has(charts[1].heading, "JPC")) << "the wheels in the order a chance meets them";
    EXPECT_TRUE(Has(charts[2].heading, "EXJPC"));
    const PanelFairPlay::Chart* jpc = FindChart(charts, "JPCクルーン（200球）");
    ASSERT_NE(jpc, nullptr);
    std::vector<std::string> labels, values;
    for (const auto& row : jpc->rows) {
        EXPECT_EQ(row.style, RowStyle::Hole);
        labels.push_back(row.label);
        values.push_back(row.value);
    }
    // The report gives no count for the last hole, yet it keeps its row. The order is the chart's
    // own, not that of the JSON, where JPC_JP comes first.
    EXPECT_EQ(labels, (std::vector<std::string>{"キープ（50球）", "100球", "JP", "SJPチャンスへ"}));
    // Shares of 200 balls: 190 give 95.0%, 4 give 2.0% and 6 give 3.0%.
    EXPECT_EQ(values, (std::vector<std::string>{"95.0%", "2.0%", "3.0%", "0.0%"}));
    EXPECT_FLOAT_EQ(jpc->rows[0].bar, 0.95f);
    EXPECT_EQ(jpc->note, "穴に入るまで平均 11.3秒");

    // This wheel states no trials, so the 4 in the heading is the sum of its holes, 3 + 1.
    const PanelFairPlay::Chart* exjpc = FindChart(charts, "EXJPCクルーン（4球）");
    ASSERT_NE(exjpc, nullptr);
    // A hole with an unknown tag is not dropped, as its balls belong to the total. It follows the
    // known holes under its raw tag.
    ASSERT_EQ(exjpc->rows.size(), 4u) << "three known holes and one by its tag";
    EXPECT_EQ(exjpc->rows[1].label, "2000球");
    EXPECT_EQ(exjpc->rows[1].value, "75.0%");
    EXPECT_EQ(exjpc->rows[3].label, "EXJPC_Spare");
    EXPECT_TRUE(exjpc->note.empty()) << "no time measured, none shown";
}

TEST(FairPlayChartsTest, ThePlayersOwnResultsStandBesideTheMachinesOverAllColours) {
    const auto report = MachineReport::Parse(kReport);
    ASSERT_TRUE(report);
    // The first index is the kind of result and the second the ball's colour. Summed over colours,
    // Keep has 3 + 1 = 4 and JP has 1; the negative count is left out, so the total is 5.
    game::UserDataManager saved;
    saved.m_nInBallTotal = 12000;
    saved.m_nGetBallTotal = 11100;
    saved.m_nPlayJPCnt[0][0] = 3;   // Keep with a blue ball
    saved.m_nPlayJPCnt[0][4] = 1;   // Keep with a gold ball
    saved.m_nPlayJPCnt[8][2] = 1;   // JP with a purple ball
    saved.m_nPlayJPCnt[1][1] = -4;  // not a result that happened
    const auto charts = PanelFairPlay::Charts(&*report, &saved);
    const PanelFairPlay::Chart* compare = FindChart(charts, "チャンスの結果");
    ASSERT_NE(compare, nullptr);
    // 5 + 120 + 60 + 3 + 8 = 196. The two results under the unknown tag Lot9_Mystery are not
    // counted, unlike an unknown hole of a wheel.
    EXPECT_TRUE(Has(compare->note, "この台（196回の計測）")) << "the known results of the machine: " << compare->note;
    EXPECT_TRUE(Has(compare->note, "あなた（5回）")) << compare->note;
    ASSERT_EQ(compare->rows.size(), 11u) << "every kind of result, also those never seen";
    const auto& keep = compare->rows[0];
    EXPECT_EQ(keep.style, RowStyle::Compare);
    EXPECT_EQ(keep.label, "キープ（50球）");
    // The first bar is the machine's share, 120 of 196, and the second the player's, 4 of 5. The
    // value text puts them on two lines in the same order.
    EXPECT_FLOAT_EQ(keep.bar, 120.0f / 196.0f);
    EXPECT_FLOAT_EQ(keep.second, 0.8f);
    EXPECT_EQ(keep.value, "61.2%\n80.0%");
    EXPECT_EQ(compare->rows[8].label, "JP");
    EXPECT_FLOAT_EQ(compare->rows[8].second, 0.2f);
    EXPECT_FLOAT_EQ(compare->rows[1].second, 0.0f);
    EXPECT_TRUE(Has(compare->note, "タップで発射 12,000球、払い戻し 11,100球")) << compare->note;

    // Neither side has a result here, so both totals are zero and each share must come out as
    // 0.0%.
    const game::UserDataManager fresh;
    const auto first = PanelFairPlay::Charts(nullptr, &fresh);
    ASSERT_EQ(first.size(), 2u) << "without a report: its fallback, then the player's results";
    EXPECT_EQ(first[0].note, PanelFairPlay::kNoReportLine);
    EXPECT_TRUE(first[0].rows.empty());
    for (const auto& row : first[1].rows) EXPECT_EQ(row.value, "0.0%\n0.0%") << "no division by zero";
}

class FairPlayPanelTest : public menustest::MenusScene {
protected:
    void SetUp() override {
        // The report has to be in place before the scene starts, because the view reads it then.
        resources.Write("FairPlay/machine_report.json", kReport);
        MenusScene::SetUp();
    }

    PanelFairPlay& View() { return Part<PanelFairPlay>("Canvas/PanelFairPlay"); }
    // A missing part or text gives a visible marker instead of a crash, so a failed comparison
    // shows which half of a row was absent.
    static std::string TextOf(const eng::Transform* part) {
        const eng::Text* text = part ? part->gameObject().GetComponent<eng::Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
    // The texts of the view's lines, top to bottom, a row's label and value joined by " | ".
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const eng::Transform* line : View().m_objContents->transform().children()) {
            const eng::GameObject& o = line->gameObject();
            // A heading or note carries its text on the line object itself; a chart row has none
            // there and keeps its texts in the Label and Value children.
            if (const auto* text = o.GetComponent<eng::Text>()) {
                out.push_back(text->text);
            } else {
                out.push_back(TextOf(line->Find("Label")) + " | " + TextOf(line->Find("Value")));
            }
        }
        return out;
    }
    // The index counts lines as Lines() does. The path must name an existing part with a
    // RectTransform, since neither lookup is checked.
    eng::RectTransform& PartOfLine(size_t index, const char* path) {
        const eng::Transform* line = View().m_objContents->transform().children().at(index);
        return *line->Find(path)->gameObject().GetComponent<eng::RectTransform>();
    }

    menustest::ScratchResources resources;
};

TEST_F(FairPlayPanelTest, ThePlayScreenButtonOpensTheChartsAndItsBackButtonClosesThem) {
    // Read as the scene started: opening the view during play touches no file.
    resources.Remove("FairPlay/machine_report.json");
    // Set after the scene has started but before the click, so these figures appear only if the
    // view takes the statistics when it opens.
    saved->m_nInBallTotal = 2000;
    saved->m_nGetBallTotal = 1800;
    saved->m_nPlayJPCnt[1][0] = 2;

    ASSERT_TRUE(Click(kFairPlayButton));
    ASSERT_TRUE(Find("Canvas/PanelFairPlay")->activeSelf());
    EXPECT_EQ(Part<eng::Text>("Canvas/PanelFairPlay/Notice/Text").text, PanelFairPlay::kNoDrawNotice);
    std::vector<std::string> lines = Lines();
    ASSERT_GT(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[0], "還元率")) << lines[0];
    EXPECT_EQ(lines[1], "タップ\n毎秒1.4発 | 92.5%\n±4.0%");
    // The taps row draws its bars where the report puts them.
    EXPECT_FLOAT_EQ(PartOfLine(1, "Track/Second").anchorMax.x, static_cast<float>(0.925 / PanelFairPlay::kReturnScale));
    // Bars are placed by anchors, which are fractions of the parent's width, so the chart's
    // numbers can be compared directly at any track size.
    EXPECT_FLOAT_EQ(PartOfLine(1, "Track/Whisker").anchorMin.x, static_cast<float>(0.885 / PanelFairPlay::kReturnScale));
    EXPECT_TRUE(PartOfLine(1, "Track/Mark").gameObject().activeSelf()) << "the 100% line";
    for (const std::string& line : lines) {
        EXPECT_FALSE(Has(line, "--") || Has(line, "tools/") || Has(line, "ballpusher-sim"))
            << "no developer command on the player's screen: " << line;
    }
    const size_t count = lines.size();
    EXPECT_TRUE(Has(lines.back(), "タップで発射 2,000球、払い戻し 1,800球")) << lines.back();
    // The last line is the comparison's note, with its 11 rows just above it, so the second row is
    // at count - 11. The machine has 60 of 196, or 30.6%, and the player 2 of 2.
    EXPECT_EQ(lines[count - 11], "100球 | 30.6%\n100.0%") << "the machine's share and the player's";

    engine.StepFrame();  // the view's own controls bind as they start
    ASSERT_TRUE(Click("Canvas/PanelFairPlay/BtnFairPlayBack"));
    EXPECT_FALSE(Find("Canvas/PanelFairPlay")->activeSelf());

    // Reopened, it shows the statistics of now, from the top, and no line twice.
    engine.StepFrame();
    ASSERT_NE(View().m_scrollBody, nullptr);
    // Scrolls to the bottom, where 0 is the lower end and 1 the top, so that the return to the top
    // after reopening can be seen.
    View().m_scrollBody->SetVerticalNormalizedPosition(0.0f);
    ASSERT_LT(View().m_scrollBody->verticalNormalizedPosition(), 0.5f) << "the charts are longer than the view";
    // Adds two Keep results to the two of 100 balls, so the latter's share falls from 2 of 2 to 2
    // of 4.
    saved->m_nPlayJPCnt[0][0] = 2;
    ASSERT_TRUE(Click(kFairPlayButton));
    lines = Lines();
    // No frame passes between the click and this count, so the old lines must already be gone from
    // the contents when the click returns.
    EXPECT_EQ(lines.size(), count);
    EXPECT_EQ(lines[count - 11], "100球 | 30.6%\n50.0%");
    EXPECT_FLOAT_EQ(View().m_scrollBody->verticalNormalizedPosition(), 1.0f);
}

TEST_F(FairPlayPanelTest, AMissingOrDamagedReportShowsOnlyThePlainFallbackBesideThePlayersResults) {
    // Each case has its own path: the view reads a report once.
    const struct {
        const char* what;
        const char* path;
        const char* file;  // none: no report at all
    } cases[] = {
        {"missing", "FairPlay/missing", nullptr},
        {"cut short", "FairPlay/cut", "{\"levels\": [{\"level\": \"taps\", \"ru"},
        {"wrong shape", "FairPlay/shape", R"({"levels": {"taps": 0.93}, "chance_results": {}})"},
    };
    // The three cases take different routes to the same fallback: no file, text that is not
    // complete JSON, and valid JSON whose levels are an object instead of a list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        menustest::ScratchResources scratch;
        // The view's path carries no extension, so the file is written with ".json" added.
        if (c.file) scratch.Write(std::string(c.path) + ".json", c.file);
        // Must be set before the view opens, because opening is what reads a report from a new
        // path.
        View().m_strReportPath = c.path;
        View().OnTouchFairPlay();
        const std::vector<std::string> lines = Lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "この台の計測");
        EXPECT_EQ(lines[1], PanelFairPlay::kNoReportLine);
        EXPECT_TRUE(Has(lines[2], "チャンスの結果")) << "the player's part still shows";
        // Closes the view and lets a frame pass, so the next case opens it afresh.
        View().OnTouchFairPlayBack();
        engine.StepFrame();
    }
}

}  // namespace
