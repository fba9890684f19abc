/*
 * Holds the state shared by a running game and drives it step by step. Start finds the managers
 * and panels, loads the saved data, lays out the screen and makes the ball objects; after that
 * FixedUpdate runs input, balls, wheels, cameras and supply, and then the state machine. Most
 * other methods only build a short-lived helper around this object, such as StageSequences or
 * JackpotRecords, which does its work on the fields kept here. Ball events come in through
 * NoticeBallEvent, and handlers can be looked up by name through FindHandler.
 */
#include "core/MainManager.h"

#include "ranking/PanelWorldRanking.h"
#include "ranking/PanelWorldRankingMenu.h"
#include "ranking/QuickRanking.h"
#include "services/DailyAdReward.h"

#include <algorithm>

#include "core/BallEventRules.h"
#include "core/BallSupply.h"
#include "core/Constants.h"
#include "core/GameStateMachine.h"
#include "core/JackpotRecords.h"
#include "core/MenuHandlers.h"
#include "core/Saturating.h"
#include "core/ScreenLayout.h"
#include "core/StageSequences.h"
#include "data/DailyBonusManager.h"
#include "data/TextFileManager.h"
#include "data/UserDataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RectTransform.h"
#include "engine/components/RenderSettings.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Slider.h"
#include "engine/components/Text.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/RunSettings.h"
#include "menus/CustomItem.h"
#include "menus/PanelBallPusher.h"
#include "overlays/Number.h"
#include "overlays/PanelJPLabel.h"
#include "overlays/PanelWinLabel.h"
#include "overlays/UIAnimationManager.h"
#include "overlays/TextModelManager.h"
#include "overlays/SpriteNumManager.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "playfield/MoveLerpMng.h"
#include "playfield/Shooter.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"
#include "services/DeviceInfo.h"

namespace game {

// Set at the end of Start and cleared by the destructor, so it is null before start-up has
// finished and after the controller is gone.
MainManager* MainManager::inst = nullptr;
int32_t MainManager::g_nIntCounter = 0;
// These screen figures stay 0 until ApplyScreenLayout has run. Being static they outlive a
// controller, and the next one overwrites them.
float MainManager::g_ScreenDPI = 0.0f;
int32_t MainManager::g_ScreenWidth = 0;
int32_t MainManager::g_ScreenHeight = 0;
float MainManager::g_ScreenWidthRate = 0.0f;
float MainManager::g_ScreenAspect = 0.0f;
// The layout never changes this width. The height below is only a starting value, which
// ApplyScreenLayout replaces with one computed for the screen.
int32_t MainManager::DEF_CANVAS_WIDTH = 720;
int32_t MainManager::DEF_CANVAS_HEIGHT = 1184;
int32_t MainManager::g_AdmobHeight = 50;
int32_t MainManager::g_PanelMainCommonHeight = 0;
int32_t MainManager::g_PanelMainCommonPosY = 0;
int32_t MainManager::g_PanelSubCommonPosY = 0;

namespace {

// Looked up by the number of the state, so the order here has to be that of GAME_STATE. A name too
// many does not compile, but a missing one leaves an empty text at the end, and a swapped pair
// goes unnoticed.
constexpr std::array<std::string_view, MainManager::kGameStateCount> kGameStateNames = {
    "Init",          "UpdateMessage",     "SelectSetup",        "SetupWin",         "Nomal",
    "JPC",           "JPC_KEEP_ANIM",     "JPC_KEEP_MULTIPLY",  "JPC_KEEP_GO_NOMAL", "JPC_WIN_ANIM",
    "JPC_WIN_MULTIPLY", "JPC_WIN_GO_NOMAL", "JPC_JP_ANIM",      "JPC_JP_MULTIPLY",  "JPC_JP_GO_NOMAL",
    "GO_NOMAL",      "GO_DONUT",          "DONUT_DOWN",         "DONUT_GEN",        "DONUT_READY",
    "DONUT_PUSH",    "DONUT_PAY",         "DONUT_UP",           "GO_SPLASH",        "SPLASH_DOWN",
    "SPLASH_READY",  "SPLASH_PAY",        "SPLASH_UP",          "JP_WIN_RESULT",    "JP_WIN_TAPWAIT",
    "SJPC",          "SJPC_UP",           "SJPC_WIN",           "SJPC_WIN_ANIM",    "SJPC_WIN_GO_NOMAL",
    "SJPC_SJP_ANIM", "SJPC_SJP_GO_NOMAL", "EXJPC",              "EXJPC_WIN",        "EXJPC_WIN_ANIM",
    "EXJPC_WIN_GO_NOMAL", "EXJPC_EXJP_ANIM", "EXJPC_EXJP_GO_NOMAL",
};

constexpr std::array<std::string_view, 4> kPlayerStateNames = {"Init", "Game", "Menu", "End"};

// A value below 0 or past the end gives "?" instead of reading outside the table, so a log line
// can name a state whatever number it holds. The sign is tested before the cast, which would turn
// -1 into a huge index.
template <size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int32_t value) {
    if (value < 0 || static_cast<size_t>(value) >= N) return "?";
    return names[static_cast<size_t>(value)];
}

}  // namespace

std::string_view MainManager::GameStateName(GAME_STATE state) {
    return NameOf(kGameStateNames, static_cast<int32_t>(state));
}

std::string_view MainManager::PlayerStateName(PLAYER_STATE state) {
    return NameOf(kPlayerStateNames, static_cast<int32_t>(state));
}

MainManager::~MainManager() {
    // Another scene may follow; nothing may keep calling a controller that is gone.
    if (inst == this) inst = nullptr;
    // Each of these is cleared only if it still points here. If another controller has already
    // taken one over, its binding stays.
    if (Ball::mm == this) Ball::mm = nullptr;
    if (Kuruun::mm == this) Kuruun::mm = nullptr;
    if (BallSource::mm == this) BallSource::mm = nullptr;
    if (Number::mm == this) Number::mm = nullptr;
}

