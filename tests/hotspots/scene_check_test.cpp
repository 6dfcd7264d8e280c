// The start-up check of the rows: the game's own scenes pass, and each kind of fault stops the
// game with a message that names the file, the symbol and the row.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "composition/subsystems.h"
#include "hotspots/scene_check.h"
#include "platform/disk_files.h"
#include "platform/user_folders.h"
#include "runtime/scene_loader.h"
#include "shell/game.h"

namespace game::hotspots {
namespace {

// Each test loads the real scene files into a library and hands it to checkHotspotScenes, which
// reports a fault by throwing rt::SceneError. The fault cases first spoil that library in memory:
// childNamed finds a placement inside a symbol, and edit swaps in a changed symbol. The files on
// disk are not touched, so a case depends on the symbol and child names the scenes hold now.
rt::SymbolLibrary gameScenes() {
  // The game is built just to supply its behaviour registry to the loader; the library is returned
  // by value and outlives it.
  Game game(rt::Services{}, game::installSubsystems);
  return platform::loadScenes(platform::scenesFolder(), game.behaviours());
}

// The pointer leads into s.children, so adding or erasing a child can leave it dangling. It is
// null when the name is absent, and the cases dereference it at once: the child they name must
// exist.
rt::ChildSpec* childNamed(rt::Symbol& s, std::string_view name) {
  for (rt::ChildSpec& c : s.children)
    if (c.name == name) return &c;
  return nullptr;
}

// Changes one symbol of the library.
void edit(rt::SymbolLibrary& lib, const std::string& name, const std::function<void(rt::Symbol&)>& change) {
  // find gives read-only access, so the change is made on a copy, and the cases rely on add
  // putting it in place of the symbol of the same name.
  rt::Symbol s = *lib.find(name);
  change(s);
  lib.add(std::move(s));
}

TEST(HotspotSceneCheck, TheGamesScenesHoldEveryRowOnce) {
  const rt::SymbolLibrary lib = gameScenes();
  EXPECT_NO_THROW(checkHotspotScenes(lib));
}

TEST(HotspotSceneCheck, FaultsNameTheFileSymbolAndRow) {
  struct Case {
    const char* what;
    std::function<void(rt::SymbolLibrary&)> breakIt;
    // Each part is searched for separately, so their order here does not matter.
    std::vector<std::string> message;  // parts the message must hold
  };
  const std::vector<Case> cases = {
      {"a row placed nowhere",
       [](rt::SymbolLibrary& lib) {
         edit(lib, "spot_main_m5", [](rt::Symbol& s) {
           std::erase_if(s.children, [](const rt::ChildSpec& c) { return c.name == "stone_hitted"; });
         });
       },
       {"row 'stone_hitted'", "stands nowhere"}},
      {"a row placed twice",
       [](rt::SymbolLibrary& lib) {
         // The const_cast only lets childNamed accept the symbol, which is just read here. The
         // original stays in spot_f2_m5, so the copy in spot_f2_m2 is the second placement.
         rt::ChildSpec copy = *childNamed(*const_cast<rt::Symbol*>(lib.find("spot_f2_m5")), "wood_taken");
         edit(lib, "spot_f2_m2", [&](rt::Symbol& s) { s.children.push_back(copy); });
       },
       {"closeups/f2.json", "row 'wood_taken'", "more than once"}},
      {"an unlock frame that is not the row's",
       [](rt::SymbolLibrary& lib) {
         edit(lib, "hs_pipe_hitted", [](rt::Symbol& s) {
           // The end label and the art list move to 8 along with the frame count, so the clip
           // agrees with itself and only disagrees with its row.
           s.frames = 8;
           s.labels["end"] = 8;
           s.art.resize(8);
         });
       },
       {"hotspots/f1.json", "symbol 'hs_pipe_hitted'", "row 'pipe_hitted'", "needs 5 frames, has 8"}},
      {"a reward missing from the reveal frame",
       [](rt::SymbolLibrary& lib) {
         // The reward is still in the symbol, but on frame 7 alone, one short of the frame 8 the
         // message asks for.
         edit(lib, "hs_open3", [](rt::Symbol& s) { childNamed(s, "pt1")->lastFrame = 7; childNamed(s, "pt1")->firstFrame = 7; });
       },
       {"symbol 'hs_open3'", "row 'open3'", "needs the child 'pt1' on frame 8"}},
      {"a knife target whose child is mc, not mc2",
       [](rt::SymbolLibrary& lib) { edit(lib, "hs_nife3_hitted", [](rt::Symbol& s) { childNamed(s, "mc2")->name = "mc"; }); },
       {"row 'nife3_hitted'", "needs the child 'mc2' on frame 1"}},
      {"the wrong kind",
       [](rt::SymbolLibrary& lib) { edit(lib, "hs_wood_taken", [](rt::Symbol& s) { s.behaviour = "PickUpPicture"; }); },
       {"row 'wood_taken'", "must have the behaviour PickUp"}},
      {"a row that retires a spot, out of its close-up view",
       [](rt::SymbolLibrary& lib) {
         // Copied before the erase below, which would invalidate the pointer. The row still stands
         // exactly once, so the wrong view is what is left to report.
         rt::ChildSpec moved = *childNamed(*const_cast<rt::Symbol*>(lib.find("spot_main_m6")), "open4");
         edit(lib, "spot_main_m6", [](rt::Symbol& s) {
           std::erase_if(s.children, [](const rt::ChildSpec& c) { return c.name == "open4"; });
         });
         edit(lib, "spot_main_m1", [&](rt::Symbol& s) { s.children.push_back(moved); });
       },
       {"symbol 'spot_main_m1'", "row 'open4'", "frame 2 of close-up view m6"}},
      {"a three-state display without its s1",
       [](rt::SymbolLibrary& lib) {
         edit(lib, "hs_show_axe_hitted", [](rt::Symbol& s) { s.labels.erase("s1"); });
       },
       {"row 'show_axe_hitted'", "needs the label \"s1\" on frame 3"}},
      {"a hotspot clip with a name the table lacks",
       [](rt::SymbolLibrary& lib) {
         edit(lib, "spot_f2_m5", [](rt::Symbol& s) {
           // The original wood_taken stays, so no row goes missing; the extra clip has the same
           // symbol and differs by name alone.
           rt::ChildSpec extra = *childNamed(s, "wood_taken");
           extra.name = "wood2_taken";
           s.children.push_back(extra);
         });
       },
       {"symbol 'spot_f2_m5'", "child 'wood2_taken'", "must be named by a row"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded anew for each case, so that one fault cannot hide or cause the message of the next.
    rt::SymbolLibrary lib = gameScenes();
    c.breakIt(lib);
    try {
      checkHotspotScenes(lib);
      // Reached only if the check did not throw. It records the failure without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "no fault found";
    } catch (const rt::SceneError& e) {
      for (const std::string& part : c.message)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what() << "\nlacks: " << part;
    }
  }
}

}  // namespace
}  // namespace game::hotspots
