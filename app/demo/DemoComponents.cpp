/*
 * Makes the demo machine's pusher, ball source and ball types known to the component registry in
 * one call.
 */
#include "app/demo/DemoComponents.h"

#include "app/demo/DemoBall.h"
#include "app/demo/DemoBallSource.h"
#include "app/demo/DemoPusher.h"
#include "engine/Reflect.h"

namespace demo {

void RegisterDemoComponents() {
    eng::ComponentRegistry::Register<DemoPusher>();
    eng::ComponentRegistry::Register<DemoBallSource>();
    eng::ComponentRegistry::Register<DemoBall>();
}

}  // namespace demo
