/*
 * Plays one scene headless, frame after frame, and gathers the figures of the run into a
 * SimReport. Run applies the process-wide settings, loads the scene and looks for a game
 * controller: GameWatch watches one that runs, MachineHarness drives the machine in place of one
 * that sleeps unless the options ask for the game, and a scene without one is simply stepped. The
 * frame loop feeds taps to the pointer, steps the engine and stops early once the trials are done.
 * Compare calls Run twice in turn, never side by side, because settings, tallies and scene root
 * are shared by the whole process.
 */
#include "app/runner/SimRunner.h"

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <unistd.h>

#include "app/GameRegistry.h"
#include "app/demo/DemoComponents.h"
#include "app/harness/MachineHarness.h"
#include "app/harness/MachineParts.h"
#include "app/referee/Referee.h"
#include "core/Constants.h"
#include "core/ControllerButton.h"
#include "core/MainManager.h"
#include "data/UserDataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Button.h"
#include "engine/components/EngineComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/EventTally.h"
#include "engine/scene/RunSettings.h"
#include "engine/scene/SceneLoader.h"
#include "services/AdMob.h"

namespace demo {
namespace {

// Counts the balls in play when no component reports them: active objects tagged
// "Ball".
int64_t CountTaggedBalls(const eng::Scene& scene) {
    return static_cast<int64_t>(scene.FindGameObjectsWithTag("Ball").size());
}

using GS = game::MainManager::GAME_STATE;
using Counts = game::UserDataManager::JPPlayCounts;

// Indexed by the numeric value of game::Ball::EVENT, so the order has to follow that enum. The
// array size refuses a name too many, but a name too few would leave an empty string at the end.
constexpr std::array<std::string_view, game::Ball::kEventCount> kEventNames = {"LCB",    "Lot2", "JPC", "SJPC",
                                                                               "EXJPC", "Delete", "Get", "Get10"};
// Names for the first index of m_nPlayJPCnt, and kColourNames for the second. ToJson walks both
// tables by position, so a swapped entry would file results under the wrong name without any
// error.
constexpr std::array<std::string_view, game::Constants::Value::WinType::Count> kWinTypeNames = {
    "WIN50", "WIN100", "WIN200", "WIN300", "WIN400", "WIN500", "WIN1000", "WIN2000", "JP", "SJP", "EXJP"};
constexpr std::array<std::string_view, game::UserDataManager::DEF_BALL_COLOR_NUM> kColourNames = {"Blue", "Red", "Purple",
                                                                                                 "Black", "Gold"};

// Watches the game's own controller for the report: the ball events and their
// zones, the chance results recorded meanwhile, and debug-source chances fired
// one after another through the controller's debug handlers.
class GameWatch {
public:
    // The observers get this object's address as their context, so it must not move while they are
    // set. options is held by reference and has to outlive the watch. A debug source without
    // --trials still fires one chance, through the max with 1.
    GameWatch(game::MainManager& mm, const SimOptions& options) : mm_(mm), options_(options) {
        mm.SetBallEventObserver(&GameWatch::OnBallEvent, this);
        mm.SetShotObserver(&GameWatch::OnShot, this);
        if (!options.noReferee) referee_.emplace(mm);
        trialsWanted_ = options.debugSource.empty() ? 0 : std::max(1, options.trials);
    }
    // Unhooks before the members go, so that no event can reach a destroyed referee. The
    // controller must still exist here, which is why Run resets the watch before its engine goes
    // out of scope.
    ~GameWatch() {
        mm_.SetBallEventObserver(nullptr, nullptr);
        mm_.SetShotObserver(nullptr, nullptr);
    }
    // A copy would unhook the observers of the original when it was destroyed.
    GameWatch(const GameWatch&) = delete;
    GameWatch& operator=(const GameWatch&) = delete;

    // Called once after each frame. The referee sees the steps from the first one on, while trials
    // and prompt answers wait until the game has first been seen in Nomal with its user data
    // present.
    void AfterStep(double now) {
        if (referee_) referee_->AfterStep(now);
        game::UserDataManager* saved = mm_.m_UserDataManager;
        // Taken once, as the baseline for the report: the user data may already hold results and a
        // pool from earlier play, and ToJson subtracts these results from the final ones.
        if (!started_ && saved && mm_.m_nGameState == GS::Nomal) {
            started_ = true;
            resultsAtStart_ = saved->m_nPlayJPCnt;
            poolAtStart_ = saved->m_nBallPool;
        }
        if (!started_) return;
        RunTrials();
        AnswerPrompts();
    }

