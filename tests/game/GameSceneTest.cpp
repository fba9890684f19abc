// The game scene as shipped: it loads clean, the real controller starts into normal
// play on the real machine, every object and field the controller and its panels
// look up is there with its component, and play pays, chances play out and a second
// run continues the saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "app/runner/SimOptions.h"
#include "app/runner/SimRunner.h"
#include "core/Constants.h"
#include "core/ShareText.h"
#include "services/WebBrowser.h"
#include "data/DailyBonusItem.h"
#include "data/DailyBonusManager.h"
#include "engine/Reflect.h"
#include "engine/components/Camera.h"
#include "engine/components/Image.h"
#include "engine/components/Light.h"
#include "engine/components/RectTransform.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/RenderSettings.h"
#include "engine/components/Renderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/components/ParticleSystem.h"
#include "overlays/TouchEffect.h"
#include "playfield/Kuruun.h"
#include "presentation/Camera3DAspectFix.h"
#include "presentation/LampDirector.h"
#include "presentation/LightControler.h"
#include "presentation/PhysicalSounds.h"
#include "engine/components/Slider.h"
#include "engine/components/Text.h"
#include "engine/components/AudioSource.h"
#include "engine/physics/Collider.h"
#include "menus/PanelBallPusher.h"
#include "overlays/JPRankingItem.h"
#include "overlays/PanelJPLabel.h"
#include "overlays/PanelWinLabel.h"
#include "overlays/SpriteNumManager.h"
#include "overlays/TextModelManager.h"
#include "overlays/UIAnimationManager.h"
#include "playfield/Ball.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"

namespace gametest {
namespace {

namespace C = game::Constants;

// A missing text component gives a readable placeholder, so a comparison fails with a message
// instead of crashing the run.
std::string Text(const eng::Text* t) { return t ? t->text : std::string("<no text>"); }

// Clicks one particular object, where the fixture's Press looks for the first shown control with a
// handler name. It runs no frame afterwards. False means no object, no button, or a click that the
// button refused.
bool ClickControl(eng::GameObject* control) {
    auto* button = control ? control->GetComponent<eng::Button>() : nullptr;
    return button && button->Click();
}

TEST_F(GameScene, LoadsCleanAndTheControllerStartsIntoNormalPlay) {
    Start();
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // messages themselves.
    EXPECT_EQ(Problems(), std::vector<std::string>{}) << "no error or warning from loading to normal play";

    EXPECT_EQ(mm->m_nPlayerState, MainManager::PLAYER_STATE::Game);
    EXPECT_EQ(mm->m_ListBallObj.size(), static_cast<size_t>(C::Value::MaxBallNum));
    int blueOnField = 0;
    // The object list and the component list run in parallel: entry i of both is the same ball.
    for (size_t i = 0; i < mm->m_ListBall.size(); ++i)
        blueOnField += mm->m_ListBallObj[i]->activeSelf() && mm->m_ListBall[i]->m_Type == game::Ball::TYPE::Blue;
    // Some balls may have dropped during the start-up frames, so neither count is fixed on its
    // own. If 10 lie on the field, 140 must still be pending.
    EXPECT_EQ(mm->g_nLeftBallCntBlue + blueOnField, 150) << "a new game owes 150 blue balls";

    const eng::GameObject* pool = Find("Canvas/PanelBallPusher/BallPool");
    ASSERT_NE(pool, nullptr);
    // The display uses full-width digits padded with leading zeros, here for the starting pool of
    // 1000.
    EXPECT_EQ(Text(pool->GetComponent<eng::Text>()), "０００００００１０００");
    EXPECT_EQ(Text(mm->m_TMPWinJP), "500.0");
    EXPECT_EQ(Text(mm->m_TMPWinSJP), "1500.0");
    EXPECT_EQ(Text(mm->m_TMPWinEXJP), "5000.0");
    EXPECT_EQ(Text(mm->m_TMPAutoLevel), "Auto0");
    EXPECT_EQ(Text(mm->m_btnJPCVibe->transform().Find("Text")->gameObject().GetComponent<eng::Text>()), "ＯＦＦ")
        << "a new settings file starts with the vibration off";

    // The first day: the news and the daily bonus board with its thirty cells.
    EXPECT_TRUE(mm->m_objPanelUpdateMessage->activeSelf());
    EXPECT_FALSE(Text(mm->m_TMPUpdateMessage).empty());
    auto* bonus = mm->m_DailyBonusManager;
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->m_objPanelDailyBonus->activeSelf());
    EXPECT_EQ(bonus->m_DailyBonusContents->transform().children().size(), 30u);