// Ties a text name to each member. The compiler checks the member pointer but not the text, so
// after a renaming the two have to be brought into step by hand. Fields that Start looks up
// itself, such as m_objPanelBallPusher or m_SoundManager, are not listed.
void MainManager::Describe(eng::Fields<MainManager>& f) {
    f("m_objSoundManager", &MainManager::m_objSoundManager)
     ("m_objUserDataManager", &MainManager::m_objUserDataManager)
     ("m_objTextModelManager", &MainManager::m_objTextModelManager)
     ("m_objUIAnimationManager", &MainManager::m_objUIAnimationManager)
     ("m_objSpriteNumManager", &MainManager::m_objSpriteNumManager)
     ("m_objQuickRanking", &MainManager::m_objQuickRanking)
     ("m_objDailyBonusManager", &MainManager::m_objDailyBonusManager)
     ("m_PanelWinLabel", &MainManager::m_PanelWinLabel)
     ("m_PanelJPLabel", &MainManager::m_PanelJPLabel)
     ("m_objPanelMenu", &MainManager::m_objPanelMenu)
     ("m_objPanelRewardMenu", &MainManager::m_objPanelRewardMenu)
     ("m_objPanelOption", &MainManager::m_objPanelOption)
     ("m_objPanelJPResult", &MainManager::m_objPanelJPResult)
     ("m_objPanelJPRanking", &MainManager::m_objPanelJPRanking)
     ("m_objPanelJPCounter", &MainManager::m_objPanelJPCounter)
     ("m_objPanelUpdateMessage", &MainManager::m_objPanelUpdateMessage)
     ("m_TMPUpdateMessage", &MainManager::m_TMPUpdateMessage)
     ("m_TMPWinEXJP", &MainManager::m_TMPWinEXJP)
     ("m_TMPWinSJP", &MainManager::m_TMPWinSJP)
     ("m_TMPWinJP", &MainManager::m_TMPWinJP)
     ("m_TMPWinRem", &MainManager::m_TMPWinRem)
     ("m_TMPWinJPGet", &MainManager::m_TMPWinJPGet)
     ("m_TMPAutoLevel", &MainManager::m_TMPAutoLevel)
     ("m_textJPResultWin", &MainManager::m_textJPResultWin)
     ("m_textJPResultGet", &MainManager::m_textJPResultGet)
     ("textSelectedBall", &MainManager::textSelectedBall)
     ("m_objBtnCameraBoardR", &MainManager::m_objBtnCameraBoardR)
     ("m_objBtnCameraBoardL", &MainManager::m_objBtnCameraBoardL)
     ("m_objBtnDonutPush", &MainManager::m_objBtnDonutPush)
     ("m_imgBtnPause", &MainManager::m_imgBtnPause)
     ("m_imgBtnResume", &MainManager::m_imgBtnResume)
     ("m_objBtnDayBonusBack", &MainManager::m_objBtnDayBonusBack)
     ("m_objBtnRewardCheckMark", &MainManager::m_objBtnRewardCheckMark)
     ("m_btnJPCVibe", &MainManager::m_btnJPCVibe)
     ("m_objBtnShowHiScore", &MainManager::m_objBtnShowHiScore)
     ("m_objBtnTweet", &MainManager::m_objBtnTweet)
     ("m_sliderBGMVol", &MainManager::m_sliderBGMVol)
     ("m_sliderSEVol", &MainManager::m_sliderSEVol)
     ("m_pBallPrefab", &MainManager::m_pBallPrefab)
     ("m_BallMaterials", &MainManager::m_BallMaterials)
     ("m_BallPhysicsMaterial", &MainManager::m_BallPhysicsMaterial)
     ("m_pMoveUpWord", &MainManager::m_pMoveUpWord)
     ("m_objShooter", &MainManager::m_objShooter)
     ("m_objLotBlock", &MainManager::m_objLotBlock)
     ("m_objSkeltonWall1", &MainManager::m_objSkeltonWall1)
     ("m_objJPCWall", &MainManager::m_objJPCWall)
     ("m_objDonutsPayFinishCheckGate", &MainManager::m_objDonutsPayFinishCheckGate)
     ("m_objSplashPayFinishCheckGate", &MainManager::m_objSplashPayFinishCheckGate)
     ("lot1RailMove", &MainManager::lot1RailMove)
     ("lot1RailRotate", &MainManager::lot1RailRotate)
     ("m_objRobotWin", &MainManager::m_objRobotWin)
     ("m_objRobotWinPusher", &MainManager::m_objRobotWinPusher)
     ("m_objRobotWinSource", &MainManager::m_objRobotWinSource)
     ("m_objSplashWin", &MainManager::m_objSplashWin)
     ("m_objSplashWinSource", &MainManager::m_objSplashWinSource)
     ("JPCBallSource", &MainManager::JPCBallSource)
     ("SJPCBallSource", &MainManager::SJPCBallSource)
     ("SJPCStep2BallSource", &MainManager::SJPCStep2BallSource)
     ("EXJPCBallSource", &MainManager::EXJPCBallSource)
     ("m_objMainCamera", &MainManager::m_objMainCamera)
     ("m_objJPCBallCamera", &MainManager::m_objJPCBallCamera)
     ("m_objCameraBoardR", &MainManager::m_objCameraBoardR)
     ("m_objCameraBoardL", &MainManager::m_objCameraBoardL)
     ("m_objCameraLCB", &MainManager::m_objCameraLCB)
     ("m_objCameraLot2", &MainManager::m_objCameraLot2)
     ("m_objCameraJPC", &MainManager::m_objCameraJPC)
     ("m_objCameraSJPC1", &MainManager::m_objCameraSJPC1)
     ("m_objCameraSJPC2", &MainManager::m_objCameraSJPC2)
     ("m_objCameraEXJPC", &MainManager::m_objCameraEXJPC)
     ("m_objCameraJPCBall", &MainManager::m_objCameraJPCBall)
     ("m_objLightAll", &MainManager::m_objLightAll)
     ("m_objLightJPC", &MainManager::m_objLightJPC)
     ("m_objLightJPPay", &MainManager::m_objLightJPPay)
     ("NextEffect", &MainManager::NextEffect)
     ("m_objJPCCaution", &MainManager::m_objJPCCaution)
     ("m_texJPC", &MainManager::m_texJPC)
     ("m_texSJPC", &MainManager::m_texSJPC)
     ("m_texEXJPC", &MainManager::m_texEXJPC)
     ("m_spriteDmy", &MainManager::m_spriteDmy)
     ("m_spriteWinType", &MainManager::m_spriteWinType)
     ("m_spriteBallType", &MainManager::m_spriteBallType)
     ("m_spriteAll", &MainManager::m_spriteAll)
     ("m_prefabJPRankingItem", &MainManager::m_prefabJPRankingItem)
     ("m_JPRankingScroll", &MainManager::m_JPRankingScroll)
     ("m_JPRankingContents", &MainManager::m_JPRankingContents)
     ("m_objJPRankingEmpty", &MainManager::m_objJPRankingEmpty)
     ("m_prefabJPCounterItem", &MainManager::m_prefabJPCounterItem)
     ("m_JPCounterContents", &MainManager::m_JPCounterContents)
     ("m_spriteJPResultWinType", &MainManager::m_spriteJPResultWinType)
     ("m_spriteJPResultBallType", &MainManager::m_spriteJPResultBallType);
}

