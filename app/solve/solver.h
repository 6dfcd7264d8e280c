// escape-solve: a search of the real game, headless, for the player's actions that lead from a
// saved game (or a new one) to the end page.
//
// The search touches the game as a player does, through escape-script's commands: it walks to a
// room or opens a spot, taps what is shown there, selects a held item and taps a target with it,
// looks at an item in the inspection panel, turns the dials of a lock, swaps tiles and drags
// pieces. The dials' faces, the tiles' order and the pieces' outlines are read from the puzzles'
// own data; the item chain orders which items are tried first. An action that changes the saved
// progress (a flag, the inventory, a spot list) is a step; from the state it reaches the search
// goes on, and when a state leads nowhere it goes back to an earlier one through the save record.
#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace solve {

struct Step {
  enum class Kind { Enter, Tap, Use, Dials, Tiles, Pieces };
  Kind kind = Kind::Tap;
  std::string room;     // the room's label (main, f1 ...)
  int spot = 0;         // the spot opened; 0 the room view
  int panel = 0;        // the item looked at in the inspection panel; 0 none
  int item = 0;         // the item used; 0 none
  std::string target;   // what was touched, as a path of the live tree
  std::string move;     // a puzzle's move: the dials' faces, the tiles swapped
  std::string title;    // what the player sees: "the porcelain vase"
  std::vector<int> gained, lost;  // items into and out of the inventory
  bool progress = false;          // it changed the saved progress
  // Part of the solution as a player reads it: progress, or a change of the view (a lid lifted,
  // a dial view opened) that the next progress at the same place came through. The other
  // changes of the view stay in `lines`, so that the solution plays as the search played.
  bool shown = false;
  std::vector<std::string> lines; // the escape-script lines that play it
  size_t actionAt = 0;            // lines before this one walk to the place; from it the step acts
};

struct SolveOptions {
  std::filesystem::path dataDir;  // the saved game to start from; empty or missing: a new game
  long budget = 200000;           // trials (one action tried) before the search gives up
  std::ostream* log = nullptr;    // progress of the search, one line a step
};

struct SolveResult {
  enum class Outcome { Solved, NoWay, GaveUp, CannotStart };
  Outcome outcome = Outcome::CannotStart;
  std::vector<Step> steps;          // from the start to the end page (Solved)
  std::vector<std::string> start;   // the lines that start play: launch, continue or a new game
  bool continued = false;           // the saved game was continued (else a new game)
  long trials = 0, restores = 0, states = 0;
  std::string message;
};

SolveResult solveGame(const SolveOptions& options);

// One line a step: "f1 spot 5 (the desk lamp): use item 14 (Rolling Pin) on rolar_hitted.mc", the
// target named below the view it stands in.
std::string describe(const Step& step);
// The step in a player's words: "Use the Rolling Pin on the desk lamp in the Library."
std::string hint(const Step& step);
// The whole solution as an escape-script file that plays it and checks the end page.
std::string solutionScript(const SolveResult& result);
// "the Entrance Hall" for "main": the room's name as the hints say it.
std::string roomWords(const std::string& label);

// escape-solve [--hint] [--data-dir DIR] [--script FILE] [--budget N] [--verbose]
//   0 the end page was reached (or, with --hint, a step was found), 1 no way exists, 2 a bad
//   command line or a game that cannot start, 3 the search gave up within its budget.
// escape-solve --soak N [--seed S] [--out DIR]: see app/solve/soak.h.
int solveMain(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace solve