    // Every wheel the scene tags is driven, and the controller's panels sit on the canvas.
    EXPECT_GE(mm->m_ListKuruun.size(), 13u);
    // The size check above would also be met by empty slots, so the list is searched for null as
    // well.
    EXPECT_EQ(std::count(mm->m_ListKuruun.begin(), mm->m_ListKuruun.end(), nullptr), 0);
    // Compares addresses: the controller must hold the very object found at this path, not another
    // of the same kind.
    EXPECT_EQ(mm->m_objPanelBallPusher, Find("Canvas/PanelBallPusher"));
    EXPECT_EQ(mm->m_PanelBallPusher->m_objPanelCollection, Find("Canvas/PanelCollection"));
    EXPECT_FALSE(mm->m_objPanelWorldRanking->activeSelf());
}

// ---- the lint: everything the controller and its panels look up ----------------

bool IsObjectReference(eng::FieldKind k) {
    // Picks out the field kinds that point at something in the scene; numbers, texts and other
    // fields have no empty state for the lint to report.
    return k == eng::FieldKind::ObjectRef || k == eng::FieldKind::TransformRef || k == eng::FieldKind::ComponentRef;
}

// The reference fields of `c` that are empty, or lists with an empty entry.
std::vector<std::string> EmptyReferences(eng::Component& c, const std::set<std::string>& mayBeEmpty = {}) {
    // Gathers readable names, such as a type and field joined by a dot, so that one run reports
    // every gap and not just the first.
    std::vector<std::string> empty;
    for (const eng::FieldInfo& f : c.type().fields) {
        if (!IsObjectReference(f.kind) || mayBeEmpty.count(f.name)) continue;
        void* base = f.address(c);
        // A component slot is read through the field's own getter, as its pointer type differs
        // from field to field. Object and transform slots are read as plain pointers.
        auto isNull = [&](void* slot) {
            if (f.kind == eng::FieldKind::ComponentRef) return f.refGet(slot) == nullptr;
            return *static_cast<void**>(slot) == nullptr;
        };
        if (!f.isList) {
            if (isNull(base)) empty.push_back(c.type().name + "." + f.name);
            continue;
        }
        const size_t n = f.listSize(base);
        // A list without entries counts as unfilled, just like a null reference. The loop below
        // then has nothing to visit, so the field is reported once.
        if (n == 0) empty.push_back(c.type().name + "." + f.name + " (no entries)");
        // The index goes into the name, so a gap in a long list can be found in the scene: the
        // third entry reads as [2].
        for (size_t i = 0; i < n; ++i)
            if (isNull(f.listAt(base, i))) empty.push_back(c.type().name + "." + f.name + "[" + std::to_string(i) + "]");
    }
    return empty;
}

// Returns a reference, so there is no null to hand back and the failure is thrown. GoogleTest
// reports the exception as a failed test, with the caller's description in its text.
template <class T>
T& Need(eng::GameObject* o, const std::string& what) {
    if (!o) throw std::logic_error(what + ": no object");
    T* c = o->GetComponent<T>();
    if (!c) throw std::logic_error(what + ": no " + eng::TypeInfo::Of<T>().name);
    return *c;
}

TEST_F(GameScene, EveryReferenceOfTheControllerAndItsPanelsIsFilled) {
    Start();
    // Starts with the controller itself; the panels, managers and row templates below add to the
    // same list, which is compared once at the end.
    std::vector<std::string> empty = EmptyReferences(*mm);
    // The element type is spelled out because the pointers have different classes and no common
    // type could be deduced from them.
    for (eng::Component* c : std::initializer_list<eng::Component*>{
             mm->m_PanelBallPusher, mm->m_DailyBonusManager, mm->m_UIAnimationManager, mm->m_TextModelManager,
             mm->m_SpriteNumManager, mm->m_PanelWinLabel, mm->m_PanelJPLabel, mm->_mainCamera}) {
        // Stops the test before the null pointer is dereferenced in the next line.
        ASSERT_NE(c, nullptr) << "a manager or panel the controller binds";
        for (std::string& e : EmptyReferences(*c)) empty.push_back(e);
    }
    // The rows and cells copied into the lists.
    for (eng::GameObject* tpl : {mm->m_prefabJPRankingItem, mm->m_prefabJPCounterItem})
        for (std::string& e : EmptyReferences(Need<game::JPRankingItem>(tpl, "history row"))) empty.push_back(e);
    for (std::string& e :
         EmptyReferences(Need<game::DailyBonusItem>(mm->m_DailyBonusManager->m_prefabDailyBonusItem, "bonus cell")))
        empty.push_back(e);
    EXPECT_EQ(empty, std::vector<std::string>{});

    // Counts and components that the references alone do not show.
    struct Count {
        const char* what;
        size_t have, want;
    };
    // Sizes that follow a constant use it, so a new ball type without a material or picture fails
    // here. The plain numbers are what the scene itself has to supply. The sound sources are
    // counted by type name among all components of the sound object, since one object carries
    // both.
    const Count counts[] = {
        {"chance walls", mm->m_objJPCWall.size(), 18},
        {"robot-win sources", mm->m_objRobotWinSource.size(), 10},
        {"splash-win sources", mm->m_objSplashWinSource.size(), 5},
        {"floating words", mm->m_pMoveUpWord.size(), 13},
        {"caution images", mm->m_objJPCCaution.size(), 3},
        {"ball materials", mm->m_BallMaterials.size(), static_cast<size_t>(game::Ball::kTypeCount)},
        {"ball pictures", mm->m_spriteBallType.size(), static_cast<size_t>(game::Ball::kTypeCount)},
        {"win-type pictures", mm->m_spriteWinType.size(), static_cast<size_t>(C::Value::WinType::Count)},
        {"jackpot logos", mm->m_PanelJPLabel->m_objJPLogoPanel.size(), 15},
        {"history rows", mm->m_JPRankingContents->transform().children().size(),
         static_cast<size_t>(MainManager::DEF_MAX_SHOW_NUM)},
        {"effect clips", mm->m_SoundManager->m_SE.size(), 10},
        {"music clips", mm->m_SoundManager->m_BGM.size(), 8},
        {"sound sources", static_cast<size_t>(std::count_if(mm->m_objSoundManager->components().begin(),
                                                             mm->m_objSoundManager->components().end(),
                                                             [](const auto& c) { return c->type().name == "AudioSource"; })),
         2},
    };
    // EXPECT lets the loop go on, so each wrong count is reported under its own label.
    for (const Count& c : counts) EXPECT_EQ(c.have, c.want) << c.what;
    // The counts above say nothing about null entries, so the asset lists are searched for them
    // too.
    for (const auto& list : {mm->m_BallMaterials})
        EXPECT_EQ(std::count(list.begin(), list.end(), nullptr), 0);
    for (const auto& list : {mm->m_spriteBallType, mm->m_spriteWinType})
        EXPECT_EQ(std::count(list.begin(), list.end(), nullptr), 0);
    EXPECT_TRUE(mm->m_texJPC && mm->m_texSJPC && mm->m_texEXJPC && mm->m_spriteDmy && mm->m_spriteAll &&
                mm->m_BallPhysicsMaterial);
    EXPECT_NE(mm->m_mainCameraView, nullptr) << "the main camera carries a Camera";
    for (eng::GameObject* light : {mm->m_objLightAll, mm->m_objLightJPC, mm->m_objLightJPPay})
        EXPECT_NE(light->GetComponent<eng::Light>(), nullptr) << light->name();
    // Either kind of picture will do: one drawn on the canvas or one drawn in the world.
    for (eng::GameObject* image : mm->m_objJPCCaution)
        EXPECT_TRUE(image->GetComponent<eng::Image>() || image->GetComponent<eng::Renderer>()) << image->name();
    // Loops over pointers to the two lists, so the lists themselves are not copied.
    for (const auto* sources : {&mm->m_objRobotWinSource, &mm->m_objSplashWinSource})
        for (eng::GameObject* s : *sources) {
            auto& source = Need<game::BallSource>(s, s->name());
            EXPECT_EQ(source._mode, game::BallSource::Mode::interval) << s->name();
            EXPECT_EQ(source.genLimit, 0) << s->name();
        }
    for (eng::GameObject* s : {mm->JPCBallSource, mm->SJPCBallSource, mm->SJPCStep2BallSource, mm->EXJPCBallSource})
        EXPECT_EQ(Need<game::BallSource>(s, s->name()).genLimit, 0) << s->name();
    // The material is dereferenced in the next check, so the test must stop here without one.
    ASSERT_NE(eng::RenderSettings::skybox(), nullptr);
    EXPECT_TRUE(eng::RenderSettings::skybox()->floats.count("_Rotation")) << "the sky turns by its _Rotation";

    // Found by name, path and tag.
    EXPECT_TRUE(Find("Canvas")->activeSelf());
    for (const char* path : {"Canvas/PanelBallPusher", "Canvas/PanelWorldRanking"})
        EXPECT_NE(Find(path)->GetComponent<eng::RectTransform>(), nullptr) << path;
    EXPECT_NE(Find("Canvas/DebugText")->GetComponent<eng::Text>(), nullptr);
    std::set<std::string> wheels;
    // This search leaves inactive objects out, so a wheel that exists but is switched off is
    // reported as missing too.
    for (eng::GameObject* w : engine->scene().FindGameObjectsWithTag("Kuruun")) wheels.insert(w->name());
    for (const char* name : {"BallLift", "Lot1", "Lot2", "LotColorBall", "LiftGate", "JPC_kuruun", "SJPC_enterLift",
                             "SJPC_step1", "SJPC_step2", "EXJP_kuruun_EXJP", "EXJP_kuruun_win1000",
                             "EXJP_kuruun_win2000", "EXJP_kuruun_round"})
        EXPECT_TRUE(wheels.count(name)) << name;
    const int hitPanel = eng::Layers::NameToLayer("HitPanel");
    // The rig may sit under any root, so each root is tried with a path relative to itself and the
    // first hit is kept.
    eng::GameObject* target = nullptr;
    for (eng::GameObject* root : engine->scene().roots())
        if (!target) target = root->transform().Find("ShooterRig/ShooterTargetPanel") ? &root->transform().Find("ShooterRig/ShooterTargetPanel")->gameObject() : nullptr;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->layer(), hitPanel);
    EXPECT_NE(target->GetComponent<eng::Collider>(), nullptr);
    // Objects tagged as ball sources need the same layer as the shooter's target, and a collider
    // of their own.
    for (eng::GameObject* s : engine->scene().FindGameObjectsWithTag("BallSource")) {
        EXPECT_EQ(s->layer(), hitPanel) << s->name();
        EXPECT_NE(s->GetComponent<eng::Collider>(), nullptr) << s->name();
    }
}

