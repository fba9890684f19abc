#pragma once
// Registers the game core's behaviours, the saved data managers and the main play
// panel, so that scene files can name them.
namespace game {
void RegisterCoreComponents();
}
