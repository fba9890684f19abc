#pragma once
// Registers the online ranking's and the account scenes' components.
namespace game {
void RegisterRankingComponents();
}