    // A debug-source run ends once every chance it fired has played out.
    bool done() const { return trialsWanted_ > 0 && trialsFired_ >= trialsWanted_ && mm_.m_nGameState == GS::Nomal && !waiting_; }

    nlohmann::json ToJson() const {
        const game::UserDataManager* saved = mm_.m_UserDataManager;
        nlohmann::json out = {{"zones", nlohmann::json::object()}};
        for (const auto& [tag, count] : zones_) out["zones"][tag] = count;
        out["game_state"] = std::string(game::MainManager::GameStateName(mm_.m_nGameState));
        nlohmann::json states = nlohmann::json::object();
        // The position in m_statesEntered is the state's enum value, which is how it gets its name
        // back. States that were not entered are left out.
        for (size_t i = 0; i < mm_.m_statesEntered.size(); ++i)
            if (mm_.m_statesEntered[i] > 0)
                states[std::string(game::MainManager::GameStateName(static_cast<GS>(i)))] = mm_.m_statesEntered[i];
        out["states_entered"] = states;
        // Without user data the result ends here, with zones and states but no pool, jackpot,
        // chance or trial figures.
        if (!saved) return out;
        out["ball_pool"] = saved->m_nBallPool;
        out["ball_pool_at_start"] = poolAtStart_;
        out["in_ball_total"] = saved->m_nInBallTotal;
        out["get_ball_total"] = saved->m_nGetBallTotal;
        out["jackpots"] = {{"JP", Jackpot(saved->m_nWinJP, saved->m_nWinJPUpCnt)},
                           {"SJP", Jackpot(saved->m_nWinSJP, saved->m_nWinSJPUpCnt)},
                           {"EXJP", Jackpot(saved->m_nWinEXJP, saved->m_nWinEXJPUpCnt)}};
        nlohmann::json byType = nlohmann::json::object(), byColour = nlohmann::json::object();
        for (size_t t = 0; t < kWinTypeNames.size(); ++t) {
            for (size_t c = 0; c < kColourNames.size(); ++c) {
                // Only the growth since the baseline counts. With 3 on record at the start and 5
                // now for WIN50 in Red, n is 2, and 2 is added both to WIN50 in byType and to Red
                // in byColour, so the two sections have the same sum.
                const int64_t n = static_cast<int64_t>(saved->m_nPlayJPCnt[t][c]) - resultsAtStart_[t][c];
                if (n <= 0) continue;
                byType[std::string(kWinTypeNames[t])] = byType.value(std::string(kWinTypeNames[t]), int64_t{0}) + n;
                byColour[std::string(kColourNames[c])] = byColour.value(std::string(kColourNames[c]), int64_t{0}) + n;
            }
        }
        out["chance_results"] = {{"by_win_type", byType}, {"by_colour", byColour}};
        if (trialsWanted_ > 0) {
            out["debug_source"] = options_.debugSource;
            out["trials"] = trialsFired_;
            out["reached"] = trialsReached_;
        }
        return out;
    }

    // Null when the run has no referee. The pointer is valid only as long as this watch, so Run
    // copies the findings out before the reset.
    const Referee* referee() const { return referee_ ? &*referee_ : nullptr; }

    std::map<std::string, int64_t> Events() const {
        std::map<std::string, int64_t> out;
        for (size_t i = 0; i < events_.size(); ++i)
            if (events_[i] > 0) out[std::string(kEventNames[i])] = events_[i];
        return out;
    }
    int64_t BallsInPlay() const {
        int64_t n = 0;
        // The list can hold null entries and inactive balls, and neither adds to the count.
        for (const eng::GameObject* o : mm_.m_ListBallObj) n += o && o->activeSelf() ? 1 : 0;
        return n;
    }

private:
    // The jackpot is kept as whole balls plus hundredths: 1500 with 25 hundredths gives 1500.25.
    static double Jackpot(int32_t value, int32_t hundredths) { return value + hundredths / 100.0; }

