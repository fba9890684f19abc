/*
 * Makes Bootstrap and Singleton known to the component registry and hands the core a vibrator
 * whose address stays valid after the call.
 */
#include "services/ServicesComponents.h"

#include "core/CommonFunction.h"
#include "engine/Reflect.h"
#include "services/Bootstrap.h"
#include "services/Singleton.h"
#include "services/Vibration.h"

namespace game {

void RegisterServicesComponents() {
    eng::ComponentRegistry::Register<Bootstrap>();
    eng::ComponentRegistry::Register<Singleton>();
    CommonFunction::SetVibrator(&Vibration::Bridge());
}

}  // namespace game
