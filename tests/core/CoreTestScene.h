/*
 * Gives each test a fresh engine and a temporary directory: SetUp points the data path there, and
 * Build creates the objects but leaves the managers and the controller inactive. A test may then
 * write files or move the clock before StartGame activates the machine and steps it to normal
 * play. From there the helpers hand ball events straight to the controller and step frames, and
 * the counters read the outcome from its ball lists. The raw pointers kept here refer to objects
 * of the engine's scene, so they last only until Restart or TearDown resets the engine. Paths, the
 * browser opener and the file hooks are static state shared by the whole process, which TearDown
 * sets back.
 */
#pragma once
// A small machine built by code for the game core's tests: the controller with
// every scene reference it names, the saved data and daily bonus managers, the
// sound manager, the labels, the payout devices with their ball sources, a few
// wheels, the panels of the canvas and a private data directory. Tests set what
// they need (files, screen, clock), start the game and play it from ball events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/MainManager.h"
#include "data/DailyBonusItem.h"
#include "data/DailyBonusManager.h"
#include "data/TextFileManager.h"
#include "data/UserDataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/Image.h"
#include "engine/components/Light.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RectTransform.h"
#include "engine/components/RenderSettings.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Slider.h"
#include "engine/components/Text.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "menus/PanelBallPusher.h"
#include "overlays/JPRankingItem.h"
#include "overlays/PanelJPLabel.h"
#include "overlays/PanelWinLabel.h"
#include "overlays/UIAnimationManager.h"
#include "playfield/Ball.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "playfield/MoveLerpMng.h"
#include "playfield/RotateLerpMng.h"
#include "playfield/Shooter.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"
#include "services/WebBrowser.h"
#include "tests/support/ScratchDir.h"

namespace coretest {

using game::Ball;
using game::MainManager;
using GS = MainManager::GAME_STATE;

// The UTF-8 byte-order mark, three bytes long; Line relies on that length when it strips the mark.
inline constexpr const char* kBom = "\xEF\xBB\xBF";

class CoreScene : public ::testing::Test {
public:
    // A private persistent data directory for as long as it lives.
    using ScratchDataDir = testsupport::ScratchDir;

    // A component the machine is known to have; a missing one fails the test.
    template <class T>
    static T& Need(T* p) {
        // Throws instead of using an ASSERT macro, because those can only return from void
        // functions and this one has to hand back a reference. GoogleTest reports the exception as
        // a failure of the running test.
        if (!p) throw std::logic_error("the test machine lacks a part");
        return *p;
    }
    template <class T>
    static T& Part(const eng::GameObject* o) {
        // Checks twice, first the object and then the component, so a null object is reported the
        // same way as an object without a T.
        return Need(Need(o).template GetComponent<T>());
    }

protected:
    // These counts also fix where the sources stand in Build: robot sources at x = -10 down to
    // -19, splash sources at x = 10 up to 14.
    static constexpr int kRobotSources = 10;
    static constexpr int kSplashSources = 5;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bp-core-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer itself, so pattern holds the
        // real directory name afterwards. If it fails, the assertion leaves SetUp and the test
        // body is not run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Kept so that TearDown can undo UseOwnResources, which moves the resource root for the
        // whole process.
        previousResources_ = eng::Application::resourceRoot();
        eng::Application::SetPersistentDataPath(dir_.string());
        // The callback captures this fixture, so it must not outlive it; TearDown replaces it with
        // an empty one. Addresses land in `opened` and no real browser is started.
        game::WebBrowser::SetOpener([this](const std::string& url) { opened.push_back(url); });
        Build();
    }

