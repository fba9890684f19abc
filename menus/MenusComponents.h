#pragma once
// Registers the menu behaviours (custom items, the collection view, the fair-play
// view), so that scene files can name them.
namespace game {
void RegisterMenusComponents();
}