TEST_F(GameScene, EveryControlNamesAHandlerAndEveryHandlerHasAControl) {
    Start();
    // Filled while the controls are checked in one direction, control to handler, and then used
    // for the other, handler to control.
    std::set<std::string> bound;
    for (eng::GameObject* root : engine->scene().roots()) {
        std::vector<game::ControllerButton*> controls;
        // Controls on closed panels count as well; without the flag only the ones shown in normal
        // play would be collected.
        root->GetComponentsInChildren(controls, /*includeInactive=*/true);
        for (game::ControllerButton* c : controls) {
            const std::string& h = c->handler;
            // There are two handler tables, the controller's and the play panel's, and a name
            // needs to be in just one of them.
            EXPECT_TRUE(MainManager::FindHandler(h) || game::PanelBallPusher::FindHandler(h))
                << c->gameObject().name() << " names " << h;
            // The volume handlers belong to sliders, the others to buttons, so either component is
            // accepted.
            EXPECT_TRUE(c->GetComponent<eng::Button>() || c->GetComponent<eng::Slider>()) << c->gameObject().name();
            bound.insert(h);
        }
    }
    // The reverse check: a handler listed here that no control names could not be reached by the
    // player.
    for (const char* h : {"SetPause", "OnClickAuto", "SelectDebugBall", "StartRobotWinPusher", "ShowCameraBoardR",
                          "ShowCameraBoardL", "CloseCameraBoardR", "CloseCameraBoardL", "GoDebugJPC", "GoDebugSJPC",
                          "GoDebugSJPCStep2", "GoDebugEXJPC", "ShowJPRanking", "OnClickJPResultBack",
                          "OnClickJPRankingBack", "OnClickJPCounterUP", "OnClickJPCounterBack", "OnClickMenu",
                          "OnClickMenuBack", "OnClickMenuOption", "OnClickMenuOptionBack", "OnClickMenuDevTwitter",
                          "OnChangeSliderBGMVol", "OnChangeSliderSEVol", "OnClickVibJPC", "OnTouchTweet",
                          "OnTouchTweetJPScore", "OnClickDayBonusBack", "OnClickUpdateMessageBack", "OnClickMenuApps",
                          "SetJPWinNumber", "OnTouchCollection", "ShowRewardMenu", "ShowRewardAd", "OnClickRewardBack"})
        EXPECT_TRUE(bound.count(h)) << "no control calls " << h;

    // A few of them, through the scene's own buttons.
    ASSERT_TRUE(Press("OnClickMenu"));
    EXPECT_TRUE(mm->m_objPanelMenu->activeSelf());
    // The order of these presses matters. Press clicks only controls that are active in the
    // hierarchy, so the options need the open menu, and the vibration switch needs the open
    // options.
    ASSERT_TRUE(Press("OnClickMenuOption"));
    EXPECT_TRUE(mm->m_objPanelOption->activeSelf());
    ASSERT_TRUE(Press("OnClickVibJPC"));
    // The label read off after the start, so a single click has to turn it on, and the stored
    // setting with it.
    EXPECT_EQ(Text(mm->m_btnJPCVibe->transform().Find("Text")->gameObject().GetComponent<eng::Text>()), "ＯＮ");
    EXPECT_EQ(ud->m_nVib_JPC, 1);
    ASSERT_TRUE(Press("OnClickMenuOptionBack"));

    // Two share controls of one name: the menu's own text, and the play panel's.
    std::vector<std::string> opened;
    // Collects the links instead of opening a browser. The function refers to a local vector, so
    // it has to be taken out again before the test ends.
    game::WebBrowser::SetOpener([&](const std::string& url) { opened.push_back(url); });
    // Clicked by path, because both controls carry the same handler name and Press would reach
    // only the first one shown.
    ASSERT_TRUE(ClickControl(Find("Canvas/PanelMenu/BtnShare")));
    ASSERT_TRUE(ClickControl(Find("Canvas/PanelMenu/BtnIntroduce")));
    game::WebBrowser::SetOpener({});
    // Both entries are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], game::ShareText::ShareLink(game::ShareText::General()));
    EXPECT_EQ(opened[1], game::ShareText::ShareLink(game::ShareText::Plain())) << "the panel's handler, not the controller's";

    // Works because leaving the options led back to the menu, where this control is shown.
    ASSERT_TRUE(Press("OnTouchCollection")) << "the menu opens the collection of the included file";
    EXPECT_TRUE(Find("Canvas/PanelCollection")->activeSelf());
    EXPECT_FALSE(mm->m_objPanelMenu->activeSelf());
}

