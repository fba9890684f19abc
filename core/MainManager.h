#pragma once
// NOTE TO EVERY HELPER: the game core owns this file. Game code lives in namespace
// `game`; include this header and use game::MainManager (forward-declare it as
// `namespace game { class MainManager; }`). If you need a field or an operation
// here, list it in your report.
//
// The central controller of the game: binds the managers at start-up, owns the ball
// objects, the wheel list and all chance and payout bookkeeping, and drives the
// balls, the wheels, the overlays and the game state machine from its fixed step.
//
// The rules, the state machine, the stage operations, the payouts, the jackpot
// records and the menu handlers live in helper classes of core/ that work on this
// controller; the operations below are the names the rest of the game calls.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/NumberLabel.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "playfield/Ball.h"
#include "playfield/MachineMoments.h"

namespace eng {
class Camera;
class Text;
class Image;
class Slider;
class ParticleSystem;
class ScrollRect;
}  // namespace eng

namespace game {

class Ball;
class Kuruun;
class SoundManager;
class UserDataManager;
class TextModelManager;
class UIAnimationManager;
class SpriteNumManager;
class QuickRanking;
class DailyBonusManager;
class PanelBallPusher;
class PanelWorldRanking;
class MainCamera;
class PanelWinLabel;
class PanelJPLabel;
class JPRankingItem;

class MainManager : public eng::ComponentOf<MainManager> {
public:
    static constexpr const char* kTypeName = "MainManager";
    static void Describe(eng::Fields<MainManager>& f);

    enum class PLAYER_STATE : int32_t { Init = 0, Game = 1, Menu = 2, End = 3 };
    enum class GAME_STATE : int32_t {
        Init = 0,
        UpdateMessage = 1,
        SelectSetup = 2,
        SetupWin = 3,
        Nomal = 4,
        JPC = 5,
        JPC_KEEP_ANIM = 6,
        JPC_KEEP_MULTIPLY = 7,
        JPC_KEEP_GO_NOMAL = 8,
        JPC_WIN_ANIM = 9,
        JPC_WIN_MULTIPLY = 10,
        JPC_WIN_GO_NOMAL = 11,
        JPC_JP_ANIM = 12,
        JPC_JP_MULTIPLY = 13,
        JPC_JP_GO_NOMAL = 14,
        GO_NOMAL = 15,
        GO_DONUT = 16,
        DONUT_DOWN = 17,
        DONUT_GEN = 18,
        DONUT_READY = 19,
        DONUT_PUSH = 20,
        DONUT_PAY = 21,
        DONUT_UP = 22,
        GO_SPLASH = 23,
        SPLASH_DOWN = 24,
        SPLASH_READY = 25,
        SPLASH_PAY = 26,
        SPLASH_UP = 27,
        JP_WIN_RESULT = 28,
        JP_WIN_TAPWAIT = 29,
        SJPC = 30,
        SJPC_UP = 31,
        SJPC_WIN = 32,
        SJPC_WIN_ANIM = 33,
        SJPC_WIN_GO_NOMAL = 34,
        SJPC_SJP_ANIM = 35,
        SJPC_SJP_GO_NOMAL = 36,
        EXJPC = 37,
        EXJPC_WIN = 38,
        EXJPC_WIN_ANIM = 39,
        EXJPC_WIN_GO_NOMAL = 40,
        EXJPC_EXJP_ANIM = 41,
        EXJPC_EXJP_GO_NOMAL = 42,
    };
    static constexpr int32_t kGameStateCount = 43;

    // Name of a state as spelled in the enumeration; "?" for a value outside it.
    static std::string_view GameStateName(GAME_STATE state);
    static std::string_view PlayerStateName(PLAYER_STATE state);

    // ---- class constants ----
    static constexpr float DEF_CAMERA_BASE_POS_Y = 1.0f;
    static constexpr float DEF_CAMERA_BASE_POS_Z = -1.0f;
    static constexpr float DEF_CAMERA_BASE_ROTATE_X = 45.0f;
    static constexpr int32_t ADMOB_WIDTH = 320;
    static constexpr int32_t ADMOB_HEIGHT = 50;
    static constexpr int32_t DEF_MAX_SHOW_NUM = 10;
    // Mobile identifier kept when the platform has none to give.
    static constexpr const char* kPlaceholderMobileID = "OrvaneEditorID";

