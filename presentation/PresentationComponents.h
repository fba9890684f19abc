#pragma once
// Registers the stage presentation and screen overlay behaviours so that scene
// files can name them.
namespace game {
void RegisterPresentationComponents();
}
