#include "menus/PanelFairPlay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "core/Constants.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Text.h"

namespace game {

namespace {

namespace Tag = Constants::ObjTag;

struct ResultLabel {
    std::string_view tag;
    std::string_view label;
};

struct Wheel {
    std::string_view name;
    std::span<const ResultLabel> results;
};

constexpr std::array<ResultLabel, 4> kJPCResults = {{
    {Tag::JPC::JP, "JP"},
    {Tag::JPC::SJPC, "SJPチャンスへ"},
    {Tag::JPC::Keep, "キープ（50球）"},
    {Tag::JPC::Win100, "100球"},
}};
constexpr std::array<ResultLabel, 7> kSJPCResults = {{
    {Tag::SJPC::SJP, "SJP"},
    {Tag::SJPC::EXJPC, "EXJPチャンスへ"},
    {Tag::SJPC::Step2, "ステップ2へ"},
    {Tag::SJPC::Win200, "200球"},
    {Tag::SJPC::Win300, "300球"},
    {Tag::SJPC::Win400, "400球"},
    {Tag::SJPC::Win500, "500球"},
}};
constexpr std::array<ResultLabel, 3> kEXJPCResults = {{
    {Tag::EXJPC::EXJP, "EXJP"},
    {Tag::EXJPC::Win1000, "1000球"},
    {Tag::EXJPC::Win2000, "2000球"},
}};
constexpr std::array<Wheel, 3> kWheels = {{
    {"JPCクルーン", kJPCResults},
    {"SJPCクルーン", kSJPCResults},
    {"EXJPCクルーン", kEXJPCResults},
}};

// By Constants::Value::WinType.
constexpr std::array<std::string_view, Constants::Value::WinType::Count> kWinTypeLabels = {
    "キープ（50球）", "100球", "200球", "300球", "400球", "500球", "1000球", "2000球", "JP", "SJP", "EXJP",
};

const ResultLabel* FindResult(std::string_view tag) {
    for (const Wheel& wheel : kWheels)
        for (const ResultLabel& r : wheel.results)
            if (r.tag == tag) return &r;
    return nullptr;
}

std::string_view LabelOf(std::string_view tag) {
    const ResultLabel* known = FindResult(tag);
    return known ? known->label : tag;
}

bool IsKnownTag(std::string_view tag) { return FindResult(tag) != nullptr; }

// 1234567 → "1,234,567".
std::string Grouped(int64_t value) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return value < 0 ? "-" + digits : digits;
}

std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return buffer.data();
}

std::string Percent(int64_t count, int64_t total) {
    return Fixed(total > 0 ? 100.0 * static_cast<double>(count) / static_cast<double>(total) : 0.0, 2) + "%";
}

void AddResultLine(std::string& out, std::string_view label, int64_t count, int64_t total) {
    out += "　";
    out += label;
    out += "　" + Grouped(count) + "回（" + Percent(count, total) + "）\n";
}

// Every result of the wheel, also those that never happened, as a share of the
// balls that fell into one of its holes.
void AddWheel(std::string& out, const Wheel& wheel, const MachineReport& report) {
    int64_t total = 0;
    for (const ResultLabel& r : wheel.results) total += report.CountOf(r.tag);
    out += std::string(wheel.name) + "（計 " + Grouped(total) + "回）\n";
    for (const ResultLabel& r : wheel.results) AddResultLine(out, r.label, report.CountOf(r.tag), total);
}

// Results the game does not know by name still count; they are shown by tag.
void AddOtherResults(std::string& out, const std::vector<MachineReport::TagCount>& counts) {
    int64_t total = 0;
    for (const auto& c : counts)
        if (!IsKnownTag(c.tag)) total += c.count;
    if (total == 0) return;
    out += "その他の結果（計 " + Grouped(total) + "回）\n";
    for (const auto& c : counts)
        if (!IsKnownTag(c.tag)) AddResultLine(out, c.tag, c.count, total);
}

}  // namespace

void PanelFairPlay::Describe(eng::Fields<PanelFairPlay>& f) {
    f("ud", &PanelFairPlay::ud)("m_textNotice", &PanelFairPlay::m_textNotice)(
        "m_textMachine", &PanelFairPlay::m_textMachine)("m_textOwn", &PanelFairPlay::m_textOwn)(
        "m_scrollBody", &PanelFairPlay::m_scrollBody)("m_strReportPath", &PanelFairPlay::m_strReportPath);
}

