// The fair-play view: the machine's long-run report and the player's own chance
// statistics as the player reads them, and what a missing or damaged report shows.
#include <gtest/gtest.h>

#include <string>

#include "MenusTestScene.h"
#include "engine/components/ScrollRect.h"
#include "menus/MachineReport.h"
#include "menus/PanelFairPlay.h"

namespace {

using game::MachineReport;
using game::PanelFairPlay;

constexpr const char* kReport = R"({
  "return_to_player": 0.925,
  "shots_per_chance": 310.4,
  "runs": 8,
  "simulated_minutes": 240,
  "chance_results": {"JPC_JP": 5, "JPC_SJPC": 15, "JPC_Keep": 120, "JPC_Win100": 60,
                     "SJPC_SJP": 3, "SJP_Step2": 4, "SJP_Win200": 8,
                     "Lot9_Mystery": 2},
  "debug_sources": {"JPC": {"JPC_JP": 6, "JPC_Keep": 194}},
  "command": "ballpusher-sim --scene machine --auto 7 --seconds 1800 --json"
})";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(MachineReportTest, AWholeReportIsReadWithEveryCount) {
    std::string error;
    const auto report = MachineReport::Parse(kReport, &error);
    ASSERT_TRUE(report) << error;
    EXPECT_DOUBLE_EQ(report->returnToPlayer, 0.925);
    EXPECT_EQ(report->runs, 8);
    EXPECT_EQ(report->CountOf("JPC_Keep"), 120);
    EXPECT_EQ(report->CountOf("EXJPC_EXJP"), 0);
    ASSERT_EQ(report->debugSources.size(), 1u);
    EXPECT_EQ(report->debugSources[0].holes.size(), 2u);

    const auto minimal = MachineReport::Parse(R"({"return_to_player": 1, "chance_results": {"JPC_JP": 12.0}})");
    ASSERT_TRUE(minimal) << "the other keys are optional";
    EXPECT_FALSE(minimal->runs);
    EXPECT_EQ(minimal->CountOf("JPC_JP"), 12) << "a whole number written as a float";
}

