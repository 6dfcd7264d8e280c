// Minimising the game's window sends the game to the background, as losing the focus does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl_application.h"
#include "platform/sdl_frontend.h"
#include "runtime/runtime.h"

namespace {

// Feeds hand-made SDL window events straight to a frontend's handle and records which lifecycle
// events the application's listeners hear. Focus gained comes first, so that there is an active
// state to leave; the same minimise or hide event then arrives twice, and one runtime tick follows
// before the list is compared.
SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(WindowMinimise, MinimisingOrHidingTheWindowDeactivatesTheGameOnce) {
  rt::SymbolLibrary library;
  rt::Symbol root;
  root.name = "root";
  library.add(root);
  rt::Runtime runtime(std::move(library), rt::BehaviourRegistry{});
  runtime.start("root");
  platform::SdlApplication app;
  std::vector<std::string> heard;
  app.listen(rt::AppEvent::Activate, [&](const std::string&) { heard.push_back("activate"); });
  app.listen(rt::AppEvent::Deactivate, [&](const std::string&) { heard.push_back("deactivate"); });
  platform::FrontendOptions options;
  options.app = &app;
  options.vsync = false;
  options.trace = [](const std::string&) {};
  platform::SdlFrontend frontend(options);
  ASSERT_TRUE(frontend.open());

  // The list is cleared for each round but the frontend and application are shared, so the second
  // round also shows that gaining focus activates the game again after a minimise.
  for (Uint8 away : {Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_HIDDEN)}) {
    heard.clear();
    frontend.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), runtime);
    frontend.handle(windowEvent(away), runtime);  // some window managers keep the focus
    frontend.handle(windowEvent(away), runtime);  // and a second one changes nothing
    runtime.tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"activate", "deactivate"})) << int(away);
  }
}

}  // namespace
