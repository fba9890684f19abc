#pragma once
// Registers every component type the scene files may name.
namespace game {
void RegisterComponents();
}
