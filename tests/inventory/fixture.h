// A room screen's inventory on its own: the game's strip, caption and pick-up sprite from the scene
// files, a thirteen-frame inspection panel, and a shell that records what the inventory asks of it.
#pragma once
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/inventory.h"
#include "platform/disk_files.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "state/my_var.h"
#include "state/item_count.h"

namespace inv::testing {

// The fixture runs a real Inventory on a real runtime, with Shell in place of the game around it.
// SetUp resets the game state, loads the scenes, starts the root clip and only then builds the
// inventory. A test usually fills MyVar::array through enterWith, acts through touch, and reads
// the result back from the clips, the list and Shell's records. MyVar is static state shared by
// all tests in the process, so nothing in it may be assumed to be fresh without the reset.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  // A file that cannot be opened adds no characters, so the caller gets an empty string and no
  // error from here.
  s << in.rdbuf();
  return s.str();
}

// The symbols pannals, ntxt, drops and called are not defined here and have to come from
// inventory.json. The panel has art from frame 2 on, so on frame 1 it shows nothing.
inline const char* kRootScene = R"({ "symbols": {
  "test_root": { "children": [
    { "name": "pannals", "symbol": "pannals", "x": 0, "y": 50 },
    { "name": "ntxt", "symbol": "ntxt", "x": 96, "y": 8 },
    { "name": "panel", "symbol": "test_panel", "x": 212, "y": 70 },
    { "name": "drops", "symbol": "drops", "x": -500, "y": 200 },
    { "name": "called", "symbol": "called", "x": -500, "y": 200 } ] },
  "test_panel": { "frames": 13, "autoplay": false,
    "art": [ { "rect": [0, 0, 200, 200], "fill": "#ffffff", "frames": [2, 13] } ] },
  "test_panel_bare": { "autoplay": false }
} })";

// Its root stays null until SetUp fills it, and the two lock calls dereference it. Locking
// switches off the mouse for the root and for its children.
class Shell : public InventoryHost {
 public:
  rt::Clip* root = nullptr;
  std::vector<std::string> sounds;
  // A count, not a flag, so that a test can tell one stop from several.
  int clockStops = 0;
  bool finished = false;
  rt::Clip* inventoryRoot() override { return root; }
  void DisabledFunc() override { root->mouseEnabled = root->mouseChildren = false; }
  void EnabledFunc() override { root->mouseEnabled = root->mouseChildren = true; }
  void playSound(const std::string& asset) override { sounds.push_back(asset); }
  void stopPlayClock() override { ++clockStops; }
  void markGameFinished() override { finished = true; }
};

class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::MyVar::reset_fun();
    const std::string scenes = std::string(ESCAPE_SOURCE_DIR) + "/scenes";
    rt::SymbolLibrary lib;
    platform::loadSceneText(lib, readFile(scenes + "/inventory/inventory.json"), "inventory/inventory.json", scenes);
    rt::loadSceneText(lib, kRootScene, "test_root.json");
    runtime = std::make_unique<rt::Runtime>(std::move(lib), rt::BehaviourRegistry{});
    // Set before the inventory is built, so that inventoryRoot() already has a clip to return.
    shell.root = &runtime->start("test_root");
    inventory = std::make_unique<Inventory>(shell);
  }

  // The first room screen of a game holding `items` (newest first).
  void enterWith(std::vector<int> items) {
    game::MyVar::array.clear();
    // The order is kept: with {5, 3}, item 5 is entry 0 and item 3 entry 1. The int type is named
    // outright, so the entry holds a number.
    for (int n : items) game::MyVar::array.emplace_back(std::in_place_type<int>, n);
    inventory->restore();
  }

  std::vector<int> held() const {
    std::vector<int> out;
    for (const auto& e : game::MyVar::array) out.push_back(game::itemNumber(e, -1));
    return out;
  }

  // Items count from 1 and slot markers from 0. These helpers dereference at once, so the clip
  // asked for must exist.
  rt::Clip& md(int n) { return *inventory->itemClip(n); }
  rt::Clip& nn(int k) { return *inventory->slotMarker(k); }
  rt::Clip& rootClip(const char* name) { return *inventory->rootChild(name); }
  rt::DisplayObject& content() { return *inventory->content(); }
  // The frame after the last item's is reported as "end", any other as its number, so frame 5
  // gives "5".
  std::string caption() { return rootClip("ntxt").currentFrame() == game::kItemCount + 1 ? "end" : std::to_string(rootClip("ntxt").currentFrame()); }
  bool locked() const { return runtime->inputLocked(); }

  // A player's touch on the middle of an object, through the input path.
  void touch(const rt::DisplayObject& object) { touchAt(centreOf(object)); }
  // One touch takes two ticks, one after the press and one after the release, so what a test reads
  // next has already moved on by both.
  void touchAt(rt::Point p) {
    runtime->pointerDown(p.x, p.y);
    runtime->tick();
    runtime->pointerUp(p.x, p.y);
    runtime->tick();
  }
  static rt::Point centreOf(const rt::DisplayObject& object) {
    // For the test panel, placed at (212, 70) with art 200 by 200, the centre is (312, 170).
    const rt::Rect b = object.stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  rt::DisplayObject& arrow(const char* name) { return *rootClip("pannals").child(name); }

  // Which items show frame 2, and which markers are lit.
  std::vector<int> selected() {
    std::vector<int> out;
    for (int n = 1; n <= game::kItemCount; ++n)
      if (md(n).currentFrame() == 2) out.push_back(n);
    return out;
  }
  std::vector<int> litMarkers() {
    std::vector<int> out;
    // Ends at the first slot without a marker, so the number of slots is not repeated here.
    for (int k = 0; inventory->slotMarker(k); ++k)
      if (nn(k).currentFrame() == 2) out.push_back(k);
    return out;
  }
  // Every held item stands on its slot's marker.
  void expectLaidOut() {
    const auto list = held();
    // Needs a marker for every held item, so the list must not be longer than the strip.
    for (size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(md(list[k]).x, nn(static_cast<int>(k)).x) << "item " << list[k] << " in slot " << k;
      EXPECT_EQ(md(list[k]).y, nn(static_cast<int>(k)).y) << "item " << list[k] << " in slot " << k;
    }
  }

  // Members are destroyed in reverse order: the inventory goes first, while the runtime and the
  // shell it was given still exist.
  Shell shell;
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<Inventory> inventory;
};

}  // namespace inv::testing