TEST(MachineReportTest, ADamagedReportIsRefusedWithItsReason) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"not JSON", "{\"return_to_player\": 0.9,"},
        {"not an object", "[0.9]"},
        {"empty", ""},
        {"no return", R"({"chance_results": {}})"},
        {"return as text", R"({"return_to_player": "0.9", "chance_results": {}})"},
        {"negative return", R"({"return_to_player": -0.1, "chance_results": {}})"},
        {"no results", R"({"return_to_player": 0.9})"},
        {"negative count", R"({"return_to_player": 0.9, "chance_results": {"JPC_JP": -1}})"},
        {"fractional count", R"({"return_to_player": 0.9, "chance_results": {"JPC_JP": 1.5}})"},
        {"absurd count", R"({"return_to_player": 0.9, "chance_results": {"JPC_JP": 18446744073709551615}})"},
        {"absurd sum", R"({"return_to_player": 0.9, "chance_results": {"JPC_JP": 900000000000000, "JPC_Keep": 900000000000000}})"},
        {"runs as text", R"({"return_to_player": 0.9, "chance_results": {}, "runs": "8"})"},
        {"flat debug sources", R"({"return_to_player": 0.9, "chance_results": {}, "debug_sources": {"JPC": 3}})"},
        {"command as number", R"({"return_to_player": 0.9, "chance_results": {}, "command": 7})"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MachineReport::Parse(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(FairPlayTextTest, ReportShowsReturnAndEveryResultAsAShareOfItsWheel) {
    const auto report = MachineReport::Parse(kReport);
    ASSERT_TRUE(report);
    const std::string text = PanelFairPlay::MachineText(&*report);
    for (const char* line : {
             "還元率　92.5%",
             "約 310球に1回",
             "計測　8回　計 240分",
             "JPCクルーン（計 200回）",
             "JP　5回（2.50%）",
             "キープ（50球）　120回（60.00%）",
             "SJPCクルーン（計 15回）",
             "200球　8回（53.33%）",
             "500球　0回（0.00%）",  // results never seen are listed too
             "EXJPCクルーン（計 0回）",
             "その他の結果（計 2回）",
             "Lot9_Mystery　2回（100.00%）",
             "JPC（200球）：JP 6、キープ（50球） 194",
             "ballpusher-sim --scene machine",
         })
        EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
}

TEST(FairPlayTextTest, OwnStatisticsShowTheTotalsAndEveryWinTypeOverAllColours) {
    game::UserDataManager saved;
    saved.m_nInBallTotal = 12000;
    saved.m_nGetBallTotal = 11100;
    saved.m_nPlayJPCnt[0][0] = 3;  // Keep with a blue ball
    saved.m_nPlayJPCnt[0][4] = 1;  // Keep with a gold ball
    saved.m_nPlayJPCnt[8][2] = 1;  // JP with a purple ball
    const std::string text = PanelFairPlay::OwnText(&saved);
    for (const char* line : {
             "タップで発射 12,000球、払い戻し 11,100球",
             "ジャックポットチャンスの結果（計 5回）",
             "キープ（50球）　4回（80.00%）",
             "JP　1回（20.00%）",
             "EXJP　0回（0.00%）",
         })
        EXPECT_TRUE(Has(text, line)) << line << "\n" << text;

    const game::UserDataManager fresh;
    const std::string first = PanelFairPlay::OwnText(&fresh);
    EXPECT_TRUE(Has(first, "タップで発射 0球、払い戻し 0球")) << first;
    EXPECT_TRUE(Has(first, "JP　0回（0.00%）")) << "no division by zero on a first launch\n" << first;
}

class FairPlayPanelTest : public menustest::MenusScene {
protected:
    void SetUp() override {
        resources.Write("FairPlay/machine_report.json", kReport);
        MenusScene::SetUp();
    }

    PanelFairPlay& View() { return Part<PanelFairPlay>("Canvas/PanelFairPlay"); }
    const std::string& Text(const char* child) {
        return Part<eng::Text>(std::string("Canvas/PanelFairPlay/") + child).text;
    }

    menustest::ScratchResources resources;
};

TEST_F(FairPlayPanelTest, ThePlayScreenButtonOpensTheViewWithBothSourcesAndItsBackButtonClosesIt) {
    // Read as the scene started: opening the view during play touches no file.
    resources.Remove("FairPlay/machine_report.json");
    saved->m_nInBallTotal = 2000;
    saved->m_nGetBallTotal = 1800;
    saved->m_nPlayJPCnt[1][0] = 2;

    ASSERT_TRUE(Click(kFairPlayButton));
    ASSERT_TRUE(Find("Canvas/PanelFairPlay")->activeSelf());
    EXPECT_EQ(Text("Notice/Text"), PanelFairPlay::kNoDrawNotice);
    EXPECT_TRUE(Has(Text("Notice/Text"), "抽選はありません"));
    EXPECT_TRUE(Has(Text("Body/Viewport/Content/Machine"), "還元率　92.5%"));
    EXPECT_TRUE(Has(Text("Body/Viewport/Content/Own"), "タップで発射 2,000球、払い戻し 1,800球"));
    EXPECT_TRUE(Has(Text("Body/Viewport/Content/Own"), "100球　2回（100.00%）"));

    engine.StepFrame();  // the view's own controls bind as they start
    ASSERT_TRUE(Click("Canvas/PanelFairPlay/BtnFairPlayBack"));
    EXPECT_FALSE(Find("Canvas/PanelFairPlay")->activeSelf());

    // Reopened, it shows the statistics of now, from the top.
    ASSERT_NE(View().m_scrollBody, nullptr);
    View().m_scrollBody->SetVerticalNormalizedPosition(0.0f);
    ASSERT_LT(View().m_scrollBody->verticalNormalizedPosition(), 0.5f) << "the texts are longer than the view";
    saved->m_nPlayJPCnt[1][0] = 3;
    ASSERT_TRUE(Click(kFairPlayButton));
    EXPECT_TRUE(Has(Text("Body/Viewport/Content/Own"), "100球　3回（100.00%）"));
    EXPECT_FLOAT_EQ(View().m_scrollBody->verticalNormalizedPosition(), 1.0f);
}

TEST_F(FairPlayPanelTest, AMissingOrDamagedReportShowsOnlyThePlainFallbackLine) {
    // Each case has its own path: the view reads a report once.
    const struct {
        const char* what;
        const char* path;
        const char* file;  // none: no report at all
    } cases[] = {
        {"missing", "FairPlay/missing", nullptr},
        {"cut short", "FairPlay/cut", "{\"return_to_player\": 0.93, \"chance_res"},
        {"wrong shape", "FairPlay/shape", R"({"return_to_player": 0.93, "chance_results": [1, 2]})"},
    };
    const std::string fallback = "■ この台の長時間テスト\n" + std::string(PanelFairPlay::kNoReportLine) + "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        menustest::ScratchResources scratch;
        if (c.file) scratch.Write(std::string(c.path) + ".json", c.file);
        View().m_strReportPath = c.path;
        View().OnTouchFairPlay();
        EXPECT_EQ(Text("Body/Viewport/Content/Machine"), fallback);
        EXPECT_TRUE(Has(Text("Body/Viewport/Content/Own"), "■ あなたの記録")) << "the player's part still shows";
        View().OnTouchFairPlayBack();
    }
}

}  // namespace