namespace {

// Gives null both for a missing object and for a missing component, so Start can look everything
// up without a test before each call. Users of the result test it instead.
template <class T>
T* ComponentOn(eng::GameObject* obj) {
    return obj ? obj->GetComponent<T>() : nullptr;
}

void Show(eng::GameObject* obj, bool active) { StageSequences::Show(obj, active); }

// A main panel or a sub-panel: the common size, at the common height.
void PlacePanel(eng::GameObject* panel, int32_t posY) {
    // The size comes from the static layout figures, so ApplyScreenLayout has to write those
    // before it places a panel. An object without a RectTransform is left as it is.
    auto* rect = ComponentOn<eng::RectTransform>(panel);
    if (!rect) return;
    rect->sizeDelta = {static_cast<float>(MainManager::DEF_CANVAS_WIDTH),
                       static_cast<float>(MainManager::g_PanelMainCommonHeight)};
    rect->SetAnchoredPosition3D({0.0f, static_cast<float>(posY), 0.0f});
}

constexpr std::string_view kKuruunTag = "Kuruun";

}  // namespace

// ---- start-up -----------------------------------------------------------------

void MainManager::Start() {
    // The order of the steps below matters: managers are looked up, then given their reference to
    // this controller, then loaded, and only after that do the notices, sliders and ball counts
    // read the saved values.
    eng::Scene& scene = gameObject().scene();

    // Stays in place when the device gives no id, so the field is filled in either case.
    m_nMobileID = kPlaceholderMobileID;
    if (std::optional<std::string> id = DeviceInfo::DeviceId()) m_nMobileID = *id;

    Kuruun::init();
    CustomItem::init();
    if (m_PanelWinLabel) m_PanelWinLabel->initTex();

    // InitBalls only appends, so the lists have to be empty before it runs.
    m_ListBallObj.clear();
    m_ListBall.clear();
    m_nIsLoaded = false;
    // In this state FixedUpdate keeps the state machine waiting until InitBallsCheck finds the
    // ball objects complete.
    m_nPlayerState = PLAYER_STATE::Init;
    m_nGameState = GAME_STATE::Init;

    // Any of these may come out null if the scene lacks the object or the component, so every use
    // further down tests first.
    m_SoundManager = ComponentOn<SoundManager>(m_objSoundManager);
    m_UserDataManager = ComponentOn<UserDataManager>(m_objUserDataManager);
    m_TextModelManager = ComponentOn<TextModelManager>(m_objTextModelManager);
    m_UIAnimationManager = ComponentOn<UIAnimationManager>(m_objUIAnimationManager);
    m_SpriteNumManager = ComponentOn<SpriteNumManager>(m_objSpriteNumManager);
    // A second ranking client removes its own object, so the surviving instance wins.
    m_QuickRanking = QuickRanking::Instance ? QuickRanking::Instance : ComponentOn<QuickRanking>(m_objQuickRanking);
    m_objPanelBallPusher = scene.Find("Canvas/PanelBallPusher");
    Show(m_objPanelBallPusher, true);
    m_PanelBallPusher = ComponentOn<PanelBallPusher>(m_objPanelBallPusher);
    m_objPanelWorldRanking = scene.Find("Canvas/PanelWorldRanking");
    Show(m_objPanelWorldRanking, false);
    m_PanelWorldRanking = ComponentOn<PanelWorldRanking>(m_objPanelWorldRanking);
    m_objPanelQuit = scene.Find("Canvas/PanelQuit");
    Show(m_objPanelQuit, false);
    m_objSaveNotice = scene.Find("Canvas/SaveNotice");
    // Said once at start-up by whoever found the data folder unwritable; shown all game.
    Show(m_objSaveNotice, !eng::Application::savesWritable());
    m_DailyBonusManager = ComponentOn<DailyBonusManager>(m_objDailyBonusManager);
    if (m_DailyBonusManager) m_DailyBonusManager->InitDailyBonusBoard();

    // Bound before the Init and Load calls below, so that whatever those reach back for is already
    // there.
    if (m_UserDataManager) m_UserDataManager->mm = this;
    if (m_UIAnimationManager) m_UIAnimationManager->mm = this;
    if (m_DailyBonusManager) m_DailyBonusManager->mm = this;
    if (m_PanelWorldRanking) m_PanelWorldRanking->mm = this;
    if (m_PanelBallPusher) {
        // Only an empty reference is filled here and for the shooter; one that was set earlier is
        // kept.
        if (!m_PanelBallPusher->mm) m_PanelBallPusher->mm = this;
        if (!m_PanelBallPusher->ud) m_PanelBallPusher->ud = m_UserDataManager;
    }
    if (Shooter* shooter = ComponentOn<Shooter>(m_objShooter); shooter && !shooter->mm) shooter->mm = this;
    // One static pointer serves all objects of a class, so the balls made later by InitBalls need
    // no binding of their own. The destructor takes these back.
    Ball::mm = this;
    Kuruun::mm = this;
    Number::mm = this;
    BallSource::mm = this;
    CustomItem::init();

    if (m_PanelWorldRanking) {
        m_PanelWorldRanking->Init();  // hands the controller on to its menu
        if (m_PanelWorldRanking->m_PanelWorldRankingMenu) m_PanelWorldRanking->m_PanelWorldRankingMenu->Init();
    }

    // Has to come before everything that reads saved values: the version check, the volume
    // sliders, the vibration label and the ball counts. The notice about files moved aside also
    // depends on the loads having run.
    if (m_UserDataManager) m_UserDataManager->Load();
    if (m_DailyBonusManager) m_DailyBonusManager->LoadDailyBonusInfo();

    _mainCamera = ComponentOn<MainCamera>(m_objMainCamera);
    m_mainCameraView = ComponentOn<eng::Camera>(m_objMainCamera);

    // Runs after the panels have been looked up, because it also sizes and places them.
    ApplyScreenLayout();

    if (NextEffect) NextEffect->gameObject().SetActive(false);
    // Kept so that UpdateSkybox can turn the same material in each step.
    m_matSkyBox = eng::RenderSettings::skybox();
    m_tsJPCBallCamera = m_objJPCBallCamera ? &m_objJPCBallCamera->transform() : nullptr;

    InactiveCameraBoard();
    Show(m_objCameraBoardR, false);
    Show(m_objCameraBoardL, false);
    Show(m_objBtnCameraBoardR, true);
    Show(m_objBtnCameraBoardL, true);
    for (eng::GameObject* panel : {m_objBtnDonutPush, m_objPanelJPRanking, m_objPanelJPCounter, m_objPanelJPResult,
                                   m_objPanelMenu, m_objPanelRewardMenu})
        Show(panel, false);
    if (m_DailyBonusManager) Show(m_DailyBonusManager->m_objPanelDailyBonus, false);

    // Without user data there is no news, and m_nStrNews is then never read.
    const bool news = m_UserDataManager && m_UserDataManager->CheckVersion();
    // Save files moved aside by the loads above are told of once, before the news.
    const std::string kept = UserDataManager::KeptAsideNotice(TextFileManager::TakeKeptAside());
    // The text is replaced only when there is something to tell. Both parts can be present; with a
    // notice about kept files but no news, the second part is empty.
    if ((news || !kept.empty()) && m_TMPUpdateMessage)
        m_TMPUpdateMessage->text = kept + (news ? m_UserDataManager->m_nStrNews : std::string());
    Show(m_objPanelUpdateMessage, news || !kept.empty());

    for (eng::GameObject* wall : m_objJPCWall) Show(wall, false);
    if (auto* robot = ComponentOn<MoveLerpMng>(m_objRobotWin)) robot->SetChildState(false);

    UpdateJPWinLabel();
    InactiveCameraBoard();

    if (m_UserDataManager) {
        MenuHandlers(*this).ShowVibrationLabel(m_UserDataManager->m_nVib_JPC);
        if (m_sliderSEVol) {
            // Set without notifying, so that restoring a saved value does not count as the player
            // moving the slider. The sound manager therefore has to be told separately, and it
            // gets the value the slider actually holds.
            m_sliderSEVol->SetValueWithoutNotify(m_UserDataManager->m_nMasVolSE);
            if (m_SoundManager) m_SoundManager->SetSEVol(m_sliderSEVol->value());
        }
        if (m_sliderBGMVol) {
            m_sliderBGMVol->SetValueWithoutNotify(m_UserDataManager->m_nMasVolBGM);
            if (m_SoundManager) m_SoundManager->SetBGMVol(m_sliderBGMVol->value());
        }
    }

    m_labelWinRem.Clear(m_TMPWinRem);
    if (m_PanelBallPusher) m_PanelBallPusher->UpdateTextBallPool();

    // Comes after the static bindings above. It makes the whole stock of ball objects at once, all
    // switched off.
    InitBalls();
    InitJPCWall();

    m_JPRankingContentsTF = m_JPRankingContents ? &m_JPRankingContents->transform() : nullptr;
    m_JPCounterContentsTF = m_JPCounterContents ? &m_JPCounterContents->transform() : nullptr;
    InitJPRankingBoard();

    // The saved counts become balls waiting to be supplied. SavePlayData had added those on the
    // field, so 3 waiting and 5 in play at the save come back as 8 waiting with the field empty.
    if (const UserDataManager* saved = m_UserDataManager) {
        g_nLeftBallCntBlue = saved->m_nBallBlue;
        g_nLeftBallCntRed = saved->m_nBallRed;
        g_nLeftBallCntPurple = saved->m_nBallPurple;
        g_nLeftBallCntBlack = saved->m_nBallBlack;
        g_nLeftBallCntGold = saved->m_nBallGold;
        Show(m_objBtnRewardCheckMark, saved->m_nGift == 0);
    }

    // What the headless runner asks of this run.
    m_dropRandom.seed(static_cast<std::minstd_rand::result_type>(eng::RunSettings::seed() % 2147483646u + 1u));
    // A run that asks for no level leaves the automatic supply as it is.
    if (const std::optional<int> level = eng::RunSettings::autoLevel()) BallSupply(*this).SetAutoLevel(*level);

    // Set last, so that code reaching the controller through this pointer never meets one that is
    // only half bound.
    inst = this;
}

