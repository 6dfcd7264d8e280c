// How every program starts the game: the outside services in, then the game, its runtime built
// from the scenes, the game started. The window, the browser, escape-script and the test harnesses
// bring their own services and frontend; the order of the steps between is written here once.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "runtime/services/services.h"
#include "shell/game.h"

namespace launch {

// A scene file that cannot be read or built, found while loading (the game's own checks of the
// loaded scenes, run as it starts, throw a plain rt::SceneError).
class SceneLoadError : public rt::SceneError {
 public:
  using rt::SceneError::SceneError;
};

// What a program does between the steps of a start.
struct Steps {
  // The game's behaviours are made (its ports set), its scenes not yet loaded: a test replaces
  // a port here.
  std::function<void(game::Game&)> madeBehaviours;
  // The scenes are loaded, the runtime not built yet: a test varies a screen here. Scenes changed
  // so are read and checked anew at every start and never kept.
  std::function<void(rt::SymbolLibrary&)> tweak;
  // The runtime is built, the game not started: the services' timers and the keyboard attach to
  // it here, and the browser sends the page its table of pictures.
  std::function<void(game::Game&, rt::Runtime&)> beforeStart;
};

struct Launched;

// The scene files of one folder, read and checked by the first start that uses them and kept for
// the starts after it in the same process (a relaunch, the monkey's episodes): the files have not
// changed, so a new game starts from the same scenes without reading or checking them again.
class Scenes {
 public:
  explicit Scenes(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }
  // Whether a start has read and checked them.
  bool loaded() const { return library_ != nullptr; }

 private:
  friend Launched start(const rt::Services&, Scenes&, const Steps&);
  std::filesystem::path folder_;
  // As the game's checks passed them; every runtime started from them shares them.
  std::shared_ptr<const rt::SymbolLibrary> library_;
};

// A started game. The runtime goes before the game it plays.
struct Launched {
  std::unique_ptr<game::Game> game;
  std::unique_ptr<rt::Runtime> runtime;

  Launched() = default;
  Launched(Launched&&) = default;
  Launched& operator=(Launched&& other) noexcept;
  ~Launched() { end(); }
  // Ends the runtime and then the game (without the application's Exiting: the caller says it).
  void end();
};

// Makes the game on `services`, builds its runtime from `scenes` and starts it (the intro).
// Throws SceneLoadError for a scene file that cannot be loaded and rt::SceneError for loaded
// scenes the game's checks refuse, each naming the file and symbol; nothing of the start is left.
Launched start(const rt::Services& services, Scenes& scenes, const Steps& steps = {});

}  // namespace launch
