/*
 * Turns the machine's measured report and the player's saved counts into charts, and the charts
 * into scene objects. Refresh drives it: Report loads the report once per path, SavedData finds
 * the counts, Charts builds headings, rows and notes without touching the scene, and AddLine and
 * AddRow instantiate them under m_objContents. Bar ends are worked out as fractions of the track,
 * so placing a bar only means setting anchors. With no report or no saved data the view still
 * builds, with a fallback line or zero shares.
 */
#include "menus/PanelFairPlay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "core/Constants.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Image.h"
#include "engine/components/LayoutRebuilder.h"
#include "engine/components/RectTransform.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Text.h"

namespace game {

namespace {

namespace Tag = Constants::ObjTag;
namespace WinType = Constants::Value::WinType;
using ChartRow = PanelFairPlay::ChartRow;
using RowStyle = PanelFairPlay::RowStyle;

// Pairs a hole's tag, which is matched against the tags in the report, with the words shown for
// it.
struct ResultLabel {
    std::string_view tag;
    std::string_view label;
};

// The order of entries here and in the next three tables is the order of the rows in that wheel's
// chart.
constexpr std::array<ResultLabel, 4> kJPCHoles = {{
    {Tag::JPC::Keep, "キープ（50球）"},
    {Tag::JPC::Win100, "100球"},
    {Tag::JPC::JP, "JP"},
    {Tag::JPC::SJPC, "SJPチャンスへ"},
}};
constexpr std::array<ResultLabel, 5> kSJPCStep1Holes = {{
    {Tag::SJPC::Win200, "200球"},
    {Tag::SJPC::Win300, "300球"},
    {Tag::SJPC::Win400, "400球"},
    {Tag::SJPC::Win500, "500球"},
    {Tag::SJPC::Step2, "ステップ2へ"},
}};
// Shares the 300, 400 and 500 tags with step 1. The counts do not mix in the wheel charts, because
// WheelChart looks only at the holes of the wheel it was given.
constexpr std::array<ResultLabel, 5> kSJPCStep2Holes = {{
    {Tag::SJPC::Win300, "300球"},
    {Tag::SJPC::Win400, "400球"},
    {Tag::SJPC::Win500, "500球"},
    {Tag::SJPC::SJP, "SJP"},
    {Tag::SJPC::EXJPC, "EXJPチャンスへ"},
}};
constexpr std::array<ResultLabel, 3> kEXJPCHoles = {{
    {Tag::EXJPC::Win1000, "1000球"},
    {Tag::EXJPC::Win2000, "2000球"},
    {Tag::EXJPC::EXJP, "EXJP"},
}};

// The wheels by the debug source that feeds them, each with the holes of its own disc
// (a hole no ball found still shows).
struct WheelName {
    std::string_view source;
    std::string_view name;
    // A view into one of the tables above, not a copy, so the table must outlive this entry.
    std::span<const ResultLabel> holes;
};
// The position in this table is also the sort rank of a wheel's chart in Charts, so moving an
// entry moves its chart.
constexpr std::array<WheelName, 4> kWheels = {{
    {"JPC", "JPCクルーン", kJPCHoles},
    {"SJPC", "SJPCクルーン　ステップ1", kSJPCStep1Holes},
    {"SJPCStep2", "SJPCクルーン　ステップ2", kSJPCStep2Holes},
    {"EXJPC", "EXJPCクルーン", kEXJPCHoles},
}};

// By WinType: its words and the hole whose result it is.
constexpr std::array<ResultLabel, WinType::Count> kWinTypes = {{
    {Tag::JPC::Keep, "キープ（50球）"},
    {Tag::JPC::Win100, "100球"},
    {Tag::SJPC::Win200, "200球"},
    {Tag::SJPC::Win300, "300球"},
    {Tag::SJPC::Win400, "400球"},
    {Tag::SJPC::Win500, "500球"},
    {Tag::EXJPC::Win1000, "1000球"},
    {Tag::EXJPC::Win2000, "2000球"},
    {Tag::JPC::JP, "JP"},
    {Tag::SJPC::SJP, "SJP"},
    {Tag::EXJPC::EXJP, "EXJP"},
}};

// How each kind of row draws its two bars: colours and the band of the track they fill
// (fractions of its height), whether the second bar stacks after the first, and which
// marks show.
struct RowLook {
    eng::Color bar, second;
    float barBottom, barTop, secondBottom, secondTop;
    bool stacked, whisker, mark;
};
constexpr eng::Color kField{0.35f, 0.8f, 0.45f, 1.0f};
constexpr eng::Color kChance{1.0f, 0.78f, 0.25f, 1.0f};
constexpr eng::Color kMachine{0.4f, 0.65f, 1.0f, 1.0f};
constexpr eng::Color kOwn{1.0f, 0.55f, 0.3f, 1.0f};
// Hole leaves the switch and takes the last return, whose second bar has a band of no height.
constexpr RowLook LookOf(RowStyle style) {
    switch (style) {
        // Both bars share one band, since the second continues where the first ends.
        case RowStyle::Return: return {kField, kChance, 0.15f, 0.85f, 0.15f, 0.85f, true, true, true};
        // Two separate bands, the machine's above and the player's below, with 0.04 of the track's
        // height between them.
        case RowStyle::Compare: return {kMachine, kOwn, 0.52f, 0.92f, 0.08f, 0.48f, false, false, false};
        case RowStyle::Hole: break;
    }
    return {kMachine, kMachine, 0.15f, 0.85f, 0.0f, 0.0f, false, false, false};
}

// Text longer than 63 characters is cut to fit the buffer and stays terminated.
std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return buffer.data();
}

// 1234567 → "1,234,567".
std::string Grouped(int64_t value) {
    // A negative value is shown as 0, so no minus sign can get into the grouping.
    std::string digits = std::to_string(std::max<int64_t>(value, 0));
    // Works from the right, so the positions still to visit are not shifted by commas already
    // inserted: 1234567 becomes 1234,567 at 7, then 1,234,567 at 4, and stops at 1.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// Clamped so that a bar cannot run past either end of its track.
float Fraction(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

// An empty total gives a share of 0 instead of a division by zero.
double Share(int64_t count, int64_t total) {
    return total > 0 ? static_cast<double>(count) / static_cast<double>(total) : 0.0;
}

std::string Percent(double share) { return Fixed(100.0 * share, 1) + "%"; }

// The level named "taps" gets its own word; another name is shown as the number of an automatic
// level. The second line gives the shots per second.
std::string LevelLabel(const MachineReport::Level& level) {
    const std::string pace = "\n毎秒" + Fixed(level.shotsPerSecond, 1) + "発";
    return (level.name == "taps" ? std::string("タップ") : "自動 Lv" + level.name) + pace;
}

// One row per fire level, in the report's order. Positions are divided by kReturnScale to fit the
// track, while the value text keeps the unscaled return.
PanelFairPlay::Chart ReturnChart(const MachineReport& report) {
    PanelFairPlay::Chart chart{"還元率（払い戻し÷発射）", {}, {}};
    int64_t runs = 0;
    for (const MachineReport::Level& level : report.levels) {
        const MachineReport::Estimate& r = level.returnToPlayer;
        ChartRow row;
        row.style = RowStyle::Return;
        row.label = LevelLabel(level);
        // The ± figure is half the width of the interval, in percent: low 0.90 and high 1.00 give
        // 50 × 0.10, so ±5.0%.
        row.value = Percent(r.value) + "\n±" + Fixed(50.0 * (r.high - r.low), 1) + "%";
        const double scale = PanelFairPlay::kReturnScale;
        // The first bar is the part of the return that came from the field. A return of 0.9 with a
        // field share of 0.5 ends it at 0.45 / 1.5 = 0.3.
        row.bar = Fraction(r.value * std::clamp(level.fieldShare.value, 0.0, 1.0) / scale);
        // Holds where the stacked bar ends, not its length: for the same return 0.9 / 1.5 = 0.6,
        // so the second bar covers 0.3 to 0.6.
        row.second = Fraction(r.value / scale);
        row.whiskerLow = Fraction(r.low / scale);
        row.whiskerHigh = Fraction(r.high / scale);
        chart.rows.push_back(std::move(row));
        runs += level.runs;
    }
    chart.note = "緑：前から押し出された球　黄：チャンスの払い出し\n白い線：95%信頼区間　赤い線：100%\n台が自分で打った計 " +
                 Grouped(runs) + "回のシミュレーションから";
    return chart;
}

// Returns a pointer into kWheels, which lets Charts take the wheel's position from it, or null for
// an unknown source.
const WheelName* FindWheel(std::string_view source) {
    for (const WheelName& wheel : kWheels)
        if (wheel.source == source) return &wheel;
    return nullptr;
}

// Every hole of the wheel, also those no ball found, in the wheel's order; holes the
// game does not know by name still count, shown by tag.
PanelFairPlay::Chart WheelChart(const MachineReport::Wheel& measured) {
    const WheelName* known = FindWheel(measured.name);
    // Counts every measured hole, the unnamed ones included, so that each share is taken of all
    // the balls.
    int64_t total = 0;
    for (const auto& h : measured.holes) total += h.count;
    // A hole missing from the report counts as 0, which is how a named hole that caught no ball
    // still gets its row.
    auto count = [&measured](std::string_view tag) {
        for (const auto& h : measured.holes)
            if (h.tag == tag) return h.count;
        return int64_t{0};
    };
    PanelFairPlay::Chart chart{std::string(known ? known->name : measured.name) + "（" + Grouped(total) + "球）", {}, {}};
    auto add = [&](std::string label, int64_t n) {
        ChartRow row;
        row.style = RowStyle::Hole;
        row.label = std::move(label);
        row.value = Percent(Share(n, total));
        row.bar = Fraction(Share(n, total));
        chart.rows.push_back(std::move(row));
    };
    if (known)
        for (const ResultLabel& hole : known->holes) add(std::string(hole.label), count(hole.tag));
    for (const auto& h : measured.holes) {
        // For an unknown wheel this is false for each hole, so all of them are listed by tag.
        const bool named = known && std::any_of(known->holes.begin(), known->holes.end(),
                                                [&h](const ResultLabel& l) { return l.tag == h.tag; });
        if (!named) add(h.tag, h.count);
    }
    // The average time is optional in the report; without it the note stays empty and Refresh adds
    // no line for it.
    if (measured.secondsToResult) chart.note = "穴に入るまで平均 " + Fixed(*measured.secondsToResult, 1) + "秒";
    return chart;
}

// Puts the machine's and the player's results side by side, one row per win type. Either pointer
// may be null; that side then counts as zero.
PanelFairPlay::Chart CompareChart(const MachineReport* report, const UserDataManager* saved) {
    std::array<int64_t, WinType::Count> machine{}, own{};
    int64_t machineTotal = 0, ownTotal = 0;
    // The first pass gathers the totals, because no share can be worked out before all counts are
    // known.
    for (size_t k = 0; k < kWinTypes.size(); ++k) {
        machine[k] = report ? report->CountOf(kWinTypes[k].tag) : 0;
        machineTotal += machine[k];
        if (saved)  // a count below zero is not a result that happened
            for (int32_t n : saved->m_nPlayJPCnt[k]) own[k] += std::max(n, 0);
        ownTotal += own[k];
    }
    PanelFairPlay::Chart chart{"チャンスの結果：この台とあなた", {}, {}};
    for (size_t k = 0; k < kWinTypes.size(); ++k) {
        ChartRow row;
        row.style = RowStyle::Compare;
        row.label = std::string(kWinTypes[k].label);
        // Each side is divided by its own total, so a few results of the player compare with a
        // long measurement: 3 of 10 and 300 of 1000 both show 30.0%.
        row.bar = Fraction(Share(machine[k], machineTotal));
        row.second = Fraction(Share(own[k], ownTotal));
        // The machine's line comes first, matching its bar above the player's.
        row.value = Percent(Share(machine[k], machineTotal)) + "\n" + Percent(Share(own[k], ownTotal));
        chart.rows.push_back(std::move(row));
    }
    // No return rate of the player's: the saved shot count holds taps only, while the
    // paid count also takes in automatic fire and bonus balls, so their ratio would
    // flatter the machine. The measured return above is the honest figure.
    chart.note = "上の青：この台（" + Grouped(machineTotal) + "回の計測）　下の橙：あなた（" + Grouped(ownTotal) + "回）\n";
    chart.note += saved ? "あなたの記録：タップで発射 " + Grouped(saved->m_nInBallTotal) + "球、払い戻し " +
                             Grouped(saved->m_nGetBallTotal) + "球（自動発射とボーナスのボールは発射数に入りません）"
                       : "あなたの記録をまだ読み込んでいません。";
    return chart;
}

// Returns null when the row has no child at that path or the child has no RectTransform.
eng::RectTransform* RectOf(eng::GameObject& row, std::string_view path) {
    eng::Transform* t = row.transform().Find(path);
    return t ? t->gameObject().GetComponent<eng::RectTransform>() : nullptr;
}

// A part of a row stretched over a band of its parent, in fractions of its size.
struct Band {
    // x runs from left to right and y from bottom to top.
    float x0, x1, y0, y1;
};

// Shows `path` of the row over `band` (a point band: `width` units wide), tinted when
// a colour is given; hides it when `shown` is false.
void Place(eng::GameObject& row, std::string_view path, bool shown, const Band& band, float width = 0.0f,
           const eng::Color* tint = nullptr) {
    // A part the row does not have is skipped, and the rest of the row is still drawn.
    eng::RectTransform* rect = RectOf(row, path);
    if (!rect) return;
    rect->gameObject().SetActive(shown);
    rect->anchorMin = {band.x0, band.y0};
    // Keeps the right edge from passing the left one: a band from 0.3 to 0.2 collapses to no width
    // at 0.3.
    rect->anchorMax = {std::max(band.x0, band.x1), band.y1};
    rect->anchoredPosition = {0.0f, 0.0f};
    // sizeDelta is added to the span between the anchors. A stretched bar uses 0 and follows its
    // track; a point band has no span, so `width` is its whole width.
    rect->sizeDelta = {width, 0.0f};
    if (auto* image = rect->gameObject().GetComponent<eng::Image>(); image && tint) image->color = *tint;
}

void SetText(eng::GameObject& row, std::string_view path, const std::string& text) {
    if (eng::Transform* t = row.transform().Find(path))
        if (auto* label = t->gameObject().GetComponent<eng::Text>()) label->text = text;
}

}  // namespace

void PanelFairPlay::Describe(eng::Fields<PanelFairPlay>& f) {
    f("ud", &PanelFairPlay::ud)("m_textNotice", &PanelFairPlay::m_textNotice)(
        "m_objContents", &PanelFairPlay::m_objContents)("m_prefabRow", &PanelFairPlay::m_prefabRow)(
        "m_prefabHeading", &PanelFairPlay::m_prefabHeading)("m_prefabNote", &PanelFairPlay::m_prefabNote)(
        "m_scrollBody", &PanelFairPlay::m_scrollBody)(
        "m_strReportPath", &PanelFairPlay::m_strReportPath);
}

// Depends only on its arguments, so charts can be built without a scene. The comparison chart
// comes last and is added even when there is no report.
std::vector<PanelFairPlay::Chart> PanelFairPlay::Charts(const MachineReport* report, const UserDataManager* saved) {
    std::vector<Chart> charts;
    if (report) {
        charts.push_back(ReturnChart(*report));
        // The wheels in the order a chance meets them; those the game does not know, last.
        std::vector<const MachineReport::Wheel*> wheels;
        // Sorting pointers leaves the report as it was loaded and copies no wheel.
        for (const MachineReport::Wheel& wheel : report->wheels) wheels.push_back(&wheel);
        // The rank is the index in kWheels; unknown wheels share the rank 4, one past the last
        // index.
        auto rank = [](const MachineReport::Wheel* w) {
            const WheelName* known = FindWheel(w->name);
            return known ? known - kWheels.data() : static_cast<std::ptrdiff_t>(kWheels.size());
        };
        // The sort must be stable so that wheels of equal rank, such as several unknown ones, keep
        // the report's order.
        std::stable_sort(wheels.begin(), wheels.end(), [&rank](auto* a, auto* b) { return rank(a) < rank(b); });
        for (const MachineReport::Wheel* wheel : wheels) charts.push_back(WheelChart(*wheel));
    } else {
        charts.push_back({"この台の計測", {}, std::string(kNoReportLine)});
    }
    charts.push_back(CompareChart(report, saved));
    return charts;
}

// Tries the assigned field, then the shared instance, and searches the scene last. The result can
// still be null, which CompareChart accepts.
const UserDataManager* PanelFairPlay::SavedData() const {
    if (ud) return ud;
    if (UserDataManager::inst) return UserDataManager::inst;
    return gameObject().scene().FindObjectOfType<UserDataManager>();
}

const MachineReport* PanelFairPlay::Report() {
    // An empty loadedPath_ equals no string, so the first call loads. The path is remembered even
    // when loading gave no report, so a failure is not retried until the path changes.
    if (loadedPath_ != m_strReportPath) {
        report_ = MachineReport::Load(m_strReportPath);
        loadedPath_ = m_strReportPath;
    }
    // Points into report_, so it stays valid only until a changed path causes another load.
    return report_ ? &*report_ : nullptr;
}

// The caller must have checked m_objContents.
void PanelFairPlay::ClearContents() {
    // Out of the list at once, so that this frame's layout never counts a dying line.
    const std::vector<eng::Transform*> lines = m_objContents->transform().children();
    // Walks a copy of the child list, because detaching a line changes the list itself.
    for (eng::Transform* line : lines) {
        line->SetParent(nullptr);
        gameObject().scene().Destroy(line->gameObject());
    }
}

void PanelFairPlay::AddLine(eng::GameObject* prefab, const std::string& text) {
    if (!prefab) return;
    eng::GameObject& line = gameObject().scene().Instantiate(*prefab, m_objContents);
    // Shows the new line even if the prefab is kept inactive.
    line.SetActive(true);
    if (auto* label = line.GetComponent<eng::Text>()) label->text = text;
}

// Fills one instance of the row prefab; the paths below must match the names of its children.
void PanelFairPlay::AddRow(const ChartRow& r) {
    if (!m_prefabRow) return;
    eng::GameObject& row = gameObject().scene().Instantiate(*m_prefabRow, m_objContents);
    row.SetActive(true);
    const RowLook look = LookOf(r.style);
    SetText(row, "Label", r.label);
    SetText(row, "Value", r.value);
    Place(row, "Track/Bar", true, {0.0f, r.bar, look.barBottom, look.barTop}, 0.0f, &look.bar);
    // Hole rows hide this part. When stacked it starts at the end of the first bar, otherwise at
    // the left edge.
    Place(row, "Track/Second", look.stacked || r.style == RowStyle::Compare,
          {look.stacked ? r.bar : 0.0f, r.second, look.secondBottom, look.secondTop}, 0.0f, &look.second);
    Place(row, "Track/Whisker", look.whisker, {r.whiskerLow, r.whiskerHigh, 0.45f, 0.55f}, 0.0f);
    // The mark stands at a return of 100%: 1 / 1.5, about two thirds along the track.
    const float full = static_cast<float>(1.0 / kReturnScale);
    Place(row, "Track/Mark", look.mark, {full, full, 0.0f, 1.0f}, 3.0f);
}

// Rebuilds every line from scratch, so nothing of an earlier refresh remains.
void PanelFairPlay::Refresh() {
    if (m_textNotice) m_textNotice->text = kNoDrawNotice;
    if (m_objContents) {
        ClearContents();
        for (const Chart& chart : Charts(Report(), SavedData())) {
            AddLine(m_prefabHeading, chart.heading);
            for (const ChartRow& row : chart.rows) AddRow(row);
            if (!chart.note.empty()) AddLine(m_prefabNote, chart.note);
        }
        // The layout is rebuilt at once so that the content has its new height before the scroll
        // position is set below.
        if (auto* rect = m_objContents->GetComponent<eng::RectTransform>())
            eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    if (m_scrollBody) m_scrollBody->SetVerticalNormalizedPosition(1.0f);
}

void PanelFairPlay::OnTouchFairPlay() {
    eng::Log::Info("OnTouchFairPlay");
    // Must be read before SetActive: a view that was already active gets no OnEnable, and so needs
    // the direct refresh.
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
