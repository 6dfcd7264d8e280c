// A room screen's inventory with the game's own inspection panel: the strip, caption, pick-up
// sprite, the panel and its twelve recipe clips from the scene files, with their behaviours.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hotspots/hotspots_host.h"
#include "hotspots/kinds.h"
#include "inventory/inspection.h"
#include "platform/disk_files.h"
#include "state/my_var.h"
#include "tests/inventory/fixture.h"

namespace inv::testing {

inline const char* kPanelRootScene = R"({ "symbols": {
  "panel_root": { "children": [
    { "name": "pannals", "symbol": "pannals", "x": 0, "y": 50 },
    { "name": "ntxt", "symbol": "ntxt", "x": 96, "y": 8 },
    { "name": "panel", "symbol": "panel", "x": -500, "y": 70 },
    { "name": "drops", "symbol": "drops", "x": -500, "y": 200 },
    { "name": "called", "symbol": "called", "x": -500, "y": 200 } ] }
} })";

// The inventory's own shell, and its input lock, serve the panel too.
class PanelHost : public InspectionHost {
 public:
  explicit PanelHost(Shell& shell) : shell_(shell) {}
  Inventory* inventory() override { return inventory_; }
  void DisabledFunc() override { shell_.DisabledFunc(); }
  void EnabledFunc() override { shell_.EnabledFunc(); }
  Inventory* inventory_ = nullptr;

 private:
  Shell& shell_;
};

// The note's clue marker is the rooms' own kind: it needs only the flags and the lock.
class ClueHost : public game::hotspots::HotspotsHost {
 public:
  explicit ClueHost(Shell& shell) : shell_(shell) {}
  bool flag(std::string_view name) const override {
    const bool* f = game::MyVar::flag(name);
    return f && *f;
  }
  void setFlag(std::string_view name) override {
    if (bool* f = game::MyVar::flag(name)) *f = true;
  }
  rt::Clip* itemClip(int) override { return nullptr; }
  void coomonremo() override {}
  void subtakeInv(rt::DisplayObject*, int) override {}
  void DisabledFunc() override { shell_.DisabledFunc(); }
  void EnabledFunc() override { shell_.EnabledFunc(); }
  void arrSpliceFun(rt::DisplayObject*, int) override {}
  void endFun(rt::DisplayObject*) override {}
  rt::Clip* root() override { return shell_.root; }
  void trace(std::string_view) override {}

 private:
  Shell& shell_;
};

// The panel's scene files: ui/panel.json and every recipe under panel/.
inline void loadPanelScenes(rt::SymbolLibrary& lib) {
  namespace fs = std::filesystem;
  const fs::path scenes = fs::path(ESCAPE_SOURCE_DIR) / "scenes";
  platform::loadSceneText(lib, readFile((scenes / "ui/panel.json").string()), "ui/panel.json", scenes);
  std::vector<fs::path> recipes;
  for (const auto& e : fs::directory_iterator(scenes / "panel"))
    if (e.path().extension() == ".json") recipes.push_back(e.path());
  std::sort(recipes.begin(), recipes.end());
  for (const auto& f : recipes)
    platform::loadSceneText(lib, readFile(f.string()), "panel/" + f.filename().string(), scenes);
}

class InspectionTest : public InventoryTest {
 protected:
  void SetUp() override {
    game::MyVar::reset_fun();
    const std::string scenes = std::string(ESCAPE_SOURCE_DIR) + "/scenes";
    rt::SymbolLibrary lib;
    platform::loadSceneText(lib, readFile(scenes + "/inventory/inventory.json"), "inventory/inventory.json", scenes);
    loadPanelScenes(lib);
    rt::loadSceneText(lib, kPanelRootScene, "panel_root.json");
    host = std::make_shared<PanelHost>(shell);
    rt::BehaviourRegistry registry;
    addInspectionBehaviours(registry, host);
    game::hotspots::addHotspotBehaviours(registry, std::make_shared<ClueHost>(shell));
    rt::checkLibrary(lib, registry);
    runtime = std::make_unique<rt::Runtime>(std::move(lib), std::move(registry));
    runtime->setTraceSink([this](const std::string& line) { traces.push_back(line); });
    shell.root = &runtime->start("panel_root");
    inventory = std::make_unique<Inventory>(shell);
    host->inventory_ = inventory.get();
  }

  rt::Clip& panel() { return rootClip("panel"); }
  // The recipe clip of the open panel, or nullptr.
  rt::Clip* recipe() {
    rt::DisplayObject* r = panel().child("recipe");
    return rt::asClip(r);
  }
  rt::DisplayObject* recipeChild(const std::string& name) {
    rt::Clip* r = recipe();
    return r ? r->child(name) : nullptr;
  }
  bool flag(std::string_view name) { return *game::MyVar::flag(name); }
  void setFlag(std::string_view name, bool value = true) { *game::MyVar::flag(name) = value; }
  // Opens the panel of an inspectable item with the player's press on it in the strip.
  void inspect(int n) {
    ASSERT_EQ(panel().currentFrame(), 1) << "the panel is open already";
    touch(md(n));
    ASSERT_NE(panel().currentFrame(), 1) << "item " << n << " opened no panel";
  }
  // Selects item n with a press, unless it is selected already.
  void selectItem(int n) {
    if (md(n).currentFrame() != 2) touch(md(n));
    ASSERT_EQ(md(n).currentFrame(), 2) << "item " << n << " not selected";
  }
  void tapTarget(const std::string& target) {
    rt::DisplayObject* t = recipeChild(target);
    ASSERT_NE(t, nullptr) << "no target " << target << " on recipe frame " << recipe()->currentFrame();
    touch(*t);
  }
  void closePanel() {
    rt::DisplayObject* close = panel().child("panelclose");
    ASSERT_NE(close, nullptr);
    touch(*close);
  }

  std::shared_ptr<PanelHost> host;
  std::vector<std::string> traces;
};

}  // namespace inv::testing