    // ---- static fields (one set for the process) ----
    static MainManager* inst;
    static int32_t g_nIntCounter;
    static float g_ScreenDPI;
    static int32_t g_ScreenWidth;
    static int32_t g_ScreenHeight;
    static float g_ScreenWidthRate;
    static float g_ScreenAspect;
    static int32_t DEF_CANVAS_WIDTH;
    static int32_t DEF_CANVAS_HEIGHT;
    static int32_t g_AdmobHeight;
    static int32_t g_PanelMainCommonHeight;
    static int32_t g_PanelMainCommonPosY;
    static int32_t g_PanelSubCommonPosY;

    MainManager() = default;
    MainManager(const MainManager&) = default;
    ~MainManager() override;

    // ---- 1. run state ----
    PLAYER_STATE m_nPlayerState = PLAYER_STATE::Init;
    GAME_STATE m_nGameState = GAME_STATE::Init;
    bool m_nPause = false;
    bool m_nIsLoaded = false;

    // ---- 2. timers, seconds ----
    float g_TapTime = 0.0f;
    float m_nStateChangeWaitCounter = 0.0f;
    float m_nSaveTimer = 0.0f;
    float g_PayFinishCheckTime = 100.0f;

    // ---- 3. chance and payout bookkeeping ----
    int32_t g_nJPCWin = 0;
    int32_t g_nJPCWinSub = 0;
    int32_t WinBallType = 0;  // Ball::TYPE
    int32_t JPWinType = 0;    // Constants::Value::WinType
    int64_t JPWinGet = 0;
    int32_t payrem = 0;
    eng::GameObject* m_objJPCBall = nullptr;
    // The jackpot history is open as the last step of a splash payout: closing it
    // returns to normal play.
    bool m_historyEndsPayout = false;

    // ---- 4. pending coloured balls ----
    int32_t g_nLeftBallCntBlue = 0;
    int32_t g_nLeftBallCntRed = 0;
    int32_t g_nLeftBallCntPurple = 0;
    int32_t g_nLeftBallCntBlack = 0;
    int32_t g_nLeftBallCntGold = 0;

    // ---- 5. ball objects ----
    std::vector<eng::GameObject*> m_ListBallObj;
    std::vector<Ball*> m_ListBall;
    int32_t selectedBall = 0;  // Ball::TYPE Blue

    // ---- 6. wheels ----
    std::vector<eng::GameObject*> m_ListKuruunObj;
    std::vector<Kuruun*> m_ListKuruun;

    // ---- 7. automatic fire ----
    std::array<int32_t, 12> AUTO_INTERVAL{0, 50, 40, 30, 20, 16, 14, 12, 10, 8, 7, 6};
    int32_t g_AutoLevelLimit = 7;
    int32_t g_AutoLevel = 0;

    // ---- 8. jackpot records ----
    int32_t nJPCounterDebug = 0;
    std::vector<JPRankingItem*> m_ListJPRankingItem;
    std::vector<int32_t> sortList;  // history indices, most balls gained first

    // ---- 9. values for the ranking and collection panels ----
    std::string m_nMobileID;
    int32_t m_nPlayerRank = -1;
    int32_t m_nPlayerNum = 0;
    float m_nDUBase = 0.0f;
    int32_t m_nDUDigit = 0;
    int32_t m_nDURoundUpNum = 0;
    int32_t m_nMultipleLotState = 2;

    // ---- 10. components bound at start-up ----
    SoundManager* m_SoundManager = nullptr;
    UserDataManager* m_UserDataManager = nullptr;
    TextModelManager* m_TextModelManager = nullptr;
    UIAnimationManager* m_UIAnimationManager = nullptr;
    SpriteNumManager* m_SpriteNumManager = nullptr;
    QuickRanking* m_QuickRanking = nullptr;  // bound once the ranking client exists
    DailyBonusManager* m_DailyBonusManager = nullptr;
    PanelBallPusher* m_PanelBallPusher = nullptr;
    PanelWorldRanking* m_PanelWorldRanking = nullptr;  // bound once the ranking panels exist
    MainCamera* _mainCamera = nullptr;
    eng::Transform* m_tsJPCBallCamera = nullptr;
    std::shared_ptr<eng::Material> m_matSkyBox;
    eng::Transform* m_JPRankingContentsTF = nullptr;
    eng::Transform* m_JPCounterContentsTF = nullptr;