    void TearDown() override {
        // The engine goes first, while the data path, hooks and directory are still in place, so
        // anything its objects do on destruction still meets this test's surroundings and not the
        // next one's.
        engine.reset();
        game::WebBrowser::SetOpener({});
        game::TextFileManager::AssetFileReader.reset();
        game::TextFileManager::SaveFileReader.reset();
        game::TextFileManager::SaveFileWriter.reset();
        game::TextFileManager::ForgetKeptAside();
        eng::Application::SetPersistentDataPath({});
        eng::Application::SetResourceRoot(previousResources_);
        // With an error code remove_all does not throw on a file system error, so a failed
        // clean-up cannot fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // ---- files ----
    std::filesystem::path PathOf(const std::string& name) const { return dir_ / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
    // Replaces the whole file. Binary mode keeps line ends and any byte-order mark exactly as the
    // test wrote them.
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // A file that does not exist reads as an empty string, so use Exists to tell a missing file
    // from an empty one.
    std::string Get(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Line n (from 1) of a save file, byte-order mark dropped.
    std::string Line(const std::string& name, int n) const {
        std::istringstream in(Get(name));
        std::string line;
        for (int i = 0; i < n && std::getline(in, line); ++i) {
        }
        // rfind with position 0 can match only at the start, which makes it a prefix test. Only a
        // line that begins with the mark loses three bytes; other lines come back unchanged.
        if (line.rfind(kBom, 0) == 0) line.erase(0, 3);
        return line;
    }
    // Replaces the complete resource root, not just one file: resources of the former root are no
    // longer looked up there until TearDown restores it. Repeated calls share one root, so files
    // from earlier calls stay available.
    void UseOwnResources(const std::string& relativePath, const std::string& bytes) const {
        const std::filesystem::path root = dir_ / "resources";
        std::filesystem::create_directories((root / relativePath).parent_path());
        std::ofstream out(root / relativePath, std::ios::binary | std::ios::trunc);
        out << bytes;
        eng::Application::SetResourceRoot(root.string());
    }

    // ---- running ----
    void Frames(int n) {
        // Seconds counts 60 of these steps to a second, so 0.5 s gives 30 frames and 0 s still
        // gives one.
        for (int i = 0; i < n; ++i) engine->StepFrame();
    }
    // Steps until `done` holds, at most `limit` frames; answers whether it did.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        // The condition is tested before each step and once more after the last. If it already
        // holds, no frame passes; with a limit of 10 it is tested up to 11 times around 10 frames.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine->StepFrame();
        }
        return done();
    }
    bool RunUntilState(GS state, int limit) {
        return RunUntil([&] { return mm->m_nGameState == state; }, limit);
    }
    // Seconds of frames, at least one.
    void Seconds(float s) { Frames(std::max(1, static_cast<int>(s * 60.0f + 0.5f))); }

    // Activates the machine and plays until normal play begins.
    void StartGame() {
        // Activation follows the order in which Build filled the list: saved data, sound, daily
        // bonus, then the controller, which refers to the other three.
        for (eng::GameObject* o : startOrder_) o->SetActive(true);
        ASSERT_TRUE(RunUntilState(GS::Nomal, 10)) << "the game reaches normal play";
    }

    // A fresh launch on the same data directory: the machine is rebuilt and started.
    void Restart() {
        // The old engine is destroyed before Build makes the next, so two machines never exist
        // together. Files, `now` and `screen` carry over, but balls, zones and other pointers a
        // test took before this call are dead.
        engine.reset();
        Build();
        StartGame();
    }

    // No pending balls and nothing on the field.
    void ClearField() {
        // The pending counts are cleared as well as the field; otherwise balls still owed could be
        // released in later frames and upset a count.
        mm->g_nLeftBallCntBlue = mm->g_nLeftBallCntRed = mm->g_nLeftBallCntPurple = mm->g_nLeftBallCntBlack =
            mm->g_nLeftBallCntGold = 0;
        // Balls are switched off, not destroyed, and stay in the controller's list. This is why
        // the counters below look at activeSelf and not at the size of the list.
        for (eng::GameObject* o : mm->m_ListBallObj) o->SetActive(false);
    }

    // ---- balls and zones ----
    Ball* NewBall(Ball::TYPE type, const eng::Vec3& at = {0.0f, 10.0f, 0.0f}) {
        // Goes through the controller's own InstantBall, so the ball is made the way the game
        // makes it. Part throws if the returned object is null or has no Ball.
        eng::GameObject* o = mm->InstantBall(at.x, at.y, at.z, type);
        return &Part<Ball>(o);
    }
    // A zone object as a ball would report it; one per name and tag.
    eng::GameObject* Zone(const std::string& tag, const std::string& name = {}) {
        // Without a name the tag serves as both: Zone("GetArea") gives an object named and tagged
        // GetArea. Two zones may share a tag as long as their names differ.
        const std::string key = name.empty() ? tag : name;
        for (eng::GameObject* z : zones_)
            if (z->name() == key && z->tag() == tag) return z;
        eng::GameObject& z = engine->scene().CreateObject(key);
        z.SetTag(tag);
        // Remembered so that repeated reports reuse one object instead of filling the scene with
        // copies. Build empties the list, since its entries belong to the former scene.
        zones_.push_back(&z);
        return &z;
    }
    // Calls the controller's handler directly, so its reaction happens within this call without a
    // collision having to occur. The assertion leaves only this function; the calling test goes on
    // after a null ball.
    void Report(Ball* ball, Ball::EVENT e, const std::string& tag, const std::string& name = {}) {
        ASSERT_NE(ball, nullptr);
        mm->NoticeBallEvent(ball, e, Zone(tag, name));
    }
    // Puts a ball on the way to the JPC wheel: the chance begins.
    Ball* StartChance(Ball::TYPE type) {
        Ball* ball = NewBall(type);
        Report(ball, Ball::EVENT::JPC, "Lot2_JPC");
        return ball;
    }
    int ActiveBalls() const {
        int n = 0;
        for (const eng::GameObject* o : mm->m_ListBallObj) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    // Relies on m_ListBallObj and m_ListBall running in parallel: index i names the same ball in
    // both.
    int ActiveBallsOf(Ball::TYPE type) const {
        int n = 0;
        for (size_t i = 0; i < mm->m_ListBallObj.size(); ++i)
            n += mm->m_ListBallObj[i]->activeSelf() && mm->m_ListBall[i]->m_Type == type ? 1 : 0;
        return n;
    }
    // Counts instances of a template by the "(Clone)" suffix: Copies("Word3") looks for
    // "Word3(Clone)". Only root objects are searched, so an instance placed under a parent is not
    // counted, nor is one already marked destroyed.
    int Copies(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* root : engine->scene().roots())
            n += root->name() == name + "(Clone)" && !root->isDestroyed() ? 1 : 0;
        return n;
    }

    // Every released ball reaches the get area: it passes a pay-finish checker on the
    // way and is reported as a Get. Answers the balls paid, counted per source.
    int PayReleasedBalls(std::vector<int>* perSource = nullptr, const std::vector<eng::GameObject*>* sources = nullptr) {
        int paid = 0;
        eng::GameObject* getArea = Zone("GetArea");
        for (size_t i = 0; i < mm->m_ListBallObj.size(); ++i) {
            eng::GameObject* o = mm->m_ListBallObj[i];
            // The ball of the running chance is active too but is not a payout, so it is left
            // alone.
            if (!o->activeSelf() || o == mm->m_objJPCBall) continue;
            // Counting per source needs both arguments, and perSource must already have at least
            // as many entries as sources, because it is indexed without being resized.
            if (perSource && sources) {
                // A ball is matched to its source by x alone. Neighbouring sources are 1 apart and
                // the tolerance is 0.01, so a ball at x = -13 counts for robot source 3 only. This
                // works while balls have not drifted sideways, hence the call straight after each
                // frame in PayWhile.
                for (size_t s = 0; s < sources->size(); ++s)
                    if (std::abs((*sources)[s]->transform().position().x - o->transform().position().x) < 0.01f)
                        ++(*perSource)[s];
            }
            // Set again for each ball, before its Get is reported, so that the handler meets the
            // same value for the first ball and the last.
            mm->g_PayFinishCheckTime = game::Constants::Value::PAY_FINISH_INTERVAL_DONUT;
            mm->NoticeBallEvent(mm->m_ListBall[i], Ball::EVENT::Get, getArea);
            ++paid;
        }
        return paid;
    }
    // Frames until the state leaves `state`, paying every released ball at once.
    int PayWhile(GS state, int limit, std::vector<int>* perSource = nullptr,
                 const std::vector<eng::GameObject*>* sources = nullptr) {
        int paid = 0;
        // The state is tested before each frame, so balls released in the frame that ends the
        // state are still paid and counted. Reaching the limit is not reported; the caller has to
        // check the state if that matters.
        for (int i = 0; i < limit && mm->m_nGameState == state; ++i) {
            engine->StepFrame();
            paid += PayReleasedBalls(perSource, sources);
        }
        return paid;
    }

    int32_t GenLimit(eng::GameObject* source) const { return Part<game::BallSource>(source).genLimit; }
    // A missing label gives a text of its own, so a comparison fails with a readable value and
    // does not pass for an empty label.
    std::string TextOf(const eng::Text* t) const { return t ? t->text : std::string("<none>"); }
    // Index 1 is the second entry of the manager's source list. Build adds two sources to the
    // object but does not fill that list itself; at() throws if the entry is not there.
    const std::shared_ptr<eng::AudioClip>& MusicClip() const { return sound->m_AudioSource.at(1)->clip; }
    bool Shown(const eng::GameObject* o) const { return o && o->activeSelf(); }
    eng::Light* LightOf(eng::GameObject* o) const { return o->GetComponent<eng::Light>(); }

    // ---- the machine ----
    std::unique_ptr<eng::Engine> engine;
    MainManager* mm = nullptr;
    game::UserDataManager* ud = nullptr;
    game::SoundManager* sound = nullptr;
    game::DailyBonusManager* bonus = nullptr;
    game::PanelBallPusher* panel = nullptr;
    game::PanelWinLabel* winLabel = nullptr;
    game::PanelJPLabel* jpLabel = nullptr;
    game::UIAnimationManager* uiAnim = nullptr;
    game::Shooter* shooter = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* targetPanel = nullptr;
    eng::GameObject* clickSource = nullptr;
    eng::Text* ballPoolText = nullptr;
    eng::Text* debugText = nullptr;
    eng::Text* vibeText = nullptr;
    std::vector<std::string> opened;  // addresses given to the browser
    // The clock the saved data reads the play day from.
    std::chrono::local_seconds now =
        std::chrono::local_days{std::chrono::year{2024} / std::chrono::May / 5} + std::chrono::hours{12};
    // Build copies this into the engine. Changing it later has no effect on the running machine,
    // only on the one built by Restart; for the current one change engine->screen().
    eng::ScreenInfo screen{720, 1280, 320.0f, {0, 0, 720, 1280}};

private:
    eng::GameObject& Obj(const std::string& name, eng::GameObject* parent = nullptr) {
        return engine->scene().CreateObject(name, parent);
    }
    eng::Text* TextObj(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = Obj(name, parent);
        o.AddComponent<eng::RectTransform>();
        return &o.AddComponent<eng::Text>();
    }
    eng::GameObject* Panel(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = Obj(name, parent);
        o.AddComponent<eng::RectTransform>();
        return &o;
    }
    template <class T>
    eng::GameObject* WithComponent(const std::string& name, T** out = nullptr) {
        eng::GameObject& o = Obj(name);
        T& c = o.AddComponent<T>();
        if (out) *out = &c;
        return &o;
    }
    // The name is what lets a test tell which picture the game has chosen, for example "odd2" for
    // index 2 of the odds pictures.
    static std::shared_ptr<eng::Sprite> Sprite(const std::string& name) {
        auto s = std::make_shared<eng::Sprite>();
        s->name = name;
        return s;
    }
    // Every source made here gets its own x, which PayReleasedBalls uses to tell them apart. Keep
    // new sources at least 0.01 away from the others.
    eng::GameObject* Source(const std::string& name, float x) {
        eng::GameObject& o = Obj(name);
        o.transform().SetPosition({x, 30.0f, -20.0f});
        auto& s = o.AddComponent<game::BallSource>();
        // A source starts with nothing to release; GenLimit lets a test read how many balls it has
        // been given.
        s.genLimit = 0;
        s.genInterval = 0.0f;  // one ball per frame while the count lasts
        return &o;
    }
    eng::GameObject* Device(const std::string& name) {
        eng::GameObject& o = Obj(name);
        // The target differs from zero by only one unit, enough for a movement to be seen.
        o.AddComponent<game::MoveLerpMng>()._targetPos = {0.0f, -1.0f, 0.0f};
        return &o;
    }

    // Runs for SetUp and again for Restart, so it must assign every pointer afresh and leave
    // nothing from the previous scene behind. Objects are wired while the managers and the
    // controller are inactive; activating them is left to StartGame.
    void Build() {
        engine = std::make_unique<eng::Engine>();
        engine->screen() = screen;
        zones_.clear();
        startOrder_.clear();
        // Must come before NameToLayer further down, which looks this name up for the tap targets.
        eng::Layers::Define("HitPanel");
        eng::Scene& scene = engine->scene();

        // Managers first: they must exist when the controller starts.
        eng::GameObject& dataObj = Obj("UserDataManager");
        // Switched off before the component is added, so that it is not active while still
        // unwired. The sound manager, controller and bonus manager follow the same pattern.
        dataObj.SetActive(false);
        ud = &dataObj.AddComponent<game::UserDataManager>();
        // The lambda reads the member at each call, so a test moves the play day simply by
        // assigning `now`, even in a running game.
        ud->SetClock([this] { return now; });
        startOrder_.push_back(&dataObj);

        eng::GameObject& soundObj = Obj("SoundManager");
        soundObj.SetActive(false);
        sound = &soundObj.AddComponent<game::SoundManager>();
        soundObj.AddComponent<eng::AudioSource>().playOnAwake = false;
        soundObj.AddComponent<eng::AudioSource>().playOnAwake = false;
        // Names carry the list index, se0 to se9 here and bgm0 to bgm7 for music, so a test can
        // see from a clip's name which entry was picked.
        for (int i = 0; i < 10; ++i) sound->m_SE.push_back(Clip("se" + std::to_string(i)));
        for (int i = 0; i < 8; ++i) sound->m_BGM.push_back(Clip("bgm" + std::to_string(i)));
        startOrder_.push_back(&soundObj);

        eng::GameObject& holder = Obj("MainManager");
        holder.SetActive(false);
        mm = &holder.AddComponent<MainManager>();
        mm->m_objUserDataManager = &dataObj;
        mm->m_objSoundManager = &soundObj;

        eng::GameObject& settings = Obj("RenderSettings");
        auto sky = std::make_shared<eng::Material>();
        sky->name = "Sky";
        settings.AddComponent<eng::RenderSettings>().skyboxMaterial = sky;

        // Canvas and the main play panel.
        eng::GameObject* canvas = Panel("Canvas");
        eng::GameObject* playPanel = Panel("PanelBallPusher", canvas);
        panel = &playPanel->AddComponent<game::PanelBallPusher>();
        ballPoolText = TextObj("BallPool", playPanel);
        panel->m_TextBallPool = &ballPoolText->gameObject();
        debugText = TextObj("DebugState", playPanel);
        panel->m_TextDebug = debugText;
        panel->m_objPanelPlaying = Panel("PanelPlaying", playPanel);
        panel->m_objPanelCollection = Panel("PanelCollection", playPanel);
        Panel("PanelWorldRanking", canvas);
        TextObj("DebugText", canvas);

        // Labels and overlays.
        mm->m_PanelWinLabel = &Panel("PanelWinLabel", canvas)->AddComponent<game::PanelWinLabel>();
        winLabel = mm->m_PanelWinLabel;
        jpLabel = &Panel("PanelJPLabel", canvas)->AddComponent<game::PanelJPLabel>();
        mm->m_PanelJPLabel = jpLabel;
        for (int i = 0; i < 15; ++i) jpLabel->m_objJPLogoPanel.push_back(Panel("Logo" + std::to_string(i), canvas));
        eng::GameObject* animObj = WithComponent<game::UIAnimationManager>("UIAnimationManager", &uiAnim);
        uiAnim->m_pObj = Panel("OddsPicture", canvas);
        uiAnim->m_pObj->AddComponent<eng::Image>();
        for (int i = 0; i < 4; ++i) uiAnim->m_pSpriteOdd.push_back(Sprite("odd" + std::to_string(i)));
        mm->m_objUIAnimationManager = animObj;

        // Panels, texts and buttons of the controller.
        mm->m_objPanelMenu = Panel("PanelMenu", canvas);
        // The play panel and the controller share one menu object, so both see the same shown or
        // hidden state.
        panel->m_objPanelMenu = mm->m_objPanelMenu;
        mm->m_objPanelRewardMenu = Panel("PanelRewardMenu", canvas);
        mm->m_objPanelOption = Panel("PanelOption", canvas);
        mm->m_objPanelJPResult = Panel("PanelJPResult", canvas);
        mm->m_objPanelJPRanking = Panel("PanelJPRanking", canvas);
        mm->m_objPanelJPCounter = Panel("PanelJPCounter", canvas);
        mm->m_objPanelUpdateMessage = Panel("PanelUpdateMessage", canvas);
        mm->m_TMPUpdateMessage = TextObj("UpdateMessage", canvas);
        mm->m_TMPWinEXJP = TextObj("WinEXJP", canvas);
        mm->m_TMPWinSJP = TextObj("WinSJP", canvas);
        mm->m_TMPWinJP = TextObj("WinJP", canvas);
        mm->m_TMPWinRem = TextObj("WinRem", canvas);
        mm->m_TMPWinJPGet = TextObj("WinJPGet", canvas);
        mm->m_TMPAutoLevel = TextObj("AutoLevel", canvas);
        mm->m_textJPResultWin = TextObj("JPResultWin", canvas);
        mm->m_textJPResultGet = TextObj("JPResultGet", canvas);
        mm->textSelectedBall = TextObj("SelectedBall", canvas);
        mm->m_spriteJPResultWinType = &Panel("JPResultWinType", canvas)->AddComponent<eng::Image>();
        mm->m_spriteJPResultBallType = &Panel("JPResultBallType", canvas)->AddComponent<eng::Image>();
        mm->m_objBtnCameraBoardR = Panel("BtnCameraBoardR", canvas);
        mm->m_objBtnCameraBoardL = Panel("BtnCameraBoardL", canvas);
        mm->m_objBtnDonutPush = Panel("BtnDonutPush", canvas);
        mm->m_imgBtnPause = Panel("BtnPause", canvas);
        mm->m_imgBtnResume = Panel("BtnResume", canvas);
        mm->m_objBtnDayBonusBack = Panel("BtnDayBonusBack", canvas);
        mm->m_objBtnRewardCheckMark = Panel("RewardCheckMark", canvas);
        mm->m_btnJPCVibe = Panel("BtnJPCVibe", canvas);
        vibeText = TextObj("Text", mm->m_btnJPCVibe);
        mm->m_objBtnShowHiScore = Panel("BtnShowHiScore", canvas);
        mm->m_objBtnTweet = Panel("BtnTweet", canvas);
        mm->m_sliderBGMVol = &Panel("SliderBGM", canvas)->AddComponent<eng::Slider>();
        mm->m_sliderSEVol = &Panel("SliderSE", canvas)->AddComponent<eng::Slider>();

        // Balls.
        eng::GameObject& ballTpl = scene.CreateTemplate("BallTemplate");
        eng::RigidBody& body = ballTpl.AddComponent<eng::RigidBody>();
        // Gravity is off in the body, and the ball's own m_nGravity is 0 below. Balls therefore do
        // not fall by themselves, and their fate is decided by the events a test reports.
        body.useGravity = false;
        ballTpl.AddComponent<eng::SphereCollider>().radius = 0.1f;
        ballTpl.AddComponent<eng::MeshRenderer>();
        ballTpl.AddComponent<Ball>().m_nGravity = 0.0f;
        mm->m_pBallPrefab.push_back(&ballTpl);
        // One material and one sprite per ball type, in type order, so the type can index both
        // lists.
        for (int i = 0; i < Ball::kTypeCount; ++i) {
            auto m = std::make_shared<eng::Material>();
            m->name = "ball" + std::to_string(i);
            mm->m_BallMaterials.push_back(m);
            mm->m_spriteBallType.push_back(Sprite("balltype" + std::to_string(i)));
        }
        mm->m_BallPhysicsMaterial = std::make_shared<eng::PhysicMaterial>();
        // Templates, not scene objects: only the instances the game makes of them turn up under
        // the scene's roots, where Copies counts them.
        for (int i = 0; i < 13; ++i) mm->m_pMoveUpWord.push_back(&scene.CreateTemplate("Word" + std::to_string(i)));
        for (int i = 0; i < game::Constants::Value::WinType::Count; ++i)
            mm->m_spriteWinType.push_back(Sprite("wintype" + std::to_string(i)));
        mm->m_spriteAll = Sprite("all");
        mm->m_spriteDmy = Sprite("dmy");

        // Camera, shooter and the tap targets.
        eng::GameObject& camObj = Obj("MainCamera");
        camera = &camObj.AddComponent<eng::Camera>();
        camObj.AddComponent<game::MainCamera>();
        mm->m_objMainCamera = &camObj;
        mm->m_objJPCBallCamera = &Obj("JPCBallCamera");
        eng::GameObject& aim = Obj("ShooterAim");
        aim.transform().SetPosition({0.0f, 0.0f, 3.0f});
        eng::GameObject& shooterObj = Obj("Shooter");
        // From here the aim lies at an offset of (0, 5, 5), so the default shot points up and
        // forward at 45 degrees.
        shooterObj.transform().SetPosition({0.0f, -5.0f, -2.0f});
        shooter = &shooterObj.AddComponent<game::Shooter>();
        shooter->defaultTarget = &aim;
        shooter->mm = mm;
        mm->m_objShooter = &shooterObj;
        const int hitLayer = eng::Layers::NameToLayer("HitPanel");
        targetPanel = &Obj("ShooterTargetPanel");
        targetPanel->transform().SetPosition({0.0f, 0.0f, 5.0f});
        targetPanel->SetLayer(hitLayer);
        // Centred on x = 0 with width 2, the panel spans x from -1 to 1. The click source below
        // spans 2.25 to 2.75 on the same layer, so the two do not overlap and a tap can be aimed
        // at one alone.
        targetPanel->AddComponent<eng::BoxCollider>().size = {2.0f, 2.0f, 0.1f};
        clickSource = &Obj("ClickSource");
        clickSource->transform().SetPosition({2.5f, 0.0f, 5.0f});
        clickSource->SetLayer(hitLayer);
        clickSource->SetTag("BallSource");
        clickSource->AddComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        auto& click = clickSource->AddComponent<game::BallSource>();
        click._mode = game::BallSource::Mode::click;
        click.genLimit = 0;

        // Playfield objects.
        mm->m_objLotBlock = &Obj("LotBlock");
        mm->m_objSkeltonWall1 = &Obj("SkeltonWall1");
        // Wall names count from 1 while the list counts from 0: m_objJPCWall[0] is "Wall1".
        for (int i = 0; i < game::UserDataManager::DEF_WALL_NUM; ++i)
            mm->m_objJPCWall.push_back(&Obj("Wall" + std::to_string(i + 1)));
        for (int i = 0; i < 2; ++i) {
            mm->m_objDonutsPayFinishCheckGate.push_back(&Obj("DonutGate" + std::to_string(i)));
            mm->m_objSplashPayFinishCheckGate.push_back(&Obj("SplashGate" + std::to_string(i)));
        }
        mm->lot1RailMove = Device("Lot1RailMove");
        mm->lot1RailRotate = &Obj("Lot1RailRotate");
        mm->lot1RailRotate->AddComponent<game::RotateLerpMng>()._targetAngle = {0.0f, 0.0f, 10.0f};
        mm->m_objRobotWin = Device("RobotWin");
        mm->m_objRobotWinPusher = Device("RobotWinPusher");
        for (int i = 0; i < kRobotSources; ++i)
            mm->m_objRobotWinSource.push_back(Source("RobotWinSource" + std::to_string(i), -10.0f - i));
        mm->m_objSplashWin = Device("SplashWin");
        for (int i = 0; i < kSplashSources; ++i)
            mm->m_objSplashWinSource.push_back(Source("SplashWinSource" + std::to_string(i), 10.0f + i));
        mm->JPCBallSource = Source("JPCBallSource", 30.0f);
        mm->SJPCBallSource = Source("SJPCBallSource", 31.0f);
        mm->SJPCStep2BallSource = Source("SJPCStep2BallSource", 32.0f);
        mm->EXJPCBallSource = Source("EXJPCBallSource", 33.0f);

        // Views, boards, lights, effects.
        mm->m_objCameraBoardR = &Obj("CameraBoardR");
        mm->m_objCameraBoardL = &Obj("CameraBoardL");
        // Pairs of member pointer and name: each turn creates one object and stores it through
        // mm->*field. A new view needs just one more pair.
        for (auto [field, name] : {std::pair{&MainManager::m_objCameraLCB, "CameraLCB"},
                                   std::pair{&MainManager::m_objCameraLot2, "CameraLot2"},
                                   std::pair{&MainManager::m_objCameraJPC, "CameraJPC"},
                                   std::pair{&MainManager::m_objCameraSJPC1, "CameraSJPC1"},
                                   std::pair{&MainManager::m_objCameraSJPC2, "CameraSJPC2"},
                                   std::pair{&MainManager::m_objCameraEXJPC, "CameraEXJPC"},
                                   std::pair{&MainManager::m_objCameraJPCBall, "CameraJPCBall"}})
            mm->*field = &Obj(name);
        mm->m_objLightAll = &Obj("LightAll");
        mm->m_objLightJPC = &Obj("LightJPC");
        // The two lights start from different values, 3 here and 0 for the payout light, so a test
        // can tell when the game changes either one.
        mm->m_objLightJPC->AddComponent<eng::Light>().intensity = 3.0f;
        mm->m_objLightJPPay = &Obj("LightJPPay");
        mm->m_objLightJPPay->AddComponent<eng::Light>().intensity = 0.0f;
        mm->NextEffect = &Obj("NextEffect").AddComponent<eng::ParticleSystem>();
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* image = Panel("Caution" + std::to_string(i), canvas);
            image->AddComponent<eng::Image>();
            mm->m_objJPCCaution.push_back(image);
        }
        // Each gets a texture object of its own, so comparing pointers is enough to see which one
        // is in use.
        for (auto* tex : {&mm->m_texJPC, &mm->m_texSJPC, &mm->m_texEXJPC}) *tex = std::make_shared<eng::Texture>();

        // Jackpot records.
        eng::GameObject& row = scene.CreateTemplate("JPRankingRow");
        row.AddComponent<eng::RectTransform>();
        auto& item = row.AddComponent<game::JPRankingItem>();
        // The labels are children of the row template, and the item's fields point at those
        // children. The fields have to be set here, before the game makes instances of the row.
        for (auto [field, name] : {std::pair{&game::JPRankingItem::m_textRank, "Rank"},
                                   std::pair{&game::JPRankingItem::m_textWin, "Win"},
                                   std::pair{&game::JPRankingItem::m_textGet, "Get"}}) {
            eng::GameObject& t = scene.CreateTemplate(name, &row);
            t.AddComponent<eng::RectTransform>();
            item.*field = &t.AddComponent<eng::Text>();
        }
        for (auto [field, name] : {std::pair{&game::JPRankingItem::m_spriteWinType, "WinType"},
                                   std::pair{&game::JPRankingItem::m_spriteBallType, "BallType"}}) {
            eng::GameObject& p = scene.CreateTemplate(name, &row);
            p.AddComponent<eng::RectTransform>();
            item.*field = &p.AddComponent<eng::Image>();
        }
        mm->m_prefabJPRankingItem = &row;
        // Both lists use the same row template, so rows of either one carry the same name and must
        // be told apart by their parent.
        mm->m_prefabJPCounterItem = &row;
        eng::GameObject* scroll = Panel("JPRankingScroll", mm->m_objPanelJPRanking);
        mm->m_JPRankingContents = Panel("JPRankingContents", scroll);
        mm->m_JPRankingScroll = &scroll->AddComponent<eng::ScrollRect>();
        mm->m_JPRankingScroll->content = mm->m_JPRankingContents->GetComponent<eng::RectTransform>();
        mm->m_JPCounterContents = Panel("JPCounterContents", mm->m_objPanelJPCounter);

        // Daily bonus board.
        eng::GameObject& bonusObj = Obj("DailyBonusManager");
        bonusObj.SetActive(false);
        bonus = &bonusObj.AddComponent<game::DailyBonusManager>();
        // The board hangs on the canvas and not under the manager's object, so it does not share
        // the manager's inactive state before StartGame.
        bonus->m_objPanelDailyBonus = Panel("PanelDailyBonus", canvas);
        bonus->m_textDay = TextObj("DayText", bonus->m_objPanelDailyBonus);
        bonus->m_DailyBonusContents = Panel("DailyBonusContents", bonus->m_objPanelDailyBonus);
        eng::GameObject& cell = scene.CreateTemplate("DailyBonusCell");
        cell.AddComponent<eng::RectTransform>();
        auto& cellItem = cell.AddComponent<game::DailyBonusItem>();
        eng::GameObject& check = scene.CreateTemplate("Check", &cell);
        check.AddComponent<eng::Image>();
        cellItem.m_spriteCheck = &check;
        cellItem.m_spriteKind = &scene.CreateTemplate("Kind", &cell).AddComponent<eng::Image>();
        cellItem.m_text = &scene.CreateTemplate("Count", &cell).AddComponent<eng::Text>();
        bonus->m_prefabDailyBonusItem = &cell;
        // At x = 40 it stands clear of the payout sources, the nearest being at 33.
        bonus->GoJPCBallSource = Source("GoJPCBallSource", 40.0f)->GetComponent<game::BallSource>();
        mm->m_objDailyBonusManager = &bonusObj;
        startOrder_.push_back(&bonusObj);

        // Wheels, found by their tag when the game leaves its start state.
        for (const char* name : {"BallLift", "LiftGate", "Lot1", "Lot2", "LotColorBall", "JPC_kuruun", "SJPC_step1",
                                 "SJPC_step2", "EXJP_kuruun_EXJP"}) {
            eng::GameObject& wheel = Obj(name);
            wheel.SetTag("Kuruun");
            // Placed 30 below the origin, away from the balls that NewBall puts at height 10 by
            // default.
            wheel.transform().SetPosition({0.0f, -30.0f, 0.0f});
            wheel.AddComponent<game::Kuruun>();
        }

        // Pushed last although it was created early: the order of activation is that of this list,
        // not that of creation.
        startOrder_.push_back(&holder);
    }

    static std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
        auto c = std::make_shared<eng::AudioClip>();
        c->name = name;
        c->lengthSeconds = 10.0f;
        return c;
    }

    std::filesystem::path dir_;
    std::string previousResources_;
    // Neither this list nor the next owns its objects. Both are cleared at the start of Build,
    // because after a restart their entries would point into the destroyed scene.
    std::vector<eng::GameObject*> zones_;
    std::vector<eng::GameObject*> startOrder_;
};

}  // namespace coretest
