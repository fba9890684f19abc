#pragma once
// Holds or releases the mechanisms mounted on a moving device: the loop movers,
// pushers and croon wheels on the device's children and grandchildren.
#include "engine/Object.h"

namespace game {

// Exactly two levels below `device`, never `device` itself: for each direct child,
// first each of its children, then the child.
void SetMountedMechanismsRunning(const eng::Transform& device, bool running);

}  // namespace game