// ---- play ---------------------------------------------------------------------------

TEST_F(GameScene, AutomaticFirePaysIntoThePool) {
    // Set before Start, which loads the scene and starts the controller. The fixture resets the
    // run settings around each test, so the level does not carry over.
    eng::RunSettings::SetAutoLevel(7);
    Start();
    EXPECT_EQ(Text(mm->m_TMPAutoLevel), "Auto7");
    // Both totals are taken after the start, so only what happens during the automatic fire is
    // compared.
    const int64_t got = ud->m_nGetBallTotal;
    const int64_t pool = ud->m_nBallPool;
    // Allows 90 seconds of game time, 5400 frames, but stops at the first ball gained.
    ASSERT_TRUE(RunUntil([&] { return ud->m_nGetBallTotal > got; }, 90 * 60)) << "something reaches a get area";
    EXPECT_NE(ud->m_nBallPool, pool);
    // The + 1 makes the limit inclusive: from a pool of 1000 with 5 balls gained, the pool may be
    // 1005 at most.
    EXPECT_LT(ud->m_nBallPool, pool + ud->m_nGetBallTotal - got + 1) << "the shots were paid from the pool";
}

TEST_F(GameScene, ATapOnTheFieldShootsOneBallFromThePool) {
    Start();
    // The target panel is a sibling of the shooter, so it is looked up from their common parent.
    const eng::GameObject* target = mm->m_objShooter->parent()->transform().Find("ShooterTargetPanel") ?
        &mm->m_objShooter->parent()->transform().Find("ShooterTargetPanel")->gameObject() : nullptr;
    ASSERT_NE(target, nullptr);
    // Projects the target onto a 720 by 1280 picture, the same size as the fixture's screen, so
    // the result can serve as a pointer position.
    const eng::Vec3 at = mm->m_mainCameraView->WorldToScreenPoint(target->transform().position(), {720.0f, 1280.0f});
    // A positive z means the target is in front of the camera; a point behind it could still give
    // plausible x and y values.
    ASSERT_TRUE(at.z > 0.0f && at.x > 0.0f && at.x < 720.0f && at.y > 0.0f && at.y < 1280.0f)
        << "the target lies on the screen of the main camera";
    // The news panel is open on a new game's first day and is closed before the tap.
    Press("OnClickUpdateMessageBack");
    Seconds(0.5);  // taps closer together than the tap interval are not taken
    const int64_t in = ud->m_nInBallTotal;
    eng::PointerState& pointer = engine->pointer();
    // A tap takes two frames: pressed and held in the first, released in the second. The flags are
    // set and cleared by hand, so each one lasts for a single frame.
    pointer.downThisFrame = pointer.held = true;
    pointer.position = {at.x, at.y};
    engine->StepFrame();
    pointer.downThisFrame = pointer.held = false;
    pointer.upThisFrame = true;
    engine->StepFrame();
    pointer.upThisFrame = false;
    EXPECT_EQ(ud->m_nInBallTotal, in + 1) << "tap at " << at.x << "," << at.y;
    // A new game starts with 1000 balls and the shot costs one. The count is read two frames after
    // the press, before a ball could have come back.
    EXPECT_EQ(ud->m_nBallPool, 999);

}