    static void OnShot(void* context, bool fromPool) {
        auto& self = *static_cast<GameWatch*>(context);
        if (self.referee_) self.referee_->OnShot(fromPool);
    }

    // A static function because the observer is a plain callback; context leads back to the watch.
    // The referee is told of every event, including those without a zone, before anything is
    // counted here.
    static void OnBallEvent(void* context, const game::Ball& ball, game::Ball::EVENT e, const eng::GameObject* zone) {
        auto& self = *static_cast<GameWatch*>(context);
        if (self.referee_) self.referee_->OnBallEvent(ball, e, zone);
        const auto index = static_cast<size_t>(e);
        // The bound keeps a value outside the name table from writing past events_; a negative one
        // becomes a huge size_t and fails the test as well.
        if (index < kEventNames.size()) ++self.events_[index];
        if (!zone) return;
        // Counted without a new key once a tag has been seen.
        if (auto it = self.zones_.find(zone->tag()); it != self.zones_.end()) ++it->second;
        else self.zones_.emplace(zone->tag(), 1);
    }

    // One debug chance at a time: the next is fired once the last has left normal
    // play and come back, or after a minute in which its ball never reached a chance.
    void RunTrials() {
        if (trialsWanted_ == 0) return;
        const bool nomal = mm_.m_nGameState == GS::Nomal;
        // Seeing Nomal is not enough to call a chance finished, because the game is still in Nomal
        // just after the firing. left_ records that another state was seen, and only a return
        // after that counts as reached.
        if (waiting_) {
            if (!nomal) left_ = true;
            if (left_ && nomal) {
                ++trialsReached_;
                waiting_ = false;
            } else if (!left_ && ++waitSteps_ > kTrialSteps) {
                waiting_ = false;
            }
            return;
        }
        // A new chance starts only from Nomal and only while some are still wanted. The finishing
        // step returned above, so the next firing comes at the earliest one step later.
        if (!nomal || trialsFired_ >= trialsWanted_) return;
        static const std::map<std::string, void (game::MainManager::*)()> kSources = {
            {"JPC", &game::MainManager::GoDebugJPC},
            {"SJPC", &game::MainManager::GoDebugSJPC},
            {"SJPCStep2", &game::MainManager::GoDebugSJPCStep2},
            {"EXJPC", &game::MainManager::GoDebugEXJPC}};
        const auto it = kSources.find(options_.debugSource);
        // With an unknown name nothing is fired and done() stays false, so the run would use up
        // its whole time. Parse accepts only the four names in this map.
        if (it == kSources.end()) return;
        (mm_.*(it->second))();
        ++trialsFired_;
        waiting_ = true;
        left_ = false;
        waitSteps_ = 0;
    }

    // The game waits for the player at the donut push button and at the jackpot
    // result and history; the runner answers as a patient player would, a little
    // after each prompt appears, through the scene's own controls.
    void AnswerPrompts() {
        struct Prompt {
            const char* handler;
            eng::GameObject* shownBy;
        };
        const Prompt prompts[] = {{"StartRobotWinPusher", mm_.m_objBtnDonutPush},
                                  {"OnClickJPResultBack", mm_.m_objPanelJPResult},
                                  {"OnClickJPRankingBack", mm_.m_objPanelJPRanking}};
        for (const Prompt& p : prompts) {
            if (!p.shownBy || !p.shownBy->activeInHierarchy() || mm_.m_nGameState == GS::Nomal) continue;
            // One counter serves all three prompts, and the first one shown in the order above is
            // the one handled. The first 119 calls only count; the 120th presses. A prompt that
            // stays open after that is pressed again 120 steps later.
            if (++promptSteps_ < kPromptSteps) return;
            promptSteps_ = 0;
            Press(p.handler, *p.shownBy);
            return;
        }
        // Reached only when no prompt is showing, so one that appears later gets its full wait.
        promptSteps_ = 0;
    }