    // ---- 11. scene references ----
    eng::GameObject* m_objSoundManager = nullptr;
    eng::GameObject* m_objUserDataManager = nullptr;
    eng::GameObject* m_objTextModelManager = nullptr;
    eng::GameObject* m_objUIAnimationManager = nullptr;
    eng::GameObject* m_objSpriteNumManager = nullptr;
    eng::GameObject* m_objQuickRanking = nullptr;
    eng::GameObject* m_objDailyBonusManager = nullptr;
    PanelWinLabel* m_PanelWinLabel = nullptr;
    PanelJPLabel* m_PanelJPLabel = nullptr;
    eng::GameObject* m_objPanelMenu = nullptr;
    eng::GameObject* m_objPanelRewardMenu = nullptr;
    eng::GameObject* m_objPanelOption = nullptr;
    eng::GameObject* m_objPanelJPResult = nullptr;
    eng::GameObject* m_objPanelJPRanking = nullptr;
    eng::GameObject* m_objPanelJPCounter = nullptr;
    eng::GameObject* m_objPanelUpdateMessage = nullptr;
    eng::Text* m_TMPUpdateMessage = nullptr;
    eng::Text* m_TMPWinEXJP = nullptr;
    eng::Text* m_TMPWinSJP = nullptr;
    eng::Text* m_TMPWinJP = nullptr;
    eng::Text* m_TMPWinRem = nullptr;
    eng::Text* m_TMPWinJPGet = nullptr;
    eng::Text* m_TMPAutoLevel = nullptr;
    eng::Text* m_textJPResultWin = nullptr;
    eng::Text* m_textJPResultGet = nullptr;
    eng::Text* textSelectedBall = nullptr;
    eng::GameObject* m_objBtnCameraBoardR = nullptr;
    eng::GameObject* m_objBtnCameraBoardL = nullptr;
    eng::GameObject* m_objBtnDonutPush = nullptr;
    eng::GameObject* m_imgBtnPause = nullptr;
    eng::GameObject* m_imgBtnResume = nullptr;
    eng::GameObject* m_objBtnDayBonusBack = nullptr;
    eng::GameObject* m_objBtnRewardCheckMark = nullptr;
    eng::GameObject* m_btnJPCVibe = nullptr;  // its child "Text" carries the label
    eng::GameObject* m_objBtnShowHiScore = nullptr;
    eng::GameObject* m_objBtnTweet = nullptr;
    eng::Slider* m_sliderBGMVol = nullptr;
    eng::Slider* m_sliderSEVol = nullptr;
    std::vector<eng::GameObject*> m_pBallPrefab;  // entry 0: template of every ball object
    std::vector<std::shared_ptr<eng::Material>> m_BallMaterials;  // by Ball::TYPE
    std::shared_ptr<eng::PhysicMaterial> m_BallPhysicsMaterial;
    std::vector<eng::GameObject*> m_pMoveUpWord;  // 13 floating word templates
    eng::GameObject* m_objShooter = nullptr;
    eng::GameObject* m_objLotBlock = nullptr;
    eng::GameObject* m_objSkeltonWall1 = nullptr;
    std::vector<eng::GameObject*> m_objJPCWall;  // chance walls 1 to 18 at 0 to 17
    std::vector<eng::GameObject*> m_objDonutsPayFinishCheckGate;
    std::vector<eng::GameObject*> m_objSplashPayFinishCheckGate;
    eng::GameObject* lot1RailMove = nullptr;
    eng::GameObject* lot1RailRotate = nullptr;
    eng::GameObject* m_objRobotWin = nullptr;
    eng::GameObject* m_objRobotWinPusher = nullptr;
    std::vector<eng::GameObject*> m_objRobotWinSource;   // 10 ball sources
    eng::GameObject* m_objSplashWin = nullptr;
    std::vector<eng::GameObject*> m_objSplashWinSource;  // 5 ball sources
    eng::GameObject* JPCBallSource = nullptr;
    eng::GameObject* SJPCBallSource = nullptr;
    eng::GameObject* SJPCStep2BallSource = nullptr;
    eng::GameObject* EXJPCBallSource = nullptr;
    eng::GameObject* m_objMainCamera = nullptr;
    eng::GameObject* m_objJPCBallCamera = nullptr;
    eng::GameObject* m_objCameraBoardR = nullptr;
    eng::GameObject* m_objCameraBoardL = nullptr;
    eng::GameObject* m_objCameraLCB = nullptr;
    eng::GameObject* m_objCameraLot2 = nullptr;
    eng::GameObject* m_objCameraJPC = nullptr;
    eng::GameObject* m_objCameraSJPC1 = nullptr;
    eng::GameObject* m_objCameraSJPC2 = nullptr;
    eng::GameObject* m_objCameraEXJPC = nullptr;
    eng::GameObject* m_objCameraJPCBall = nullptr;
    bool m_nPreCameraBoardLState = false;
    bool m_nPreCameraBoardRState = false;
    eng::GameObject* m_objLightAll = nullptr;
    eng::GameObject* m_objLightJPC = nullptr;    // carries a Light whose intensity changes
    eng::GameObject* m_objLightJPPay = nullptr;  // carries a Light whose intensity changes
    eng::ParticleSystem* NextEffect = nullptr;
    std::vector<eng::GameObject*> m_objJPCCaution;  // 3 caution images
    std::shared_ptr<eng::Texture> m_texJPC;
    std::shared_ptr<eng::Texture> m_texSJPC;
    std::shared_ptr<eng::Texture> m_texEXJPC;
    std::shared_ptr<eng::Sprite> m_spriteDmy;
    std::vector<std::shared_ptr<eng::Sprite>> m_spriteWinType;   // 11, by WinType
    std::vector<std::shared_ptr<eng::Sprite>> m_spriteBallType;  // by Ball::TYPE
    std::shared_ptr<eng::Sprite> m_spriteAll;
    eng::GameObject* m_prefabJPRankingItem = nullptr;
    eng::ScrollRect* m_JPRankingScroll = nullptr;
    eng::GameObject* m_JPRankingContents = nullptr;
    eng::GameObject* m_objJPRankingEmpty = nullptr;  // shown instead of the list while nothing is recorded
    eng::GameObject* m_prefabJPCounterItem = nullptr;
    eng::GameObject* m_JPCounterContents = nullptr;
    eng::Image* m_spriteJPResultWinType = nullptr;
    eng::Image* m_spriteJPResultBallType = nullptr;

