#include "app/GameRegistry.h"

#include "engine/Reflect.h"

namespace game {

void RegisterComponents() {}

}  // namespace game
