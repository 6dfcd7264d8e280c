/*
 * Starts a game in a fixed order: game, behaviours, scenes, runtime, caller's hook, then the start
 * itself, reusing scenes that an earlier start checked.
 */
#include "app/launch/launcher.h"

#include <utility>

#include "composition/subsystems.h"


namespace launch {

Launched& Launched::operator=(Launched&& other) noexcept {
  if (this != &other) {
    // Moving the members one by one would destroy the old game while its runtime still lives, so
    // the old pair ends first.
    end();
    game = std::move(other.game);
    runtime = std::move(other.runtime);
  }
  return *this;
}

void Launched::end() {
  runtime.reset();
  game.reset();
}

Launched start(const rt::Services& services, Scenes& scenes, const Steps& steps) {
  Launched out;
  out.game = std::make_unique<game::Game>(services, game::installSubsystems);
  game::Game& game = *out.game;
  rt::BehaviourRegistry behaviours = game.behaviours();
  if (steps.madeBehaviours) steps.madeBehaviours(game);
  // Scenes a test varies are its own: read, checked and thrown away at every start.
  const bool reuse = scenes.library_ && !steps.tweak;
  std::shared_ptr<const rt::SymbolLibrary> library = reuse ? scenes.library_ : nullptr;
  if (!library) {
    rt::SymbolLibrary read;
    try {
      if (!services.files) throw rt::SceneError(scenes.folder_.string() + ": no files to read the scenes from");
      read = rt::loadScenes(*services.files, scenes.folder_, behaviours);
    } catch (const rt::SceneError& e) {
      // Only loading errors get this type, which lets a caller tell them from a refusal by the
      // game's checks.
      throw SceneLoadError(e.what());
    }
    if (steps.tweak) steps.tweak(read);
    library = std::make_shared<const rt::SymbolLibrary>(std::move(read));
  }
  out.runtime = std::make_unique<rt::Runtime>(library, std::move(behaviours));
  if (steps.beforeStart) steps.beforeStart(game, *out.runtime);
  if (reuse) {
    game.startOnCheckedScenes(*out.runtime);
  } else {
    game.start(*out.runtime);  // the game's checks of the scenes
    // Kept only once start() has returned: scenes that fail the checks throw before this line and
    // are read again next time.
    if (!steps.tweak) scenes.library_ = std::move(library);
  }
  return out;
}

}  // namespace launch