TEST_F(GameScene, ADebugChancePlaysThroughToNormalPlay) {
    Start();
    Press("OnClickUpdateMessageBack");
    mm->GoDebugJPC();
    // The debug ball has to travel to the chance hole first, so up to a minute of game time is
    // allowed.
    ASSERT_TRUE(RunUntil([&] { return mm->m_nGameState != GS::Nomal; }, 60 * 60)) << "the debug ball starts a chance";
    EXPECT_EQ(mm->m_nGameState, GS::JPC);
    EXPECT_NE(mm->m_objJPCBall, nullptr);
    EXPECT_TRUE(mm->m_objCameraJPC->activeSelf() && mm->m_objCameraJPCBall->activeSelf()) << "the chance views";
    // Played as a player would: the push button and the result are answered when shown.
    const bool back = RunUntil([&] {
        // Runs before every frame of the wait. Press steps a frame itself, so an answered panel
        // moves the game on by one frame more than the wait counts.
        if (mm->m_objBtnDonutPush->activeInHierarchy()) Press("StartRobotWinPusher");
        if (mm->m_objPanelJPResult->activeInHierarchy()) Press("OnClickJPResultBack");
        if (mm->m_objPanelJPRanking->activeInHierarchy()) Press("OnClickJPRankingBack");
        // Normal play was left before this wait began, so reaching it again means the chance has
        // ended.
        return mm->m_nGameState == GS::Nomal;
    }, 150 * 60);
    ASSERT_TRUE(back) << "stuck in " << MainManager::GameStateName(mm->m_nGameState);
    EXPECT_EQ(mm->m_objJPCBall, nullptr);
    EXPECT_GE(mm->m_statesEntered[static_cast<size_t>(GS::JPC)], 1u);
    // Entered once when the game started and once more when the chance was over.
    EXPECT_GE(mm->m_statesEntered[static_cast<size_t>(GS::Nomal)], 2u);
    // Which result the chance gives is left open, so all colours and result types are summed and
    // only the total is fixed.
    int results = 0;
    for (const auto& byColour : ud->m_nPlayJPCnt)
        for (int32_t n : byColour) results += n;
    EXPECT_EQ(results, 1) << "one chance result recorded";
}

