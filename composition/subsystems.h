// The composition root: the one place that knows every subsystem. It installs each one's
// behaviour classes, scene checks and item links, and sets the ports the shell calls. The
// programs hand it to game::Game, which runs it once, after the shell's own parts.
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game {

// Installs inventory/, rooms/, hotspots/, puzzles/ and services/ into `registry` and `context`.
void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context);

}  // namespace game
