// The game's scenes as the game loads them, with its behaviour classes, read once for the tests of
// the puzzles' art.
#pragma once

#include <stdexcept>
#include <string>

#include "composition/subsystems.h"
#include "platform/disk_files.h"
#include "platform/user_folders.h"
#include "runtime/scene_loader.h"
#include "shell/game.h"

namespace puzzle_art {

inline const rt::SymbolLibrary& library() {
  static const rt::SymbolLibrary lib = [] {
    game::Game game(rt::Services{}, game::installSubsystems);
    return platform::loadScenes(platform::scenesFolder(), game.behaviours());
  }();
  return lib;
}

inline const rt::Symbol& symbol(const std::string& name) {
  const rt::Symbol* s = library().find(name);
  if (!s) throw std::runtime_error("no symbol " + name);
  return *s;
}

}  // namespace puzzle_art