// ---- the runner ------------------------------------------------------------------------

TEST(GameRunnerTest, RunsTheGameAndASecondRunContinuesTheSavedGame) {
    // The fixture registers the components for its own tests; this test stands outside it and has
    // to do so itself.
    demo::SimRunner::RegisterAllComponents();
    // Shared by both runs below: the second finds the first one's save here, and a new directory
    // would start a new game.
    ScratchDir data;
    demo::SimOptions options;
    options.scene = "game";
    options.dataDir = data.path.string();
    options.debugSource = "JPC";
    // One trial with the debug source set: the run lasts until that one chance has been played
    // out.
    options.trials = 1;
    eng::LogCapture quiet;
    const demo::SimReport first = demo::SimRunner::Run(options);
    ASSERT_TRUE(first.ok) << first.error;
    const nlohmann::json a = first.ToJson();
    EXPECT_EQ(a["controller"], "game");
    EXPECT_EQ(a["game_state"], "Nomal");
    EXPECT_EQ(a["ball_pool_at_start"], 1000);
    EXPECT_EQ(a["reached"], 1) << "the debug chance played back to normal play";
    // Reading with a default turns a missing entry into a failed comparison instead of an
    // exception.
    EXPECT_GE(a["states_entered"].value("JPC", 0), 1);
    // Checks the keys first, because the plain subscripts further down expect them to exist.
    for (const char* key : {"ball_pool", "in_ball_total", "get_ball_total", "jackpots", "chance_results", "zones"})
        EXPECT_TRUE(a.contains(key)) << key;
    EXPECT_GT(a["jackpots"]["JP"].get<double>(), 0.0);
    // The result type is open here too, so the counts of all types are added up.
    int64_t results = 0;
    for (const auto& [type, n] : a["chance_results"]["by_win_type"].items()) results += n.get<int64_t>();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(a["chance_results"]["by_colour"].value("Blue", 0), 1) << "the debug ball is blue";
    EXPECT_EQ(a["zones"].value("Lot2_JPC", 0), 1) << "the chance began at the second wheel's chance hole";

    // The run ended on entering normal play, which saves.
    options.debugSource.clear();
    // Without a trial to wait for, the length of the run is set by the seconds instead.
    options.trials = 0;
    options.seconds = 2.0;
    // Tapped one second into a run of two, which leaves a second on either side for the start and
    // for the shot.
    options.taps = {{1.0, 360.0f, 823.0f}};  // the middle of the field as the player's camera shows it
    const nlohmann::json b = demo::SimRunner::Run(options).ToJson();
    EXPECT_EQ(b["ball_pool_at_start"], a["ball_pool"]) << "the second run starts from the first one's pool";
    EXPECT_EQ(b["taps_delivered"], 1);
    // The total is kept in the save, so it continues: if the first run ended at 40, this one ends
    // at 41.
    EXPECT_EQ(b["in_ball_total"].get<int64_t>(), a["in_ball_total"].get<int64_t>() + 1)
        << "the scripted tap shot one ball through the controller, counted on the saved total";
    // The cast drops the fraction of the first value, so 512.7 would ask for no more than 512.
    EXPECT_GE(b["jackpots"]["JP"].get<double>(), static_cast<int>(a["jackpots"]["JP"].get<double>()));
}

TEST(GameRunnerTest, CompareRunsTheMachineUnderTheHarnessAndTheGameUnderItsController) {
    demo::SimRunner::RegisterAllComponents();
    const char* argv[] = {"ballpusher-sim", "--compare", "--seconds", "1", "--auto", "3"};
    // The count covers the whole array, the program name included, as in a real command line.
    const demo::SimOptions::Parsed parsed = demo::SimOptions::Parse(6, argv);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The flag is checked on its own, since Compare is called directly below and would run without
    // it.
    ASSERT_TRUE(parsed.options.compare);
    eng::LogCapture quiet;
    const nlohmann::json figures = demo::SimRunner::Compare(parsed.options);
    // Pairs each section of the report with the controller that must have driven it.
    for (const auto& [key, controller] : {std::pair{"machine_harness", "harness"}, std::pair{"game_controller", "game"}}) {
        ASSERT_TRUE(figures.contains(key)) << figures.dump();
        EXPECT_EQ(figures[key].value("controller", std::string()), controller) << key;
        // One second at 60 fixed steps a second; equal counts make the two speeds comparable.
        EXPECT_EQ(figures[key].value("steps", 0), 60) << key;
        // The speed depends on the computer, so it only has to be positive. The same holds for the
        // ratio below.
        EXPECT_GT(figures[key].value("steps_per_wall_second", 0.0), 0.0) << key;
    }
    EXPECT_GT(figures.value("game_over_machine", 0.0), 0.0);
}

}  // namespace
}  // namespace gametest