void MainManager::ApplyScreenLayout() {
    const ScreenLayout layout =
        ScreenLayout::Compute(eng::Screen::width(), eng::Screen::height(), eng::Screen::dpi(), eng::Screen::safeArea());
    // All figures are copied before the first PlacePanel call, which reads them from the statics
    // and not from the local layout.
    g_ScreenDPI = layout.dpi;
    g_ScreenWidth = layout.width;
    g_ScreenHeight = layout.height;
    g_ScreenWidthRate = layout.widthRate;
    g_ScreenAspect = layout.aspect;
    DEF_CANVAS_HEIGHT = layout.canvasHeight;
    g_AdmobHeight = layout.admobHeight;
    g_PanelMainCommonHeight = layout.panelMainHeight;
    g_PanelMainCommonPosY = layout.panelMainPosY;
    g_PanelSubCommonPosY = layout.panelSubPosY;

    // The same text goes to the log and to the debug label, so both show the figures that were
    // really applied.
    const std::string diagnostic = layout.Describe();
    eng::Log::Info(diagnostic);
    eng::GameObject* screenText = gameObject().scene().Find("Canvas/DebugText");
    if (auto* debugText = ComponentOn<eng::Text>(screenText)) debugText->text = diagnostic;
    // The read-outs stay written (the log and tests read them) but a player never sees them.
    if (!eng::RunSettings::debugScreen()) {
        Show(screenText, false);
        if (m_PanelBallPusher && m_PanelBallPusher->m_TextDebug) Show(&m_PanelBallPusher->m_TextDebug->gameObject(), false);
    }

    // Main panels and sub-panels share one size and differ only in height. The main ones use the
    // first position and the panels inside them the second.
    PlacePanel(m_objPanelBallPusher, g_PanelMainCommonPosY);
    PlacePanel(m_objPanelWorldRanking, g_PanelMainCommonPosY);
    if (m_PanelBallPusher) PlacePanel(m_PanelBallPusher->m_objPanelPlaying, g_PanelSubCommonPosY);
    if (m_PanelWorldRanking) {
        for (eng::GameObject* sub : {m_PanelWorldRanking->m_objPanelWorldRankingEnter, m_PanelWorldRanking->m_objPanelWorldRankingWait,
                                     m_PanelWorldRanking->m_objPanelWorldRankingMenu})
            PlacePanel(sub, g_PanelSubCommonPosY);
        // The menu is optional within the ranking panel; without it only its own three sub-panels
        // are placed.
        if (PanelWorldRankingMenu* menu = m_PanelWorldRanking->m_PanelWorldRankingMenu)
            for (eng::GameObject* sub : {menu->m_objPanelMode, menu->m_objPanelStandard, menu->m_objPanelMultiple})
                PlacePanel(sub, g_PanelSubCommonPosY);
    }
}

