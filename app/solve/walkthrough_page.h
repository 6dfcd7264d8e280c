// The walkthrough page: the solver's solution of a new game as a page for players, in chapters by
// room, each step in a player's words with a small picture of the place where it happens, and
// codes and orders only under a "Show the answer" fold. Beside it, the table the game reads to
// open the page at the player's step (services/walkthrough.h).
#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/solve/solver.h"

namespace solve {

struct WalkthroughOptions {
  std::filesystem::path out;           // the folder written: index.html, steps.txt, the pictures
  std::filesystem::path pageTemplate;  // the page around the steps ({{STEPS}}, {{COUNT}})
  long budget = 200000;
  int pictureWidth = 240, pictureHeight = 144;  // the stage's 5:3, small enough to load fast
};

// One step as the page shows it.
struct PageStep {
  int number = 0;
  std::string chapter;  // the room's label the chapter is named after
  std::string words;    // what to do, with no code or order in it
  std::string answer;   // the code or order, "" when the words say all
  std::string place;    // what the picture shows: "the desk lamp in the Library"
  int picture = 0;      // the picture's number (001.jpg ...)
  std::vector<std::string> needs;  // what the game holds once it is done (steps.txt)
};

// The steps the page shows for a solution, pictures and needs not filled in.
std::vector<PageStep> pageSteps(const SolveResult& result);
// The page's HTML from its template.
std::string pageHtml(const std::string& pageTemplate, const std::vector<PageStep>& steps);
// The table of steps.txt.
std::string stepsTable(const std::vector<PageStep>& steps);
std::string pictureName(int picture);  // "007.jpg"

// escape-solve --walkthrough DIR --template FILE: 0 written, 1 no solution, 2 a fault.
int writeWalkthrough(const WalkthroughOptions& options, std::ostream& out, std::ostream& err);

}  // namespace solve