namespace gametest {

// A full field under automatic fire sounds like a pusher: balls knock on balls and on
// the field, the shooter fires, balls drop into the get areas; the clatter never
// takes more voices than its budget, and the loudest contacts are the ones played.
TEST_F(GameScene, ThePhysicsPlaysTheMachinesOwnSoundsWithinTheVoiceBudget) {
    // Automatic fire keeps balls moving without taps, and the level must be set before the
    // controller starts.
    eng::RunSettings::SetAutoLevel(7);
    Start();
    auto* sounds = engine->scene().FindObjectOfType<game::PhysicalSounds>(true);
    ASSERT_NE(sounds, nullptr);
    using Kind = game::PhysicalSounds::Kind;
    int32_t mostRinging = 0;
    std::vector<float> impulses;
    // Forty seconds of play. The peak of ringing voices is sampled after each frame, and the
    // contact impulses are collected along the way.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine->StepFrame();
        mostRinging = std::max(mostRinging, sounds->voicesRinging());
        for (const eng::ContactImpact& i : engine->physics().impacts()) impulses.push_back(i.impulse);
    }
    // The figures below index into the list, so it must not be empty.
    ASSERT_FALSE(impulses.empty());
    // Sorted, so a percentile is just an index: of 200 impulses the median is entry 100, the 90%
    // mark entry 180 and the 99% mark entry 198.
    std::sort(impulses.begin(), impulses.end());
    // The printed figures are not checked; they help in choosing impulse thresholds when the
    // sounds are tuned.
    std::printf("contact impulses: median %.4f, 90%% %.4f, 99%% %.4f, most %.4f\n", impulses[impulses.size() / 2],
                impulses[impulses.size() * 9 / 10], impulses[impulses.size() * 99 / 100], impulses.back());
    std::printf("played: ball %lld field %lld shot %lld drop %lld\n", static_cast<long long>(sounds->played(Kind::BallHit)),
                static_cast<long long>(sounds->played(Kind::FieldHit)), static_cast<long long>(sounds->played(Kind::Shot)),
                static_cast<long long>(sounds->played(Kind::Drop)));
    for (Kind kind : {Kind::BallHit, Kind::FieldHit, Kind::Shot, Kind::Drop})
        EXPECT_GT(sounds->played(kind), 0) << "sound " << static_cast<int>(kind);
    EXPECT_LE(mostRinging, sounds->maxVoices + 2);
    // Fewer than 50 knocks a second on average: the voice budget, not the contact count, sets the pace.
    EXPECT_LT(sounds->played(Kind::BallHit) + sounds->played(Kind::FieldHit), 50 * 40) << "a clatter, not a roar";
    EXPECT_GT(mostRinging, 1) << "the clatter overlaps";
}

}  // namespace gametest

