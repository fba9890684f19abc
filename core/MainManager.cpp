#include "core/MainManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace game {

MainManager* MainManager::inst = nullptr;
int32_t MainManager::g_nIntCounter = 0;
float MainManager::g_ScreenDPI = 0.0f;
int32_t MainManager::g_ScreenWidth = 0;
int32_t MainManager::g_ScreenHeight = 0;
float MainManager::g_ScreenWidthRate = 0.0f;
float MainManager::g_ScreenAspect = 0.0f;
int32_t MainManager::DEF_CANVAS_WIDTH = 720;
int32_t MainManager::DEF_CANVAS_HEIGHT = 1184;
int32_t MainManager::g_AdmobHeight = 50;
int32_t MainManager::g_PanelMainCommonHeight = 0;
int32_t MainManager::g_PanelMainCommonPosY = 0;
int32_t MainManager::g_PanelSubCommonPosY = 0;

namespace {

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

void MainManager::Describe(eng::Fields<MainManager>& f) {
    // Scene references whose component types are not in yet join this list as
    // their subsystems land.
    f("m_objSoundManager", &MainManager::m_objSoundManager)
     ("m_objUserDataManager", &MainManager::m_objUserDataManager)
     ("m_objTextModelManager", &MainManager::m_objTextModelManager)
     ("m_objUIAnimationManager", &MainManager::m_objUIAnimationManager)
     ("m_objSpriteNumManager", &MainManager::m_objSpriteNumManager)
     ("m_objQuickRanking", &MainManager::m_objQuickRanking)
     ("m_objDailyBonusManager", &MainManager::m_objDailyBonusManager)
     ("m_objPanelMenu", &MainManager::m_objPanelMenu)
     ("m_objPanelRewardMenu", &MainManager::m_objPanelRewardMenu)
     ("m_objPanelOption", &MainManager::m_objPanelOption)
     ("m_objPanelJPResult", &MainManager::m_objPanelJPResult)
     ("m_objPanelJPRanking", &MainManager::m_objPanelJPRanking)
     ("m_objPanelJPCounter", &MainManager::m_objPanelJPCounter)
     ("m_objPanelUpdateMessage", &MainManager::m_objPanelUpdateMessage)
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
     ("m_objJPCCaution", &MainManager::m_objJPCCaution)
     ("m_texJPC", &MainManager::m_texJPC)
     ("m_texSJPC", &MainManager::m_texSJPC)
     ("m_texEXJPC", &MainManager::m_texEXJPC)
     ("m_spriteDmy", &MainManager::m_spriteDmy)
     ("m_spriteWinType", &MainManager::m_spriteWinType)
     ("m_spriteBallType", &MainManager::m_spriteBallType)
     ("m_spriteAll", &MainManager::m_spriteAll)
     ("m_prefabJPRankingItem", &MainManager::m_prefabJPRankingItem)
     ("m_JPRankingContents", &MainManager::m_JPRankingContents)
     ("m_prefabJPCounterItem", &MainManager::m_prefabJPCounterItem)
     ("m_JPCounterContents", &MainManager::m_JPCounterContents)
     ("m_spriteJPResultWinType", &MainManager::m_spriteJPResultWinType)
     ("m_spriteJPResultBallType", &MainManager::m_spriteJPResultBallType);
}

// ---- ball objects ----------------------------------------------------------

namespace {
constexpr int32_t kMaxBallNum = 1200;
}

void MainManager::InitBalls() {
    if (m_pBallPrefab.empty() || !m_pBallPrefab[0]) {
        eng::Log::Error("InitBalls: no ball template");
        return;
    }
    eng::Scene& scene = gameObject().scene();
    m_ListBallObj.reserve(kMaxBallNum);
    m_ListBall.reserve(kMaxBallNum);
    for (int32_t i = 0; i < kMaxBallNum; ++i) {
        eng::GameObject& ball = scene.Instantiate(*m_pBallPrefab[0], eng::kVec3Zero, eng::kQuatIdentity);
        ball.SetActive(false);
        m_ListBallObj.push_back(&ball);
        m_ListBall.push_back(ball.GetComponent<Ball>());
    }
}

bool MainManager::InitBallsCheck() {
    for (int32_t i = 0; i < kMaxBallNum; ++i) {
        const bool objMissing = static_cast<size_t>(i) >= m_ListBallObj.size() || !m_ListBallObj[i];
        if (objMissing || static_cast<size_t>(i) >= m_ListBall.size() || !m_ListBall[i]) {
            eng::Log::Info(std::string(objMissing ? "InitBallcheck m_ListBallObj[" : "InitBallcheck m_ListBall[") +
                           std::to_string(i) + "]:null");
            return false;
        }
    }
    return true;
}

eng::GameObject* MainManager::PrepareBall() {
    for (eng::GameObject* ball : m_ListBallObj)
        if (ball && !ball->activeSelf()) return ball;
    eng::Log::Info("PrepareBall: every ball object is in play");
    return nullptr;
}

eng::GameObject* MainManager::InstantBall(float nX, float nY, float nZ, Ball::TYPE nType) {
    eng::GameObject* obj = PrepareBall();
    if (!obj) {
        eng::Log::Info("PrepareBall ret:null");
        return nullptr;
    }
    Ball* ball = obj->GetComponent<Ball>();
    if (ball && ball->m_Type != nType) {
        ball->m_Type = nType;
        ball->ApplyTypeMaterial();
        if (auto* collider = obj->GetComponent<eng::SphereCollider>()) collider->SetSharedMaterial(m_BallPhysicsMaterial);
    }
    if (auto* body = obj->GetComponent<eng::RigidBody>()) body->SetVelocity(eng::kVec3Zero);
    obj->transform().SetPosition({nX, nY, nZ});
    if (ball) ball->isStopped = false;
    obj->SetActive(true);
    return obj;
}

void MainManager::DeleteBall(eng::GameObject* pObj) {
    if (!pObj) return;
    pObj->transform().SetPosition({0.0f, 0.0f, -10.0f});
    pObj->SetActive(false);
}

// ---- ball events -------------------------------------------------------------

void MainManager::NoticeBallEvent(Ball* pBall, Ball::EVENT e, eng::GameObject* collG, int32_t /*nParam*/) {
    if (!pBall) return;
    if (ballEventObserver_) ballEventObserver_(ballEventObserverContext_, *pBall, e, collG);
}

}  // namespace game
