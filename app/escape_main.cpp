// escape: the game in a window.
//
// Opens the window first (so a machine with no display is told so at once), then builds the
// game's services, loads the scenes, starts the game and runs the frame loop until the window is
// closed or the game ends the application.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/sdl_application.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_frontend.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "runtime/services/services.h"
#include "shell/game.h"

int main(int, char**) {
  auto trace = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };

  platform::SdlApplication app;
  platform::FrontendOptions options;
  options.title = "Escape";
  options.app = &app;
  options.sdlApp = &app;
  options.trace = trace;
  options.sources = platform::ArtSources::defaults();
  options.sources.scenes = game::scenesFolder();
  platform::SdlFrontend frontend(options);
  std::string error;
  if (!frontend.open(&error)) {
    std::fprintf(stderr, "escape: no display available; use escape-script for headless runs\n");
    return platform::kExitNoDisplay;
  }

  platform::SdlAudio audio(trace);
  rt::Services services;
  services.audio = &audio;
  services.app = &app;

  try {
    game::Game game(services);
    rt::BehaviourRegistry behaviours = game.behaviours();
    rt::SymbolLibrary library = rt::loadScenes(game::scenesFolder(), behaviours);
    rt::Runtime runtime(std::move(library), std::move(behaviours));
    runtime.setTraceSink(trace);
    game.start(runtime);
    return frontend.run(runtime, [&game] { game.shutdown(); });
  } catch (const rt::SceneError& e) {
    std::fprintf(stderr, "escape: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "escape: %s\n", e.what());
    return 1;
  }
}
