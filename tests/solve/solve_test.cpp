// escape-solve against the real game: a new game solved and its solution played again by
// escape-script, a saved game that has lost the last item reported as having no way to the end,
// and a mid-game saved game continued with a hint in words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/script/runner.h"
#include "app/solve/solver.h"

namespace {

namespace fs = std::filesystem;
using solve::SolveResult;

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("escape-solve-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Plays `text` as escape-script does, keeping the saved game in `dir`.
script::Outcome play(const std::string& text, const fs::path& dir) {
  script::RunOptions options;
  options.dataDir = dir;
  std::ostringstream quiet;
  options.out = &quiet;
  return script::runScript(text, "state.escape", options);
}

int solveMain(std::vector<std::string> args, std::string& out) {
  args.insert(args.begin(), "escape-solve");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream o, e;
  const int code = solve::solveMain(static_cast<int>(argv.size()), argv.data(), o, e);
  out = o.str() + e.str();
  return code;
}

TEST(Solve, ANewGameIsSolvedItsSolutionPlaysToTheEndAndALostLastItemIsNoWay) {
  const SolveResult r = solve::solveGame({});
  ASSERT_EQ(r.outcome, SolveResult::Outcome::Solved) << r.message;
  EXPECT_FALSE(r.continued);
  // The chain's last item is handed out and used on the way.
  const auto gains72 = std::find_if(r.steps.begin(), r.steps.end(), [](const solve::Step& s) {
    return std::count(s.gained.begin(), s.gained.end(), 72) > 0;
  });
  ASSERT_NE(gains72, r.steps.end());
  EXPECT_TRUE(std::any_of(gains72, r.steps.end(), [](const solve::Step& s) { return s.item == 72; }));

  TempDir dir;
  const script::Outcome replay = play(solve::solutionScript(r), dir.path);
  EXPECT_EQ(replay.code, 0) << replay.message;

  // The solution played up to the gold bar's pick-up, then the bar lost from the inventory: a
  // saved game with no way to the end.
  std::string text;
  for (const std::string& line : r.start) text += line + "\n";
  for (auto s = r.steps.begin(); s != std::next(gains72); ++s)
    for (const std::string& line : s->lines) text += line + "\n";
  text += "set MyVar.array []\nquit\n";
  TempDir lost;
  const script::Outcome made = play(text, lost.path);
  ASSERT_EQ(made.code, 0) << made.message;
  std::string out;
  EXPECT_EQ(solveMain({"--data-dir", lost.path.string()}, out), 1) << out;
  EXPECT_NE(out.find("no way to the end page"), std::string::npos) << out;
}

TEST(Solve, AMidGameSaveContinuesAndTheHintNamesTheNextUseInWords) {
  TempDir dir;
  // The candle holder opened and its stone taken, with real touches, then the application closed.
  const script::Outcome made = play(
      "launch ads=none rating=off\n"
      "wait 12300\n"
      "press root.play_btn\n"
      "press root.next_btn\n"
      "open open1\n"
      "tap @open1.mc\n"
      "wait 800\n"
      "press @open1.pt1\n"
      "wait 1700\n"
      "expect inventory 1\n"
      "quit\n",
      dir.path);
  ASSERT_EQ(made.code, 0) << made.message;
  const std::string saved = fileText(dir.path / "kestrel06.db");

  std::string out;
  EXPECT_EQ(solveMain({"--hint", "--data-dir", dir.path.string()}, out), 0) << out;
  EXPECT_EQ(out, "Use the Round Stone on the umbrella stand in the Entrance Hall.\n");
  // The player's saved game is only read.
  EXPECT_EQ(fileText(dir.path / "kestrel06.db"), saved);
}

TEST(Solve, HintsSayTheStepInThePlayersWords) {
  struct Case {
    solve::Step step;
    const char* words;
  };
  auto step = [](solve::Step::Kind kind, const char* room, const char* title, int item, std::vector<int> gained,
                 int panel = 0, const char* move = "") {
    solve::Step s;
    s.kind = kind;
    s.room = room;
    s.title = title;
    s.item = item;
    s.gained = std::move(gained);
    s.panel = panel;
    s.move = move;
    return s;
  };
  using K = solve::Step::Kind;
  const std::vector<Case> cases = {
      {step(K::Use, "main", "the porcelain vase", 2, {}), "Use the Small Bone on the porcelain vase in the Entrance Hall."},
      {step(K::Tap, "f1", "the globe", 0, {5}), "Pick up the Pipe from the globe in the Library."},
      {step(K::Tap, "f3", "the portrait", 0, {}), "Tap the portrait in the Study."},
      {step(K::Use, "", "", 4, {}, 6), "Look closely at the Big Leaf and use the Knife on it."},
      {step(K::Dials, "f5", "the pillow", 0, {}, 0, "10 6 8 5 2"), "Set the dials of the pillow in the Bedroom to 10 6 8 5 2."},
      {step(K::Enter, "f7", "", 0, {}), "Go to the Observatory."},
  };
  for (const Case& c : cases) EXPECT_EQ(solve::hint(c.step), c.words);
}

TEST(Solve, BadCommandLinesAreRefused) {
  std::string out;
  EXPECT_EQ(solveMain({"--data-dir"}, out), 2);
  EXPECT_EQ(solveMain({"--budget", "none"}, out), 2);
  EXPECT_EQ(solveMain({"--frobnicate"}, out), 2);
  // A saved game is a folder: a file in its place is refused, not taken for a new game.
  TempDir dir;
  std::ofstream(dir.path / "file") << "not a folder";
  EXPECT_EQ(solveMain({"--data-dir", (dir.path / "file").string()}, out), 2);
  EXPECT_NE(out.find("is not a folder"), std::string::npos) << out;
}

}  // namespace
