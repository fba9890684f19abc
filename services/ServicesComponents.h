#pragma once
// Registers the device services' components, so that scene files can name them,
// and connects the vibration bridge to the game core's vibration call.
namespace game {
void RegisterServicesComponents();
}