// ---- fixed-step loop ---------------------------------------------------------

void MainManager::FixedUpdate() {
    // A pause stops everything below, including touch handling, the tap time and the supply of
    // balls, so the game goes on exactly where it stood.
    if (m_nPause) return;
    // Runs from 0 to 100000 and then starts again at 0, which keeps it far from overflowing. Code
    // that compares two readings has to allow for the jump back.
    if (++g_nIntCounter > 100000) g_nIntCounter = 0;
    // Advanced before CheckTouch, so that the touch handling sees a time that includes this step.
    g_TapTime += eng::Time::fixedDeltaTime();
    CheckTouch();
    UpdateBalls();
    UpdateKuruuns();
    if (m_UIAnimationManager) m_UIAnimationManager->MyUpdate();
    UpdateSkybox();
    UpdateCameras();
    AddColorBalls();
    // The state machine comes last, after balls, wheels, animations and supply have had their turn
    // in this step. The step that finds the balls complete only changes the player state, so
    // UpdateGame first runs one step later. In the Menu and End states neither branch does
    // anything.
    if (m_nPlayerState == PLAYER_STATE::Game) {
        UpdateGame();
    } else if (m_nPlayerState == PLAYER_STATE::Init && InitBallsCheck()) {
        m_nPlayerState = PLAYER_STATE::Game;
    }
}

// Fills two lists side by side; a wheel object without the component leaves a null in the second,
// so that the indices still match. It appends without clearing, so a second call would list each
// wheel twice and update it twice per step.
void MainManager::UpdateGameInit() {
    for (eng::GameObject* wheel : gameObject().scene().FindGameObjectsWithTag(kKuruunTag)) {
        m_ListKuruunObj.push_back(wheel);
        m_ListKuruun.push_back(wheel->GetComponent<Kuruun>());
    }
    eng::Log::Info("UpdateGameInit m_ListKuruunObj:" + std::to_string(m_ListKuruunObj.size()) +
                   " m_ListKuruun:" + std::to_string(m_ListKuruun.size()));
}

void MainManager::UpdateBalls() {
    // The list holds the whole stock, and most steps meet some that are switched off. Those are
    // free for reuse and get no update.
    for (Ball* ball : m_ListBall)
        if (ball && ball->gameObject().activeSelf()) ball->MyUpdate();
}

void MainManager::UpdateKuruuns() {
    for (size_t i = 0; i < m_ListKuruun.size(); ++i) {
        if (Kuruun* kuruun = m_ListKuruun[i]) {
            kuruun->MyUpdate();
        } else if (!missingWheelLogged_) {
            // Logged once: the list never changes, and a line per step would flood the log.
            eng::Log::Info("UpdateKuruuns m_ListKuruun[" + std::to_string(i) + "]:null");
            missingWheelLogged_ = true;
        }
    }
}

void MainManager::UpdateSkybox() {
    if (!m_matSkyBox) return;
    // Static, so that the property name is not built again in each step.
    static const std::string kRotation = "_Rotation";
    // The speed is meant per frame at the nominal rate. Step time multiplied by FPS is 1 at
    // exactly that rate and scales the turn otherwise: with an FPS of 60, a step of 0.02 s would
    // give 1.2 times the speed.
    const float step = eng::Time::fixedDeltaTime() * static_cast<float>(Constants::Value::FPS) *
                       Constants::Value::SkyBoxRotateSpd;
    // Wrapping keeps the angle small, so that adding a small step does not lose precision in a
    // long game: 359.9 plus 0.2 becomes 0.1.
    m_matSkyBox->SetFloat(kRotation, eng::WrapDegrees360(m_matSkyBox->GetFloat(kRotation) + step));
    eng::RenderSettings::SetSkybox(m_matSkyBox);
}

void MainManager::UpdateCameras() {
    // The ball camera follows only in these four states. In all others it stays where it last was.
    switch (m_nGameState) {
    case GAME_STATE::JPC:
    case GAME_STATE::SJPC:
    case GAME_STATE::SJPC_UP:
    case GAME_STATE::EXJPC:
        break;
    default:
        return;
    }
    // There may be no chance ball even in these states, and then the camera keeps its place.
    if (!m_objJPCBall || !m_tsJPCBallCamera) return;
    // Only the position of the ball is used, with a fixed offset in height and depth. The angle is
    // set separately, so the view does not spin with the rolling ball.
    m_tsJPCBallCamera->SetPosition(m_objJPCBall->transform().position() +
                                   eng::Vec3{0.0f, DEF_CAMERA_BASE_POS_Y, DEF_CAMERA_BASE_POS_Z});
    m_tsJPCBallCamera->SetEulerAngles({DEF_CAMERA_BASE_ROTATE_X, 0.0f, 0.0f});
}

// ---- pause, save, day change ---------------------------------------------------

void MainManager::SetPause() {
    // One handler serves both buttons, since it flips the flag. The flag stops FixedUpdate, and
    // the time scale of 0 holds back what the engine runs on scaled time. The pause button shows
    // while the game runs, the resume button while it stands.
    m_nPause = !m_nPause;
    Show(m_imgBtnPause, !m_nPause);
    Show(m_imgBtnResume, m_nPause);
    eng::Time::SetTimeScale(m_nPause ? 0.0f : 1.0f);
}

void MainManager::SavePlayData() {
    UserDataManager* saved = m_UserDataManager;
    if (!saved) return;
    // Balls in play are counted by type and saved together with the waiting ones, so that closing
    // the game does not cost the player what is on the field.
    std::array<int32_t, UserDataManager::DEF_BALL_COLOR_NUM> onField{};
    for (size_t i = 0; i < m_ListBall.size(); ++i) {
        const Ball* ball = m_ListBall[i];
        const eng::GameObject* obj = i < m_ListBallObj.size() ? m_ListBallObj[i] : nullptr;
        // Only balls that are really in play count. Those switched off are free stock, and a
        // disabled one is left out too.
        if (!ball || !obj || !obj->activeSelf() || !ball->enabled()) continue;
        // The test also guards the index: only types with a positive multiplier may address this
        // array, whose places run from Blue at 0 to Gold at 4.
        if (BallEventRules::Multiplier(ball->m_Type) > 0) ++onField[static_cast<size_t>(ball->m_Type)];
    }
    // The sum goes into the saved data only and the live counter stays unchanged, because the
    // balls on the field are still there. Adding them to the counter as well would supply them
    // twice. The addition stops at the limit instead of wrapping.
    saved->m_nBallBlue = Saturating::Add(g_nLeftBallCntBlue, onField[0]);
    saved->m_nBallRed = Saturating::Add(g_nLeftBallCntRed, onField[1]);
    saved->m_nBallPurple = Saturating::Add(g_nLeftBallCntPurple, onField[2]);
    saved->m_nBallBlack = Saturating::Add(g_nLeftBallCntBlack, onField[3]);
    saved->m_nBallGold = Saturating::Add(g_nLeftBallCntGold, onField[4]);
    // Written only after the five counts have been filled in, so that the file gets the current
    // ones.
    saved->SavePlayData();
    saved->SaveJPPlayData();
}

