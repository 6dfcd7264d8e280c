// The Quit button of the menus, `quitbtn`, for a platform whose player may end the game from inside
// it (the desktop window): a tap on its child `mc` ends the application as closing the window does,
// so the game is saved on the way out. Where the platform cannot (a browser page) it is hidden.
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game {

void installQuitButton(rt::BehaviourRegistry& registry, GameContext& context);

}  // namespace game
