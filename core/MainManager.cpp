#include "core/MainManager.h"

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

}  // namespace game