    // Clicks the control bound to `handler` on or under `where`.
    static void Press(std::string_view handler, eng::GameObject& where) {
        // The children's controls are gathered first, then the object's own, since a prompt object
        // can itself be the button.
        std::vector<game::ControllerButton*> controls;
        where.GetComponentsInChildren(controls);
        if (auto* self = where.GetComponent<game::ControllerButton>()) controls.push_back(self);
        for (game::ControllerButton* c : controls) {
            if (c->handler != handler) continue;
            // Ends at the first click that is accepted, so a control listed twice is not clicked
            // twice. A button that refuses leaves the search to go on with the next match.
            if (auto* button = c->GetComponent<eng::Button>(); button && button->Click()) return;
        }
    }

    // Steps, not seconds: at 1/60 s per step this is 60 s, and kPromptSteps is 2 s.
    static constexpr int kTrialSteps = 60 * 60;
    static constexpr int kPromptSteps = 2 * 60;

    game::MainManager& mm_;
    const SimOptions& options_;
    std::array<int64_t, game::Ball::kEventCount> events_{};
    std::map<std::string, int64_t, std::less<>> zones_;
    Counts resultsAtStart_{};
    int64_t poolAtStart_ = 0;
    bool started_ = false;
    int trialsWanted_ = 0;
    int trialsFired_ = 0;
    int trialsReached_ = 0;
    bool waiting_ = false;
    bool left_ = false;
    int waitSteps_ = 0;
    int promptSteps_ = 0;
    std::optional<Referee> referee_;
};

}  // namespace

// Has to run before a scene is loaded, so that the component types named in it are known. Run
// calls this each time and Compare runs twice in one process, so the registrations must bear being
// repeated.
void SimRunner::RegisterAllComponents() {
    eng::RegisterPhysicsComponents();
    eng::RegisterEngineComponents();
    game::RegisterComponents();
    RegisterDemoComponents();
}

// Settings come before the engine and the scene, so that start-up code already sees the seed, the
// fire level and the data folder. A scene that fails to load gives a report with ok false and the
// reason in error; any other run ends with ok true.
SimReport SimRunner::Run(const SimOptions& options) {
    SimReport report;
    report.seed = options.seed;
    report.autoLevel = options.autoLevel.value_or(-1);
    eng::Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty()) eng::Application::SetPersistentDataPath(options.dataDir);
    // Seed, fire level and tallies are process-wide. Resetting them keeps the values and counts of
    // an earlier run in the same process out of this one.
    eng::RunSettings::Reset();
    eng::RunSettings::SetSeed(options.seed);
    eng::RunSettings::SetAutoLevel(options.autoLevel);
    eng::EventTally::Reset();
    RegisterAllComponents();

    eng::Engine engine;
    eng::SceneLoader::Install(engine);
    report.scene = eng::SceneLoader::ScenePath(options.scene);
    // A scene given by path finds the scenes it loads next beside it.
    const std::string previousSceneRoot = eng::Application::sceneRoot();
    // ScenePath handing the text back unchanged marks the option as a path. "levels/a.json" makes
    // "levels" the scene root, and a bare "a.json" has no parent folder, so "." is used.
    if (report.scene == options.scene) {
        const std::string folder = std::filesystem::path(report.scene).parent_path().string();
        eng::Application::SetSceneRoot(folder.empty() ? "." : folder);
    }
    engine.LoadScene(options.scene);
    const eng::SceneLoadResult& load = eng::SceneLoader::LastInstalledLoad();
    // The scene root was changed above for a path, so this early way out has to restore it just as
    // the normal end does.
    if (!load.ok) {
        eng::Application::SetSceneRoot(previousSceneRoot);
        report.error = load.message();
        return report;
    }

