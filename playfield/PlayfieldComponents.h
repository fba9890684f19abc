#pragma once
// Registers the playfield behaviours so that scene files can name them.
namespace game {
void RegisterPlayfieldComponents();
}