std::string PanelFairPlay::MachineText(const MachineReport* report) {
    std::string out = "■ この台の長時間テスト\n";
    if (!report) return out + std::string(kNoReportLine) + "\n";
    out += "還元率　" + Fixed(report->returnToPlayer * 100.0, 1) + "%（払い戻し ÷ 発射）\n";
    if (report->shotsPerChance && *report->shotsPerChance > 0.0)
        out += "ジャックポットチャンス　約 " + Fixed(*report->shotsPerChance, 0) + "球に1回\n";
    if (report->runs || report->simulatedMinutes) {
        out += "計測";
        if (report->runs) out += "　" + Grouped(*report->runs) + "回";
        if (report->simulatedMinutes) out += "　計 " + Fixed(*report->simulatedMinutes, 0) + "分";
        out += "（シミュレーション）\n";
    }
    for (const Wheel& wheel : kWheels) AddWheel(out, wheel, *report);
    AddOtherResults(out, report->chanceResults);
    if (!report->debugSources.empty()) {
        out += "検証用の投入口から打った球の行き先\n";
        for (const MachineReport::Source& source : report->debugSources) {
            int64_t total = 0;
            for (const auto& h : source.holes) total += h.count;
            out += "　" + source.name + "（" + Grouped(total) + "球）";
            std::string_view separator = "：";
            for (const auto& h : source.holes) {
                out += std::string(separator) + std::string(LabelOf(h.tag)) + " " + Grouped(h.count);
                separator = "、";
            }
            out += "\n";
        }
    }
    if (!report->command.empty()) out += "同じ計測はこのコマンドで再現できます：\n" + report->command + "\n";
    return out;
}

std::string PanelFairPlay::OwnText(const UserDataManager* saved) {
    std::string out = "■ あなたの記録\n";
    if (!saved) return out + "記録をまだ読み込んでいません。\n";
    // No return rate here: the saved shot count holds taps only, while the paid count
    // also takes in automatic fire and bonus balls, so their ratio would flatter the
    // machine. The machine's measured return above is the honest figure.
    out += "タップで発射 " + Grouped(std::max<int64_t>(saved->m_nInBallTotal, 0)) + "球、払い戻し " +
           Grouped(std::max<int64_t>(saved->m_nGetBallTotal, 0)) + "球（自動発射とボーナスのボールは発射数に入りません）\n";
    std::array<int64_t, Constants::Value::WinType::Count> totals{};
    int64_t sum = 0;
    for (size_t k = 0; k < totals.size(); ++k) {
        // A count below zero is not a result that happened.
        for (int32_t n : saved->m_nPlayJPCnt[k]) totals[k] += std::max(n, 0);
        sum += totals[k];
    }
    out += "ジャックポットチャンスの結果（計 " + Grouped(sum) + "回）\n";
    for (size_t k = 0; k < totals.size(); ++k) AddResultLine(out, kWinTypeLabels[k], totals[k], sum);
    return out;
}

const UserDataManager* PanelFairPlay::SavedData() const {
    if (ud) return ud;
    if (UserDataManager::inst) return UserDataManager::inst;
    return gameObject().scene().FindObjectOfType<UserDataManager>();
}

const MachineReport* PanelFairPlay::Report() {
    if (loadedPath_ != m_strReportPath) {
        report_ = MachineReport::Load(m_strReportPath);
        loadedPath_ = m_strReportPath;
    }
    return report_ ? &*report_ : nullptr;
}

void PanelFairPlay::Refresh() {
    if (m_textNotice) m_textNotice->text = kNoDrawNotice;
    if (m_textMachine) m_textMachine->text = MachineText(Report());
    if (m_textOwn) m_textOwn->text = OwnText(SavedData());
    if (m_scrollBody) m_scrollBody->SetVerticalNormalizedPosition(1.0f);
}

void PanelFairPlay::OnTouchFairPlay() {
    eng::Log::Info("OnTouchFairPlay");
    const bool wasActive = gameObject().activeInHierarchy();
    gameObject().SetActive(true);
    // Becoming active refreshes through OnEnable; otherwise do it here.
    if (wasActive || !gameObject().activeInHierarchy()) Refresh();
}

void PanelFairPlay::OnTouchFairPlayBack() {
    eng::Log::Info("OnTouchFairPlayBack");
    gameObject().SetActive(false);
}

PanelFairPlay::Handler PanelFairPlay::FindHandler(std::string_view name) {
    if (name == "OnTouchFairPlay") return &PanelFairPlay::OnTouchFairPlay;
    if (name == "OnTouchFairPlayBack") return &PanelFairPlay::OnTouchFairPlayBack;
    return nullptr;
}

}  // namespace game