    // ---- 12. found by path at start-up ----
    eng::GameObject* m_objPanelBallPusher = nullptr;
    eng::GameObject* m_objPanelWorldRanking = nullptr;
    eng::GameObject* m_objPanelQuit = nullptr;   // "ゲームを終了しますか？"
    eng::GameObject* m_objSaveNotice = nullptr;  // "セーブできません"

    // ---- engine callbacks ----
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool /*paused*/) override {}  // nothing is saved on a system pause
    // Saves everything the player has: play data, jackpots, walls, history, settings, day.
    void OnApplicationQuit() override;
    // Closes the panel on top, or asks before quitting.
    bool OnBackKey() override;

    // ---- start-up and loop ----
    void UpdateGameInit();
    void UpdateBalls();
    void UpdateKuruuns();
    void UpdateSkybox();
    void UpdateCameras();
    void SetPause();
    void SavePlayData();
    void CheckDayChange();
    // Computes the screen figures from the engine's screen and sizes the panels.
    void ApplyScreenLayout();

    // ---- delayed routines ----
    void SetActiveDelay(float nDelay, eng::GameObject* obj, bool nActive);
    void DelayMethod(float waitTime, std::function<void()> action);
    template <class A1>
    void DelayMethod(float waitTime, std::function<void(A1)> action, A1 t1) {
        DelayMethod(waitTime, std::function<void()>([action = std::move(action), t1] { action(t1); }));
    }
    template <class A1, class A2>
    void DelayMethod(float waitTime, std::function<void(A1, A2)> action, A1 t1, A2 t2) {
        DelayMethod(waitTime, std::function<void()>([action = std::move(action), t1, t2] { action(t1, t2); }));
    }
    template <class A1, class A2, class A3>
    void DelayMethod(float waitTime, std::function<void(A1, A2, A3)> action, A1 t1, A2 t2, A3 t3) {
        DelayMethod(waitTime,
                    std::function<void()>([action = std::move(action), t1, t2, t3] { action(t1, t2, t3); }));
    }
    void sleep();

    // ---- ball supply and shooting ----
    void InitBalls();
    bool InitBallsCheck();
    eng::GameObject* PrepareBall();
    // Ball objects not in play.
    int32_t FreeBallCount() const;
    // Puts a free ball object into play at a world position with a type; none when
    // every ball object is in play.
    eng::GameObject* InstantBall(float nX, float nY, float nZ, Ball::TYPE nType);
    void DeleteBall(eng::GameObject* pObj);
    void AddColorBalls();
    void CheckTouch();
    void SetNextEffect(eng::GameObject* pBall);
    void OnClickAuto();
    void SelectDebugBall();
    // Pending coloured balls of a colour (Blue to Gold); none for other types.
    int32_t* PendingBalls(Ball::TYPE colour);

    // ---- ball events ----
    // Balls report every classified zone entry here.
    void NoticeBallEvent(Ball* pBall, Ball::EVENT e, eng::GameObject* collG, int32_t nParam = 0);
    void UpdateJPWinLabel();
    void MultiplyWin();

