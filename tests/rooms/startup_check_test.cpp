// The game refuses to start on rooms that are missing parts, before anything is built.
#include <gtest/gtest.h>

#include "composition/subsystems.h"
#include "platform/disk_files.h"
#include "platform/user_folders.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "shell/game.h"

namespace {

// Cuts one spot out of a copy of a real scene and expects start to throw before a root exists. The
// error has to name both the symbol and the missing child, so that a broken scene can be found
// from the message alone.
TEST(StartUp, BrokenRoomScenesStopTheGameBeforePlay) {
  game::Game game(rt::Services{}, game::installSubsystems);
  rt::BehaviourRegistry behaviours = game.behaviours();
  rt::SymbolLibrary library = platform::loadScenes(platform::scenesFolder(), behaviours);
  // The study's controller, drawn with one spot too few.
  rt::Symbol dor = *library.find("dor_f3");
  std::erase_if(dor.children, [](const rt::ChildSpec& c) { return c.name == "d4" || c.name == "m4"; });
  library.add(dor);
  rt::Runtime runtime(std::move(library), std::move(behaviours));
  try {
    game.start(runtime);
    // Reached only when start returns normally; without it a missing exception would pass
    // unnoticed.
    FAIL() << "the game started";
  } catch (const rt::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("dor_f3"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("d4"), std::string::npos) << e.what();
  }
  EXPECT_EQ(runtime.root(), nullptr);
}

// The counterpart with the same setup and uncut scenes: it shows that the error above comes from
// the removed parts and not from the setup.
TEST(StartUp, TheGamesOwnScenesPassTheChecks) {
  game::Game game(rt::Services{}, game::installSubsystems);
  rt::BehaviourRegistry behaviours = game.behaviours();
  rt::SymbolLibrary library = platform::loadScenes(platform::scenesFolder(), behaviours);
  rt::Runtime runtime(std::move(library), std::move(behaviours));
  EXPECT_NO_THROW(game.start(runtime));
  EXPECT_NE(runtime.root(), nullptr);
}

}  // namespace
