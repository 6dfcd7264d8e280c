// The game as the executables see it: the behaviour classes it registers, the scene folder it
// reads and the root it starts. The programs wire the platform's services in, hand it the
// composition root's install (composition/subsystems.h) and drive the runtime.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/runtime.h"
#include "runtime/services/services.h"

namespace game {

struct GameState;  // MyVar, the shell's fields and the rest of a game, owned by Game
struct GameContext;

class Game {
 public:
  // Installs the subsystems above the shell and sets the ports the shell calls.
  using Install = std::function<void(rt::BehaviourRegistry&, GameContext&)>;
  Game(rt::Services services, Install install);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Every behaviour class of the game, for the scene loader and the runtime.
  rt::BehaviourRegistry behaviours();
  // The game's behaviours and the scene files of the folder `scenes`, read through the services'
  // files, in a new runtime, not started yet. Throws rt::SceneError for a faulty scene.
  std::unique_ptr<rt::Runtime> buildRuntime(const std::filesystem::path& scenes);
  // The same from scenes loaded before (by a game that ran earlier in this process), checked
  // against this game's behaviours: starting again need not read every file again.
  std::unique_ptr<rt::Runtime> buildRuntime(rt::SymbolLibrary library);
  // Refuses a game whose install left a port unset (MissingPortError naming it), runs the
  // subsystems' checks of the loaded scenes (rt::SceneError on bad data), then builds the root
  // clip `Ads` on `runtime` and enters its frame 1 (the intro).
  void start(rt::Runtime& runtime);
  // The same for scenes that passed those checks in an earlier start of this process (the files
  // have not changed since): only the root is built and entered.
  void startOnCheckedScenes(rt::Runtime& runtime);
  // The application ends normally: the store's held writes are flushed.
  void shutdown();

  const rt::Services& services() const { return services_; }
  GameState& state();
  // The runtime, services and ports every part of the game reaches; the install has set the ports
  // once behaviours() has run.
  GameContext& context();

 private:
  rt::Services services_;
  Install install_;
  std::unique_ptr<GameState> state_;
};

}  // namespace game