    // ---- game state machine ----
    void SetGameState(GAME_STATE g);
    void UpdateGame();

    // ---- stage sequences ----
    void ShowCameraBoardR();
    void CloseCameraBoardR();
    void ShowCameraBoardL();
    void CloseCameraBoardL();
    void CloseCameraBoardForJP();
    void ShowCameraBoardForJPFinish();
    void InactiveCameraBoard();
    void GoCameraNomal();
    void GoCameraJPPay();
    void SetKuruunSpd(const std::string& strName, float x, float y, float z);
    void SetDonutsPayFinishCheckGate(bool nActive);
    void SetSplashPayFinishCheckGate(bool nActive);
    void StartRobotWin();
    void EndRobotWin();
    void StartRobotWinPusher();
    void EndRobotWinPusher();
    void StartSplashWin();
    void StartSplashWinPay();
    void EndSplashWin();
    void InitJPCWall();
    void SetJPCWall(const std::string& strKeepName);
    void ResetJPCWall();
    void SetJPCAnim();
    void GoDebugJPC();
    void GoDebugSJPC();
    void GoDebugSJPCStep2();
    void GoDebugEXJPC();

    // ---- jackpot records ----
    void InitJPRankingBoard();
    void ShowJPResult();
    void OnClickJPResultBack();
    void ShowJPRanking();
    void OnClickJPRankingBack();
    void OnClickJPCounterUP();
    void ShowJPCCounter();
    void OnClickJPCounterBack();

    // ---- menu, option and share handlers ----
    void OnClickMenu();
    void OnClickMenuBack();
    void OnClickMenuOption();
    void OnClickMenuOptionBack();
    void OnClickMenuDevTwitter();
    void OnChangeSliderBGMVol();
    void OnChangeSliderSEVol();
    void OnClickVibJPC();
    void OnTouchTweet();
    void OnTouchTweetJPScore();
    void OnClickDayBonusBack();
    void OnClickUpdateMessageBack();
    void OnClickQuitYes();
    void OnClickQuitNo();
    void OnClickMenuApps() {}
    // Daily advert gift.
    void ShowRewardMenu();
    void ShowRewardAd();
    void OnClickRewardBack();
    static void GetDailyAdReward();
    static void CloseDailyAdReward() {}
    void SetJPWinNumber() {}

    // The handlers that scene controls may name (ControllerButton), by name; none
    // for an unknown name.
    using Handler = void (MainManager::*)();
    static Handler FindHandler(std::string_view name);

    // Watches every reported ball event before the rules see it (the headless
    // runner's report, tests). Not part of the game's own flow.
    using BallEventObserver = void (*)(void* context, const Ball& ball, Ball::EVENT e, const eng::GameObject* zone);
    void SetBallEventObserver(BallEventObserver observer, void* context) {
        ballEventObserver_ = observer;
        ballEventObserverContext_ = context;
    }
    // Watches every shot: `fromPool` when the shot took a ball from the pool (an empty
    // pool still fires). Not part of the game's own flow either.
    using ShotObserver = void (*)(void* context, bool fromPool);
    void SetShotObserver(ShotObserver observer, void* context) {
        shotObserver_ = observer;
        shotObserverContext_ = context;
    }
    void NoticeShot(bool fromPool) {
        if (shotObserver_) shotObserver_(shotObserverContext_, fromPool);
    }

    // ---- working state of the helpers (not scene data) ----
    // Shots and drops into the get areas as the playfield made them, for their sounds.
    MachineMoments m_moments;
    // The camera that taps are cast from: the Camera of m_objMainCamera.
    eng::Camera* m_mainCameraView = nullptr;
    // Drop spread of the pending coloured balls; seeded from the run settings.
    std::minstd_rand m_dropRandom{1};
    // Entries into each game state since start-up (the headless runner's report).
    std::array<uint32_t, kGameStateCount> m_statesEntered{};
    // Texts the loop refreshes, written only when their number changes.
    NumberLabel m_labelWinJP;
    NumberLabel m_labelWinSJP;
    NumberLabel m_labelWinEXJP;
    NumberLabel m_labelWinRem;
    NumberLabel m_labelWinJPGet;

private:
    BallEventObserver ballEventObserver_ = nullptr;
    void* ballEventObserverContext_ = nullptr;
    ShotObserver shotObserver_ = nullptr;
    void* shotObserverContext_ = nullptr;
    bool missingWheelLogged_ = false;
};

}  // namespace game