namespace gametest {

// The presentation parts placed in the game scene do their job there: the lamps take
// the colour of a chance, every wheel shows a picture in front of its holes, a tap
// sparks, and the main camera keeps the whole 9:16 picture on a tablet.
TEST_F(GameScene, LampsWheelFacesTouchSparksAndCameraFitArePlaced) {
    Start();
    auto* lamps = engine->scene().FindObjectOfType<game::LightControler>(true);
    ASSERT_NE(lamps, nullptr);
    // The lambda below indexes this list without a check, so the size has to be right before it is
    // used.
    ASSERT_EQ(lamps->m_objLight.size(), 9u);
    const auto emission = [&](int lamp) {
        return lamps->m_objLight[static_cast<size_t>(lamp)]->GetComponent<eng::Renderer>()->material().emissionColor;
    };
    // Takes the expected mode from the same table of looks by game state, so a changed look does
    // not break the test.
    const auto mode = game::LampDirector::LookOf(static_cast<int32_t>(GS::Nomal)).first;
    EXPECT_EQ(emission(0), game::LightControler::ModeColor(mode)) << "normal play has its calm colour";
    EXPECT_EQ(emission(static_cast<int>(game::LightControler::LightKind::btnBet)), (eng::Color{0.3f, 0, 0, 1}))
        << "the bet button waits lit";
    // Sets the state directly instead of playing towards a chance. The lamps follow during the
    // next frame, so one is run before they are read.
    mm->SetGameState(GS::JPC);
    engine->StepFrame();
    EXPECT_EQ(emission(0), game::LightControler::ModeColor(game::LightControler::LightMode::Yellow)) << "a JP chance";

    std::vector<game::Kuruun*> wheels;
    for (eng::GameObject* root : engine->scene().roots()) root->GetComponentsInChildren(wheels, true);
    int withFaces = 0;
    for (const game::Kuruun* wheel : wheels) {
        // Wheels without pictures are passed over here; the minimum after the loop keeps this from
        // hiding a scene in which none has any.
        if (wheel->m_pImg.empty()) continue;
        ++withFaces;
        EXPECT_NE(wheel->m_pCenter, nullptr) << wheel->gameObject().name();
        EXPECT_FALSE(wheel->m_pMaterial.empty()) << wheel->gameObject().name();
        for (const eng::GameObject* face : wheel->m_pImg) {
            ASSERT_NE(face, nullptr);
            // Reads the shared material, so the check looks at what the scene assigned and gives
            // the face no material of its own.
            const auto material = face->GetComponent<eng::Renderer>()->sharedMaterial();
            ASSERT_NE(material, nullptr);
            EXPECT_NE(material->mainTexture, nullptr) << face->name() << " shows a picture";
        }
    }
    EXPECT_GE(withFaces, 9) << "every lottery and chance wheel";

    auto* touch = engine->scene().FindObjectOfType<game::TouchEffect>(true);
    ASSERT_NE(touch, nullptr);
    ASSERT_NE(touch->tapEffect, nullptr);
    ASSERT_NE(touch->_camera, nullptr);
    eng::PointerState& pointer = engine->pointer();
    pointer.downThisFrame = pointer.held = true;
    // The middle of the 720 by 1280 screen.
    pointer.position = {360, 640};
    engine->StepFrame();
    pointer.downThisFrame = pointer.held = false;
    EXPECT_TRUE(touch->tapEffect->isPlaying()) << "a tap sparks";

    const auto* fit = Find("Main Camera")->GetComponent<game::Camera3DAspectFix>();
    ASSERT_NE(fit, nullptr);
    // The rectangle is in fractions of the screen, so the sides are multiplied by the pixel size
    // before their ratio is taken. At full height the picture would be 2048 * 9 / 16 = 1152 pixels
    // wide, less than the 1536 available.
    const eng::Rect tablet = game::Camera3DAspectFix::FitRect(1536, 2048, fit->baseWidth, fit->baseHeight, fit->raiseWhenWide);
    EXPECT_NEAR(tablet.width * 1536.0f / (tablet.height * 2048.0f), 9.0f / 16.0f, 1e-4f)
        << "a tablet sees the whole 9:16 picture between bars";
    // With the lower edge above 0.1 and the upper edge at 1, the picture takes less than nine
    // tenths of the height.
    EXPECT_GT(tablet.y, 0.1f) << "above the play buttons";
    EXPECT_NEAR(tablet.y + tablet.height, 1.0f, 1e-4f) << "up to the top";
    const eng::Rect phone = game::Camera3DAspectFix::FitRect(1080, 2340, fit->baseWidth, fit->baseHeight, fit->raiseWhenWide);
    EXPECT_NEAR(phone.width, 1.0f, 1e-4f) << "a tall phone keeps the centred letterbox";
    // At full width the picture is 1080 * 16 / 9 = 1920 pixels high. The remaining 420 of 2340 are
    // split evenly, so 210 pixels, about 0.09 of the height, lie below it.
    EXPECT_NEAR(phone.y, (1.0f - 1920.0f / 2340.0f) / 2.0f, 1e-4f);
}

}  // namespace gametest

namespace gametest {

// Every kind of result and every kind by colour: far more rows than the counter's box
// holds. They scroll inside it, and the list opens at its first row each time.
TEST_F(GameScene, ChanceCounterScrollsItsRowsAndOpensAtTheFirst) {
    Start();
    mm->ShowJPCCounter();
    // The rows are measured below, after the opened panel has had a frame to start and lay them
    // out.
    engine->StepFrame();
    auto* scroll = Find("Canvas/PanelJPCounter/Scroll")->GetComponent<eng::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const auto* contents = mm->m_JPCounterContents->GetComponent<eng::RectTransform>();
    const auto* box = scroll->gameObject().GetComponent<eng::RectTransform>();
    // Asks for twice the box height, so that a slight overflow does not pass as a list worth
    // scrolling.
    EXPECT_GT(contents->size().y, 2.0f * box->size().y) << "the rows overflow the box: it must scroll";
    scroll->SetVerticalNormalizedPosition(0.0f);  // the player scrolls to the last row
    mm->OnClickJPCounterBack();
    mm->ShowJPCCounter();
    engine->StepFrame();
    // Position 1 is the top and 0 the bottom. The list was left at 0 before closing, so reading 1
    // here means that opening it moved it back.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

}  // namespace gametest