void MainManager::CheckDayChange() {
    // Without user data, or when CheckDay reports no change, nothing is shown.
    if (!m_UserDataManager || !m_UserDataManager->CheckDay()) return;
    if (m_DailyBonusManager) m_DailyBonusManager->ShowDailyBonusBoard();
    // The back button is hidden at once and returns after 3 seconds, one second after the bonus
    // mark appears at 2, so the board cannot be closed with it before that.
    Show(m_objBtnDayBonusBack, false);
    // FirstDailyBonusCheck is called right now, as an argument; only the switching on of the
    // object it returns waits.
    SetActiveDelay(2.0f, MenuHandlers(*this).FirstDailyBonusCheck(), true);
    SetActiveDelay(3.0f, m_objBtnDayBonusBack, true);
    Show(m_objBtnRewardCheckMark, false);
}

// ---- delayed routines -------------------------------------------------------------

void MainManager::SetActiveDelay(float nDelay, eng::GameObject* obj, bool nActive) {
    // With no object there is nothing to start. The delayed step keeps a plain pointer, so the
    // object has to exist until the delay is over.
    if (!obj) return;
    eng::StartDelayed(nDelay, [obj, nActive] { obj->SetActive(nActive); }, &gameObject());
}

void MainManager::DelayMethod(float waitTime, std::function<void()> action) {
    // Calling an empty function would throw when the delay ends, so it is turned away here.
    if (!action) return;
    eng::StartDelayed(waitTime, std::move(action), &gameObject());
}

// Does not hold up the game: it returns at once, and the second log line follows ten seconds
// later.
void MainManager::sleep() {
    eng::Log::Info("sleep start");
    eng::StartDelayed(10.0f, [] { eng::Log::Info("sleep end"); }, &gameObject());
}

// ---- ball objects ----------------------------------------------------------

void MainManager::InitBalls() {
    // Only the first template is used, as colours are applied later by InstantBall. Without it the
    // lists stay empty, InitBallsCheck keeps failing, and the player state stays at Init.
    if (m_pBallPrefab.empty() || !m_pBallPrefab[0]) {
        eng::Log::Error("InitBalls: no ball template");
        return;
    }
    eng::Scene& scene = gameObject().scene();
    const auto count = static_cast<size_t>(Constants::Value::MaxBallNum);
    m_ListBallObj.reserve(count);
    m_ListBall.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        eng::GameObject& ball = scene.Instantiate(*m_pBallPrefab[0], eng::kVec3Zero, eng::kQuatIdentity);
        // Switched off means free: PrepareBall and FreeBallCount go by this alone.
        ball.SetActive(false);
        m_ListBallObj.push_back(&ball);
        // Stored even when null, so that both lists keep the same indices. InitBallsCheck then
        // reports the gap.
        m_ListBall.push_back(ball.GetComponent<Ball>());
    }
}

// Play may begin only when each of the MaxBallNum places has both its object and its Ball
// component. The first gap is logged and ends the check, and FixedUpdate asks again in the next
// step.
bool MainManager::InitBallsCheck() {
    for (int32_t i = 0; i < Constants::Value::MaxBallNum; ++i) {
        const auto at = static_cast<size_t>(i);
        const bool objMissing = at >= m_ListBallObj.size() || !m_ListBallObj[at];
        if (objMissing || at >= m_ListBall.size() || !m_ListBall[at]) {
            eng::Log::Info(std::string(objMissing ? "InitBallcheck m_ListBallObj[" : "InitBallcheck m_ListBall[") +
                           std::to_string(i) + "]:null");
            return false;
        }
    }
    return true;
}

// Returns the first free object without marking it as taken. It stays free until the caller
// switches it on, so two calls in a row give the same ball.
eng::GameObject* MainManager::PrepareBall() {
    for (eng::GameObject* ball : m_ListBallObj)
        if (ball && !ball->activeSelf()) return ball;
    eng::Log::Info("PrepareBall: every ball object is in play");
    return nullptr;
}

int32_t MainManager::FreeBallCount() const {
    int32_t n = 0;
    // The condition counts as 1 or 0, so empty places and balls in play add nothing.
    for (const eng::GameObject* ball : m_ListBallObj) n += ball && !ball->activeSelf();
    return n;
}

// Takes a ball from the stock and puts it into play with the given position and type. When all are
// in use it returns null, so callers have to be ready for getting no ball.
eng::GameObject* MainManager::InstantBall(float nX, float nY, float nZ, Ball::TYPE nType) {
    eng::GameObject* obj = PrepareBall();
    if (!obj) {
        eng::Log::Info("PrepareBall ret:null");
        return nullptr;
    }
    Ball* ball = obj->GetComponent<Ball>();
    // A reused ball still has the type of its last turn. The material is changed only if the new
    // type differs, which spares the work for a run of equal balls.
    if (ball && ball->m_Type != nType) {
        ball->m_Type = nType;
        ball->ApplyTypeMaterial();
        if (auto* collider = obj->GetComponent<eng::SphereCollider>()) collider->SetSharedMaterial(m_BallPhysicsMaterial);
    }
    // The body may still have the speed with which it left play, and without this the new ball
    // would start off with it.
    if (auto* body = obj->GetComponent<eng::RigidBody>()) body->SetVelocity(eng::kVec3Zero);
    obj->transform().SetPosition({nX, nY, nZ});
    if (ball) ball->isStopped = false;
    // Switched on last, once type, speed and position are right, so that it never appears at the
    // place where it was put away.
    obj->SetActive(true);
    return obj;
}

// Nothing is destroyed: the ball is moved aside and switched off, which returns it to the stock
// for PrepareBall. Doing this twice to the same ball changes nothing more.
void MainManager::DeleteBall(eng::GameObject* pObj) {
    if (!pObj) return;
    pObj->transform().SetPosition({0.0f, 0.0f, -10.0f});
    pObj->SetActive(false);
}

