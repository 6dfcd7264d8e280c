// The game's real scenes for the frontend's benchmarks, with every behaviour class standing in as
// a plain clip: what is measured is drawing, not the game's scripts.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"

namespace benchscenes {

inline std::filesystem::path folder() { return std::filesystem::path(ESCAPE_SOURCE_DIR) / "scenes"; }

inline std::unique_ptr<rt::Runtime> load() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder()))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  rt::SymbolLibrary library;
  for (const auto& f : files) {
    std::ifstream in(f);
    std::stringstream text;
    text << in.rdbuf();
    rt::loadSceneText(library, text.str(), f.filename().string());
  }
  rt::BehaviourRegistry registry;
  for (const auto& [name, symbol] : library.symbols())
    if (!symbol.behaviour.empty() && !registry.find(symbol.behaviour))
      registry.add(symbol.behaviour, rt::Behaviour{[](rt::Runtime& r, const rt::Symbol& s) {
                     return std::make_shared<rt::Clip>(r, s);
                   }, {}});
  return std::make_unique<rt::Runtime>(std::move(library), std::move(registry));
}

// The root on the first room screen.
inline std::unique_ptr<rt::Runtime> roomScreen() {
  auto runtime = load();
  rt::Clip& root = runtime->start("Ads");
  root.gotoAndStop(4);
  // The game fades these black covers out on entering a room; without its scripts, hide them.
  for (const char* cover : {"BlackTween", "BlackTween1"})
    if (rt::DisplayObject* o = root.child(cover)) o->visible = false;
  return runtime;
}

}  // namespace benchscenes
