// The clues of a dial lock must read as its dials do: a clue that writes the code in other signs
// than the faces show leaves the player turning dials to no end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/dial_lock_table.h"
#include "tests/puzzles/game_library.h"

namespace {

using puzzle_art::library;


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

// A word read as a number, in Arabic or Roman numerals; 0 when it is neither.
int numberIn(const std::string& word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return word.size() < 6 ? std::stoi(word) : 0;
  const std::string roman = "IVXLCDM";
  const int values[] = {1, 5, 10, 50, 100, 500, 1000};
  int total = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const size_t k = roman.find(word[i]);
    if (k == std::string::npos) return 0;
    const size_t next = i + 1 < word.size() ? roman.find(word[i + 1]) : std::string::npos;
    total += next != std::string::npos && values[next] > values[k] ? -values[k] : values[k];
  }
  return total;
}

// The faces a clue names, as frames of the dial, in drawing order: a word names a face when it is
// the face's name, or, on a dial of numbers, when it is the same number in other numerals.
std::vector<int> facesNamedOn(const rt::Symbol& clue, int frame, const rt::Symbol& dial) {
  std::vector<std::string> faces;
  bool numbers = true;
  for (int f = 1; f <= dial.frames; ++f) {
    faces.push_back(faceName(dial, f));
    numbers = numbers && numberIn(faces.back()) > 0;
  }
  std::vector<int> named;
  for (const std::string& text : textsOn(clue, frame))
    for (const std::string& w : words(text))
      for (size_t f = 0; f < faces.size(); ++f)
        if (w == faces[f] || (numbers && numberIn(w) > 0 && numberIn(w) == numberIn(faces[f]))) {
          named.push_back(static_cast<int>(f + 1));
          break;
        }
  return named;
}

struct ClueCase {
  const char* lock;
  const char* clue;  // the symbol that shows the code
  int frame;         // the frame of it that shows the code
};

// The strongbox's slip and the crate's note write the code in other numerals than the dials; the
// book safe's code is told three times: on the note read in the inspection panel, on the study's
// bookmark and in the candelabra's cup. The star lock's clue is pictures and is not read here.
const ClueCase kClues[] = {
    {"dial5", "clue_dial5", 1},
    {"dial6", "setpiece_coin_hitted", 5},
    {"dial5b", "recipe_71", 1},
    {"dial5b", "clue_dial5b", 1},
    {"dial5b", "setpiece_bend_hitted", 22},
};

TEST(LockClues, EachClueNamesTheTargetFacesOfItsLock) {
  for (const ClueCase& c : kClues) {
    const game::puzzles::DialLockSpec* lock = game::puzzles::dialLockNamed(c.lock);
    ASSERT_NE(lock, nullptr) << c.lock;
    const rt::Symbol* clue = library().find(c.clue);
    ASSERT_NE(clue, nullptr) << c.clue;
    EXPECT_EQ(facesNamedOn(*clue, c.frame, dialOf(c.lock)), lock->targets)
        << c.clue << " does not tell the code of " << c.lock << " in signs its dials show";
  }
}

}  // namespace