// Hands out the counter itself, so that a caller can change it as well as read it. Types other
// than the five colours have none and give null, which has to be tested.
int32_t* MainManager::PendingBalls(Ball::TYPE colour) {
    switch (colour) {
    case Ball::TYPE::Blue: return &g_nLeftBallCntBlue;
    case Ball::TYPE::Red: return &g_nLeftBallCntRed;
    case Ball::TYPE::Purple: return &g_nLeftBallCntPurple;
    case Ball::TYPE::Black: return &g_nLeftBallCntBlack;
    case Ball::TYPE::Gold: return &g_nLeftBallCntGold;
    default: return nullptr;
    }
}

// The helper exists only for this one call. Whatever the supply must remember from step to step
// therefore has to be kept outside it, for example in the controller's fields.
void MainManager::AddColorBalls() { BallSupply(*this).AddColorBalls(); }
void MainManager::CheckTouch() { BallSupply(*this).CheckTouch(); }
void MainManager::SetNextEffect(eng::GameObject* pBall) { BallSupply(*this).SetNextEffect(pBall); }
void MainManager::OnClickAuto() { BallSupply(*this).OnClickAuto(); }
void MainManager::SelectDebugBall() { BallSupply(*this).SelectDebugBall(); }

// ---- ball events -------------------------------------------------------------

void MainManager::NoticeBallEvent(Ball* pBall, Ball::EVENT e, eng::GameObject* collG, int32_t /*nParam*/) {
    if (!pBall) return;
    // The observer is told first, while the ball is still as it was at the event and before the
    // rules can change or remove it. It also hears events that come before the start.
    if (ballEventObserver_) ballEventObserver_(ballEventObserverContext_, *pBall, e, collG);
    // A controller that has not started has bound nothing to apply the rules to.
    if (!started()) return;
    BallEventRules(*this).Notice(*pBall, e, collG);
}

void MainManager::UpdateJPWinLabel() { BallEventRules(*this).UpdateJPWinLabel(); }
void MainManager::MultiplyWin() { BallEventRules(*this).MultiplyWin(); }

// ---- game state machine ----------------------------------------------------------

void MainManager::SetGameState(GAME_STATE g) { GameStateMachine(*this).SetGameState(g); }
void MainManager::UpdateGame() { GameStateMachine(*this).UpdateGame(); }

// ---- stage sequences ---------------------------------------------------------------

void MainManager::ShowCameraBoardR() { StageSequences(*this).ShowCameraBoard(true); }
// The flag picks the board: true for the right one, false for the left.
void MainManager::CloseCameraBoardR() { StageSequences(*this).CloseCameraBoard(true); }
void MainManager::ShowCameraBoardL() { StageSequences(*this).ShowCameraBoard(false); }
void MainManager::CloseCameraBoardL() { StageSequences(*this).CloseCameraBoard(false); }
void MainManager::CloseCameraBoardForJP() { StageSequences(*this).CloseCameraBoardForJP(); }
void MainManager::ShowCameraBoardForJPFinish() { StageSequences(*this).ShowCameraBoardForJPFinish(); }
void MainManager::InactiveCameraBoard() { StageSequences(*this).InactiveCameraBoard(); }
// GoCamera takes the target as a plain number, so the enum value is cast here and in
// GoCameraJPPay.
void MainManager::GoCameraNomal() {
    StageSequences(*this).GoCamera(static_cast<int32_t>(MainCamera::TargetPosState::nomal));
}
void MainManager::GoCameraJPPay() {
    StageSequences(*this).GoCamera(static_cast<int32_t>(MainCamera::TargetPosState::jpPay));
}
void MainManager::SetKuruunSpd(const std::string& strName, float x, float y, float z) {
    StageSequences(*this).SetKuruunSpd(strName, x, y, z);
}
// Both gates share one method; true as the first argument picks the donut side, false the splash
// side.
void MainManager::SetDonutsPayFinishCheckGate(bool nActive) { StageSequences(*this).SetPayFinishCheckGates(true, nActive); }
void MainManager::SetSplashPayFinishCheckGate(bool nActive) {
    StageSequences(*this).SetPayFinishCheckGates(false, nActive);
}
// The mover pairs differ only in the flag: true on starting, false on ending.
void MainManager::StartRobotWin() { StageSequences::SendMover(m_objRobotWin, true); }
void MainManager::EndRobotWin() { StageSequences::SendMover(m_objRobotWin, false); }
void MainManager::StartRobotWinPusher() { StageSequences(*this).StartRobotWinPusher(); }
void MainManager::EndRobotWinPusher() { StageSequences(*this).EndRobotWinPusher(); }
// Besides sending the mover this hides a wall. EndSplashWin only sends the mover back and does not
// touch the wall.
void MainManager::StartSplashWin() {
    StageSequences::SendMover(m_objSplashWin, true);
    Show(m_objSkeltonWall1, false);
}
void MainManager::StartSplashWinPay() { StageSequences(*this).StartSplashWinPay(); }
void MainManager::EndSplashWin() { StageSequences::SendMover(m_objSplashWin, false); }
void MainManager::InitJPCWall() { StageSequences(*this).InitJPCWall(); }
void MainManager::SetJPCWall(const std::string& strKeepName) { StageSequences(*this).SetJPCWall(strKeepName); }
void MainManager::ResetJPCWall() { StageSequences(*this).ResetJPCWall(); }
void MainManager::SetJPCAnim() { StageSequences(*this).SetJPCAnim(); }
// The four debug entries share one routine and differ in the ball source they pass; only the EXJPC
// one sets the flag.
void MainManager::GoDebugJPC() { StageSequences(*this).GoDebugChance(JPCBallSource, false); }
void MainManager::GoDebugSJPC() { StageSequences(*this).GoDebugChance(SJPCBallSource, false); }
void MainManager::GoDebugSJPCStep2() { StageSequences(*this).GoDebugChance(SJPCStep2BallSource, false); }
void MainManager::GoDebugEXJPC() { StageSequences(*this).GoDebugChance(EXJPCBallSource, true); }

// ---- jackpot records -----------------------------------------------------------------

