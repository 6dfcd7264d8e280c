// The credits page of the title menu, `creditsbg`: who made the game, its pictures and its font,
// and their licences. `creditsopen.mc` slides it down over the menu and `creditsclose.mc` back up;
// the line of the Noto pictures shows only while some scene draws one of them.
#pragma once
#include "runtime/symbol.h"

namespace game {

inline constexpr const char* kCreditsPage = "creditsbg";

void installCredits(rt::BehaviourRegistry& registry);

}  // namespace game