    // Not owned: the component belongs to the scene, so the pointer is good only while the engine
    // lives. At most one of harness and game is set.
    MachineHarness* harness = nullptr;
    std::unique_ptr<GameWatch> game;
    if (game::MainManager* controller = MachineParts::FindController(engine.scene())) {
        // A scene that wakes its controller itself is the game; the machine scene's
        // stand-in sleeps and the harness drives the machine unless asked otherwise.
        const bool sceneRunsController = controller->gameObject().activeInHierarchy();
        // A controller that the scene has already woken wins over --controller; the option matters
        // only for one that sleeps.
        report.controller = sceneRunsController ? "game" : options.controller;
        if (report.controller == "game") {
            controller->gameObject().SetActive(true);
            game = std::make_unique<GameWatch>(*controller, options);
        } else {
            eng::GameObject& host = engine.scene().CreateObject("MachineHarness");
            harness = &host.AddComponent<MachineHarness>();
            // The settings are filled in before Bind. An unset fire level becomes 0 here, as the
            // harness has no level of the scene's own to fall back on.
            harness->settings.autoLevel = options.autoLevel.value_or(0);
            harness->settings.debugSource = options.debugSource;
            harness->settings.trials = options.trials;
            harness->settings.prefill = options.prefill;
            harness->settings.seed = options.seed;
            harness->settings.trace = options.trace;
            harness->settings.probe = options.probe;
            harness->settings.lotteryClosed = options.noLottery;
            harness->settings.closedWalls = options.closedWalls;
            // Trials start from the scene's own state every time: every chance wall open.
            if (options.trials > 0) harness->settings.wallsFollowResults = false;
            harness->settings.probeX = options.probeAt[0];
            harness->settings.probeY = options.probeAt[1];
            harness->settings.probeZ = options.probeAt[2];
            if (options.probe) harness->settings.trialTimeout = 20.0;
            // If binding fails the run still goes on, stepped like a scene without a controller
            // and with no machine figures in the report.
            if (!harness->Bind(*controller)) harness = nullptr;
        }
    }

    double seconds = options.seconds;
    // Debug chances in the game play out one after another, within a generous bound.
    if (game && !options.debugSource.empty()) seconds = std::max(seconds, std::max(1, options.trials) * 180.0);
    // Trials run until they are done, within a generous bound.
    if (harness && options.trials > 0) seconds = std::max(seconds, options.trials * (harness->settings.trialTimeout + 30.0));
    // Rounded, since the quotient may fall just short of a whole number: 10 s at 1/60 s gives 600
    // steps. For trials this is only the upper limit; ten probe trials allow 10 * (20 + 30) = 500
    // s, and the loop breaks as soon as they are done.
    const uint64_t steps = static_cast<uint64_t>(std::llround(seconds / engine.fixedDeltaTime()));
    const double step = engine.fixedDeltaTime();
    size_t nextTap = 0;
    bool releasePending = false;
    eng::PointerState& pointer = engine.pointer();
    const auto wallStart = std::chrono::steady_clock::now();
    for (uint64_t s = 0; s < steps; ++s) {
        // The release of the last tap comes before a new press, so each press lasts one frame.
        // With taps in successive frames both flags are set in the same frame, and held ends up
        // true because the press is written last.
        if (releasePending) {
            pointer.held = false;
            pointer.upThisFrame = true;
            releasePending = false;
        }
        // A tap lands in the first frame that reaches its time; one per frame, so
        // taps closer than a frame follow one another.
        const double frameEnd = static_cast<double>(s + 1) * step;
        // At 1/60 s per step a tap at 1.0 s lands in frame s = 59, whose end is 60/60; a second
        // tap at 1.0 s follows in frame 60. The 1e-9 makes up for rounding in the product. Only
        // the front tap is tested, which needs the list in time order.
        if (nextTap < options.taps.size() && options.taps[nextTap].time <= frameEnd + 1e-9) {
            const SimTap& tap = options.taps[nextTap++];
            pointer.downThisFrame = true;
            pointer.held = true;
            pointer.position = {tap.x, tap.y};
            releasePending = true;
            ++report.tapsDelivered;
        }
        engine.StepFrame();
        if (harness && harness->done()) break;
        if (game) {
            // After the step, so the watch sees the state the frame has left behind. Anything it
            // presses or fires takes effect before the next StepFrame, or within it.
            game->AfterStep(engine.fixedTime());
            if (game->done()) break;
        }
    }
    // Covers the frame loop alone; loading and set-up are left out, so that steps per second
    // measures the simulation.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    report.steps = engine.fixedStepCount();
    report.simulatedSeconds = engine.fixedTime();
    for (const auto& [name, count] : eng::EventTally::counts()) report.events[name] = count;
    // This gauge has its own field in the report, so it is not listed a second time among the
    // others.
    for (const auto& [name, value] : eng::EventTally::gauges())
        if (name != "balls_in_play") report.gauges[name] = value;
    const auto reported = eng::EventTally::Gauge("balls_in_play");
    // The reported gauge comes first and the count of tagged objects is the fallback. The harness
    // or the game watch below replaces either with its own number.
    report.ballsInPlay = reported ? std::llround(*reported) : CountTaggedBalls(engine.scene());
    if (harness) {
        report.machine = harness->stats().ToJson();
        report.machine["walls_closed"] = harness->ClosedWalls();
        report.ballsInPlay = harness->stats().ballsInPlay;
    }
    if (game) {
        report.machine = game->ToJson();
        // Assigned, not added: where the tally has an event of the same name, the watch's count
        // replaces it.
        for (const auto& [name, count] : game->Events()) report.events[name] = count;
        report.ballsInPlay = game->BallsInPlay();
        if (const Referee* referee = game->referee()) {
            report.referee = referee->ToJson();
            report.violations = referee->total();
            // Copied into the machine's figures because ToJson puts those at the top level, where
            // the game's shots and payouts then sit under plain keys. Without a referee they are
            // missing.
            for (const char* figure : {"shots", "shots_from_pool", "paid"}) report.machine[figure] = report.referee[figure];
        }
    }
    eng::Application::SetSceneRoot(previousSceneRoot);
    // Must come before the engine is destroyed at the end of the function, because the destructor
    // still calls into the controller that lives in the scene.
    game.reset();
    // The advertising wrapper the scene started outlives scenes; the next run in
    // this process starts its own.
    game::AdMob::Shutdown();
    report.ok = true;
    return report;
}

