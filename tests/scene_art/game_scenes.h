// The game's scene files read as data, for tests of the art itself: every file under scenes/,
// without the whole-library checks (those need the game's behaviour classes, which the game's own
// tests load with it).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/scene_loader.h"
#include "runtime/symbol.h"

namespace scene_art {

inline const std::filesystem::path kSource = ESCAPE_SOURCE_DIR;

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline rt::SymbolLibrary gameScenes() {
  namespace fs = std::filesystem;
  rt::SymbolLibrary library;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "scenes"))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) rt::loadSceneText(library, readFile(f), fs::relative(f, kSource).string());
  return library;
}

inline const rt::Symbol& symbol(const rt::SymbolLibrary& lib, const std::string& name) {
  const rt::Symbol* s = lib.find(name);
  if (!s) throw std::runtime_error("no symbol " + name);
  return *s;
}

inline std::vector<const rt::ArtSpec*> artOf(const rt::SymbolLibrary& lib, const rt::Symbol& s, int frame) {
  std::vector<const rt::ArtSpec*> out;
  for (rt::ArtId id : s.art.at(static_cast<size_t>(frame - 1))) out.push_back(&lib.art(id));
  return out;
}

}  // namespace scene_art