void MainManager::InitJPRankingBoard() { JackpotRecords(*this).InitJPRankingBoard(); }
// Each call gets its own JackpotRecords. The steps of one sequence still fit together, because the
// tap count, the sort order and the flag that ends a payout are fields of this controller.
void MainManager::ShowJPResult() { JackpotRecords(*this).ShowJPResult(); }
void MainManager::OnClickJPResultBack() { JackpotRecords(*this).OnClickJPResultBack(); }
void MainManager::ShowJPRanking() { JackpotRecords(*this).ShowJPRanking(); }
void MainManager::OnClickJPRankingBack() { JackpotRecords(*this).OnClickJPRankingBack(); }
void MainManager::OnClickJPCounterUP() { JackpotRecords(*this).OnClickJPCounterUP(); }
void MainManager::ShowJPCCounter() { JackpotRecords(*this).ShowJPCCounter(); }
void MainManager::OnClickJPCounterBack() { JackpotRecords(*this).OnClickJPCounterBack(); }

// ---- menu, option and share handlers ------------------------------------------------------

void MainManager::OnClickMenu() { Show(m_objPanelMenu, true); }
void MainManager::OnClickMenuBack() { Show(m_objPanelMenu, false); }
void MainManager::OnClickMenuOption() { Show(m_objPanelOption, true); }
void MainManager::OnClickMenuOptionBack() { Show(m_objPanelOption, false); }
void MainManager::OnClickMenuDevTwitter() { Show(m_objPanelOption, true); }
// Both sliders share one handler; true stands for the music, false for the sound effects.
void MainManager::OnChangeSliderBGMVol() { MenuHandlers(*this).OnChangeSliderVol(true); }
void MainManager::OnChangeSliderSEVol() { MenuHandlers(*this).OnChangeSliderVol(false); }
void MainManager::OnClickVibJPC() { MenuHandlers(*this).OnClickVibJPC(); }
void MainManager::OnTouchTweet() { MenuHandlers(*this).OnTouchTweet(false); }
void MainManager::OnTouchTweetJPScore() { MenuHandlers(*this).OnTouchTweet(true); }
void MainManager::OnClickDayBonusBack() { MenuHandlers(*this).OnClickDayBonusBack(); }
void MainManager::OnClickUpdateMessageBack() { Show(m_objPanelUpdateMessage, false); }
void MainManager::OnClickQuitYes() { MenuHandlers(*this).OnClickQuit(true); }
void MainManager::OnClickQuitNo() { MenuHandlers(*this).OnClickQuit(false); }
// Before the start the key counts as not handled, and the menu code, which needs the bound panels,
// is not reached.
bool MainManager::OnBackKey() { return started() && MenuHandlers(*this).OnBackKey(); }
void MainManager::OnApplicationQuit() {
    // A controller that has not started has not yet taken over the saved counts, and writing its
    // own would replace the player's real ones.
    if (started()) MenuHandlers(*this).SaveEverything();
}

void MainManager::ShowRewardMenu() { DailyAdReward(*this).ShowRewardMenu(); }
void MainManager::ShowRewardAd() { DailyAdReward(*this).ShowRewardAd(); }
void MainManager::OnClickRewardBack() { DailyAdReward(*this).OnClickRewardBack(); }
void MainManager::GetDailyAdReward() { DailyAdReward::GetDailyAdReward(); }

// Turns a name into a method that can be called on a controller, or null for a name that is not in
// the table, which the caller has to test. The match is exact, including upper and lower case.
// Only listed methods can be reached this way: "ShowJPRanking" is found, "ShowJPResult" is not.
MainManager::Handler MainManager::FindHandler(std::string_view name) {
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    // Built at compile time and shared by all calls. A new handler needs its own line here, and
    // its signature has to fit Handler or the table does not compile. If a name stood here twice,
    // the first entry would win.
    static constexpr Entry kHandlers[] = {
        {"SetPause", &MainManager::SetPause},
        {"OnClickAuto", &MainManager::OnClickAuto},
        {"SelectDebugBall", &MainManager::SelectDebugBall},
        {"ShowCameraBoardR", &MainManager::ShowCameraBoardR},
        {"CloseCameraBoardR", &MainManager::CloseCameraBoardR},
        {"ShowCameraBoardL", &MainManager::ShowCameraBoardL},
        {"CloseCameraBoardL", &MainManager::CloseCameraBoardL},
        {"StartRobotWinPusher", &MainManager::StartRobotWinPusher},
        {"GoDebugJPC", &MainManager::GoDebugJPC},
        {"GoDebugSJPC", &MainManager::GoDebugSJPC},
        {"GoDebugSJPCStep2", &MainManager::GoDebugSJPCStep2},
        {"GoDebugEXJPC", &MainManager::GoDebugEXJPC},
        {"ShowJPRanking", &MainManager::ShowJPRanking},
        {"OnClickJPResultBack", &MainManager::OnClickJPResultBack},
        {"OnClickJPRankingBack", &MainManager::OnClickJPRankingBack},
        {"OnClickJPCounterUP", &MainManager::OnClickJPCounterUP},
        {"OnClickJPCounterBack", &MainManager::OnClickJPCounterBack},
        {"OnClickMenu", &MainManager::OnClickMenu},
        {"OnClickMenuBack", &MainManager::OnClickMenuBack},
        {"OnClickMenuOption", &MainManager::OnClickMenuOption},
        {"OnClickMenuOptionBack", &MainManager::OnClickMenuOptionBack},
        {"OnClickMenuDevTwitter", &MainManager::OnClickMenuDevTwitter},
        {"OnChangeSliderBGMVol", &MainManager::OnChangeSliderBGMVol},
        {"OnChangeSliderSEVol", &MainManager::OnChangeSliderSEVol},
        {"OnClickVibJPC", &MainManager::OnClickVibJPC},
        {"OnTouchTweet", &MainManager::OnTouchTweet},
        {"OnTouchTweetJPScore", &MainManager::OnTouchTweetJPScore},
        {"OnClickDayBonusBack", &MainManager::OnClickDayBonusBack},
        {"OnClickUpdateMessageBack", &MainManager::OnClickUpdateMessageBack},
        {"OnClickQuitYes", &MainManager::OnClickQuitYes},
        {"OnClickQuitNo", &MainManager::OnClickQuitNo},
        {"OnClickMenuApps", &MainManager::OnClickMenuApps},
        {"ShowRewardMenu", &MainManager::ShowRewardMenu},
        {"ShowRewardAd", &MainManager::ShowRewardAd},
        {"OnClickRewardBack", &MainManager::OnClickRewardBack},
        {"SetJPWinNumber", &MainManager::SetJPWinNumber},
    };
    for (const Entry& e : kHandlers)
        if (e.name == name) return e.handler;
    return nullptr;
}

}  // namespace game
