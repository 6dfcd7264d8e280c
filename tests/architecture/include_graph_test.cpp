// The folders of the game include one another in one direction only. The build's include paths
// stop most arrows against it, but not all: a header that no source of its own folder includes is
// never compiled with its folder's paths. This reads every `#include "folder/..."` line of every
// source and header and names each arrow the table below does not allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/services/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// One row a part of the tree: a folder, or a single file that stands apart from its folder, and the
// folders it may include besides its own. The longest matching row decides.
struct Row {
  std::string part;
  std::set<std::string> may;
};

const std::vector<Row>& allowed() {
  static const std::vector<Row> rows = {
      {"runtime", {}},
      {"settings", {}},
      {"state", {"runtime"}},
      {"shell", {"runtime", "state", "settings"}},
      {"inventory", {"runtime", "state", "shell"}},
      {"rooms", {"runtime", "state", "shell"}},
      {"hotspots", {"runtime", "state", "shell", "inventory", "rooms"}},
      {"puzzles", {"runtime", "state", "shell", "inventory", "rooms"}},
      {"services", {"runtime", "state", "shell", "settings"}},
      {"composition", {"runtime", "state", "shell", "inventory", "rooms", "hotspots", "puzzles", "services"}},
      {"platform", {"runtime"}},
      // The browser build's main: it wires the platform into the game as app/ does for the desktop.
      {"platform/web/web_main.cpp", {"runtime", "platform", "composition", "shell", "settings"}},
  };
  return rows;
}

// Folders that wire the game or test it: they may include any folder.
const std::set<std::string> kWiring = {"app", "tests", "bench"};

bool isSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".hpp";
}

const Row* rowOf(const std::vector<Row>& rows, const std::string& file) {
  const Row* best = nullptr;
  for (const Row& row : rows) {
    const bool matches = file == row.part || file.starts_with(row.part + "/");
    if (matches && (!best || row.part.size() > best->part.size())) best = &row;
  }
  return best;
}

std::string firstFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// Every include against the table under `root`, as "file:line includes what (part may include ...)".
// Quoted includes count, and bracketed ones that name a folder of the tree.
std::vector<std::string> arrowsAgainstTheDirection(const fs::path& root, const std::vector<Row>& rows) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::set<std::string> known = kWiring;
  for (const Row& row : rows) known.insert(firstFolder(row.part));
  std::vector<std::string> arrows;
  std::vector<fs::path> files;
  for (const Row& row : rows) {
    const fs::path top = root / firstFolder(row.part);
    if (!fs::is_directory(top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top))
      if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, root).generic_string();
    const Row* row = rowOf(rows, name);
    if (!row) continue;
    const std::string own = firstFolder(row->part);
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[2];
      if (target.find('/') == std::string::npos) continue;  // beside the file itself
      const std::string folder = firstFolder(target);
      if (m[1] == "<" && !known.count(folder)) continue;  // a system or library header
      if (folder == own || row->may.count(folder)) continue;
      std::string may;
      for (const std::string& f : row->may) may += (may.empty() ? "" : ", ") + f;
      arrows.push_back(name + ":" + std::to_string(number) + " includes " + target + " (" + row->part +
                       " may include " + (may.empty() ? "only itself" : may) + ")");
    }
  }
  return arrows;
}

TEST(IncludeGraph, NoFolderOfTheGameIncludesAgainstTheDirection) {
  const std::vector<std::string> arrows = arrowsAgainstTheDirection(ESCAPE_SOURCE_DIR, allowed());
  std::string listed;
  for (const std::string& a : arrows) listed += "\n  " + a;
  EXPECT_TRUE(arrows.empty()) << "includes against the direction:" << listed;
}

TEST(IncludeGraph, EveryFolderWithSourcesHasARow) {
  std::set<std::string> rowFolders;
  for (const Row& row : allowed()) rowFolders.insert(firstFolder(row.part));
  for (const auto& entry : fs::directory_iterator(ESCAPE_SOURCE_DIR)) {
    const std::string folder = entry.path().filename().string();
    if (!entry.is_directory() || folder.starts_with(".") || folder == "build" || folder == "node_modules" ||
        kWiring.count(folder) || rowFolders.count(folder))
      continue;
    bool hasSources = false;
    for (const auto& file : fs::recursive_directory_iterator(entry.path()))
      hasSources = hasSources || (file.is_regular_file() && isSource(file.path()));
    EXPECT_FALSE(hasSources) << folder << "/ holds C++ but has no row in the include table";
  }
}

// A small tree of the same shape: what the check names and what it lets pass.
TEST(IncludeGraph, NamesEachArrowAgainstTheTableWithItsLine) {
  TempDir tree;
  const std::map<std::string, std::string> files = {
      {"state/record.h", "#include \"runtime/display_object.h\"\n"},
      // A header no source of the shell includes: only the text shows the arrow.
      {"shell/unused.h", "#pragma once\n\n#  include \"inventory/inventory.h\"\n"},
      {"shell/game.cpp", "#include \"shell/game.h\"\n#include \"state/record.h\"\n// #include \"rooms/map.h\"\n"},
      {"inventory/inventory.cpp", "#include \"shell/game.h\"\n#include \"local.h\"\n#include <rooms/map.h>\n"},
      {"platform/web/main.cpp", "#include \"shell/game.h\"\n"},
      {"platform/web/web_main.cpp", "#include \"shell/game.h\"\n"},
      {"app/main.cpp", "#include \"inventory/inventory.h\"\n"},
  };
  for (const auto& [name, text] : files) {
    fs::create_directories((tree.path() / name).parent_path());
    writeBytes(tree.path() / name, text);
  }
  EXPECT_EQ(arrowsAgainstTheDirection(tree.path(), allowed()),
            (std::vector<std::string>{
                "inventory/inventory.cpp:3 includes rooms/map.h (inventory may include runtime, shell, state)",
                "platform/web/main.cpp:1 includes shell/game.h (platform may include runtime)",
                "shell/unused.h:3 includes inventory/inventory.h (shell may include runtime, settings, state)",
            }));
}

}  // namespace
