#pragma once
// The small stage operations that the ball event rules and the game state machine
// call: camera boards and sub-camera views, camera viewpoints, wheel speeds and
// wheel groups, the payout devices and their pay-finish check gates, the chance
// walls and the caution images, and the debug jumps into a chance.
#include <string>
#include <string_view>

#include "core/MainManager.h"

namespace game {

class StageSequences {
public:
    explicit StageSequences(MainManager& mm) : mm_(mm) {}

    // Groups of croon wheels that the state machine starts and stops by name.
    enum class WheelGroup { All, Feed, Step, Chance, JPC, SplashPay };

    void ShowCameraBoard(bool right);
    void CloseCameraBoard(bool right);
    void CloseCameraBoardForJP();
    void ShowCameraBoardForJPFinish();
    void InactiveCameraBoard();
    // InactiveCameraBoard, then the two views given (none skipped).
    void ShowOnlyViews(eng::GameObject* first, eng::GameObject* second);

    void GoCamera(int32_t viewpoint);  // a MainCamera::TargetPosState value
    void SetKuruunSpd(std::string_view name, float x, float y, float z);
    void SetWheelGroupMoving(WheelGroup group, bool moving);

    void SetPayFinishCheckGates(bool donut, bool active);
    void StartRobotWinPusher();
    void EndRobotWinPusher();
    void StartSplashWinPay();

    void InitJPCWall();
    void SetJPCWall(std::string_view keepName);
    void ResetJPCWall();
    void SetJPCAnim();

    void GoDebugChance(eng::GameObject* source, bool withSJPCMusic);

    // Keep-zone name "<text>_<n>" → wall index n − 1; -1 when the second part is
    // not a decimal number from 1 to the number of walls.
    static int32_t WallIndexOfKeepZone(std::string_view keepName);

    // Helpers shared by the sequences; every one of them skips a missing object.
    static void Show(eng::GameObject* obj, bool active);
    // Sends a device's lerp mover (moving or turning) to its goal or home.
    static void SendMover(eng::GameObject* device, bool toGoal);

private:
    MainManager& mm_;
};

}  // namespace game
