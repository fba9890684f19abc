/*
 * Enters the camera, lamp, sound and overlay component types in the engine's component registry,
 * one explicit call for each type, with no state of its own.
 */
#include "presentation/PresentationComponents.h"

#include "engine/Reflect.h"
#include "overlays/ImageControl.h"
#include "overlays/ImageFadeIO.h"
#include "overlays/JPRankingItem.h"
#include "overlays/NumCtrl.h"
#include "overlays/Number.h"
#include "overlays/PanelJPLabel.h"
#include "overlays/PanelWinLabel.h"
#include "overlays/SpriteNumManager.h"
#include "overlays/TextModelManager.h"
#include "overlays/TouchEffect.h"
#include "overlays/UIAnimationManager.h"
#include "presentation/Camera3DAspectFix.h"
#include "presentation/CameraAdjuster3D.h"
#include "presentation/LampDirector.h"
#include "presentation/LightControler.h"
#include "presentation/MainCamera.h"
#include "presentation/PhysicalSounds.h"
#include "presentation/SoundManager.h"

namespace game {

// Has to run before a scene that names one of these types is loaded. A new presentation or overlay
// component needs both its include above and a call here, since nothing in this function finds
// types by itself. The full class definition must be visible, as the type is a template argument;
// a forward declaration would not do for a class whose static members the registry reads.
void RegisterPresentationComponents() {
    eng::ComponentRegistry::Register<MainCamera>();
    eng::ComponentRegistry::Register<Camera3DAspectFix>();
    eng::ComponentRegistry::Register<CameraAdjuster3D>();
    eng::ComponentRegistry::Register<LightControler>();
    eng::ComponentRegistry::Register<LampDirector>();
    eng::ComponentRegistry::Register<SoundManager>();
    eng::ComponentRegistry::Register<PhysicalSounds>();
    eng::ComponentRegistry::Register<PanelWinLabel>();
    eng::ComponentRegistry::Register<PanelJPLabel>();
    eng::ComponentRegistry::Register<TextModelManager>();
    eng::ComponentRegistry::Register<Number>();
    eng::ComponentRegistry::Register<SpriteNumManager>();
    eng::ComponentRegistry::Register<NumCtrl>();
    eng::ComponentRegistry::Register<UIAnimationManager>();
    eng::ComponentRegistry::Register<ImageControl>();
    eng::ComponentRegistry::Register<ImageFadeIO>();
    eng::ComponentRegistry::Register<TouchEffect>();
    eng::ComponentRegistry::Register<JPRankingItem>();
}

}  // namespace game
