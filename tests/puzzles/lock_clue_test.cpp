// The clues of a dial lock must read as its dials do: a clue that writes the code in other signs
// than the faces show leaves the player turning dials to no end.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/dial_lock_table.h"
#include "runtime/scene_loader.h"
#include "shell/game.h"

namespace {

const rt::SymbolLibrary& library() {
  static const rt::SymbolLibrary lib = [] {
    game::Game game(rt::Services{});
    return rt::loadScenes(game::scenesFolder(), game.behaviours());
  }();
  return lib;
}

std::vector<std::string> textsOn(const rt::Symbol& symbol, int frame) {
  std::vector<std::string> out;
  if (frame < 1 || frame > static_cast<int>(symbol.art.size())) return out;
  for (rt::ArtId id : symbol.art[static_cast<size_t>(frame - 1)]) {
    const rt::ArtSpec& art = library().art(id);
    if (art.kind == rt::ArtSpec::Kind::Text) out.push_back(art.text);
  }
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A dial's face is named by the first text drawn on its frame (its count, "3/7", comes after).
std::string faceName(const rt::Symbol& dial, int frame) {
  const std::vector<std::string> texts = textsOn(dial, frame);
  return texts.empty() ? "" : texts.front();
}

const rt::Symbol& dialOf(const std::string& lock) {
  const rt::Symbol* symbol = library().find("lock_" + lock);
  if (!symbol) throw std::runtime_error("no symbol lock_" + lock);
  for (const rt::ChildSpec& child : symbol->children)
    if (child.name == "d1") return *library().find(child.symbol);
  throw std::runtime_error("lock_" + lock + " has no dial d1");
}

// The code a clue shows: the words of its texts that name faces of the dial, in drawing order.
std::string codeOn(const std::string& clue, const rt::Symbol& dial) {
  std::set<std::string> faces;
  for (int f = 1; f <= dial.frames; ++f) faces.insert(faceName(dial, f));
  const rt::Symbol* symbol = library().find(clue);
  if (!symbol) return "(no symbol " + clue + ")";
  std::string code;
  for (const std::string& text : textsOn(*symbol, 1)) {
    const std::vector<std::string> ws = words(text);
    bool allFaces = !ws.empty();
    for (const std::string& w : ws) allFaces = allFaces && faces.count(w);
    if (allFaces)
      for (const std::string& w : ws) code += (code.empty() ? "" : " ") + w;
  }
  return code;
}

struct ClueCase {
  const char* lock;
  const char* clue;  // the symbol that shows the code
};

// The book safe's code is told twice: on the note read in the inspection panel and on the
// study's bookend.
const ClueCase kClues[] = {
    {"dial5b", "recipe_71"},
    {"dial5b", "clue_dial5b"},
};

TEST(LockClues, EachClueShowsTheTargetFacesAsTheDialsNameThem) {
  for (const ClueCase& c : kClues) {
    const game::puzzles::DialLockSpec* lock = game::puzzles::dialLockNamed(c.lock);
    ASSERT_NE(lock, nullptr) << c.lock;
    const rt::Symbol& dial = dialOf(c.lock);
    std::string want;
    for (int face : lock->targets) want += (want.empty() ? "" : " ") + faceName(dial, face);
    EXPECT_EQ(codeOn(c.clue, dial), want) << c.clue << " does not tell the code of " << c.lock
                                          << " in the signs of its dials";
  }
}

}  // namespace