namespace {
constexpr int kNewGameBlueBalls = game::UserDataManager::DEF_BALL_BLUE;
}  // namespace

// Runs the machine scene and then the game scene with the same options and puts a short extract of
// each side by side. A run that fails leaves an error entry and does not stop the other.
nlohmann::json SimRunner::Compare(const SimOptions& options) {
    nlohmann::json out = nlohmann::json::object();
    const std::pair<const char*, const char*> runs[] = {{"machine_harness", "machine"}, {"game_controller", "game"}};
    for (const auto& [key, scene] : runs) {
        SimOptions one = options;
        one.scene = scene;
        one.compare = false;
        // A new game owes the field its 150 blue balls; the harness gets as many at the
        // start, so that both runs move about as many balls.
        if (one.scene == std::string("machine") && one.prefill == 0) one.prefill = kNewGameBlueBalls;
        std::error_code ec;
        std::filesystem::path scratch;
        // Without a given folder each run gets a fresh one of its own, so neither starts from the
        // user's save files or from the other run's. The scene name and process id in it, as in
        // "ballpusher-compare-game-4242", keep runs and parallel processes apart.
        if (options.dataDir.empty()) {
            scratch = std::filesystem::temp_directory_path() /
                      ("ballpusher-compare-" + std::string(scene) + "-" + std::to_string(::getpid()));
            std::filesystem::create_directories(scratch, ec);
            one.dataDir = scratch.string();
        }
        const SimReport report = Run(one);
        // Run has destroyed its engine by now, so the scene no longer uses the folder. scratch is
        // empty when the caller named a data folder, which is therefore never deleted.
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
        if (!report.ok) {
            out[key] = {{"error", report.error}};
            continue;
        }
        const nlohmann::json full = report.ToJson();
        nlohmann::json brief;
        for (const char* figure : {"scene", "controller", "steps", "simulated_seconds", "wall_seconds",
                                   "steps_per_wall_second", "balls_in_play", "peak_balls_in_play"})
            if (full.contains(figure)) brief[figure] = full[figure];
        out[key] = brief;
    }
    // An entry that holds only an error has no speed and reads as 0.0. The ratio is 0 if the
    // harness run failed; otherwise 3000 steps/s for the game against 6000 for the harness gives
    // 0.5.
    const double harness = out["machine_harness"].value("steps_per_wall_second", 0.0);
    const double controller = out["game_controller"].value("steps_per_wall_second", 0.0);
    out["game_over_machine"] = harness > 0.0 ? controller / harness : 0.0;
    return out;
}

}  // namespace demo
