// The walkthrough page the build makes: every step of the solver's solution, in order, each with
// its picture and codes only under the answer fold; and the walk button of a game continued from
// a mid-game save opening it at the step that save has reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "app/script/runner.h"
#include "app/solve/solver.h"
#include "app/solve/walkthrough_page.h"
#include "platform/browser_sdl.h"
#include "platform/disk_files.h"
#include "services/walkthrough.h"

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string html(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
  return out;
}

// One solution for the whole file: the search is the slow part.
const solve::SolveResult& solution() {
  static const solve::SolveResult result = solve::solveGame({});
  return result;
}

fs::path pages() { return platform::SdlBrowser::defaultPagesFolder(); }

TEST(WalkthroughPage, TheBuiltPageHoldsEveryStepOfTheSolutionInOrderEachWithItsPicture) {
  ASSERT_EQ(solution().outcome, solve::SolveResult::Outcome::Solved) << solution().message;
  ASSERT_FALSE(pages().empty()) << "the build makes pages/ beside the test";
  const fs::path folder = pages() / "walkthrough";
  const std::string page = fileText(folder / "index.html");
  ASSERT_FALSE(page.empty());

  const std::vector<solve::PageStep> steps = solve::pageSteps(solution());
  const long shown = std::count_if(solution().steps.begin(), solution().steps.end(),
                                   [](const solve::Step& s) { return s.shown; });
  ASSERT_EQ(static_cast<long>(steps.size()), shown);

  // Each step's item, in order, with its words, a picture that is there, and the code only
  // inside the fold.
  size_t at = 0;
  int answers = 0;
  for (const solve::PageStep& s : steps) {
    SCOPED_TRACE("step " + std::to_string(s.number) + ": " + s.words);
    const std::string id = "id=\"step-" + std::to_string(s.number) + "\"";
    const size_t start = page.find(id, at);
    ASSERT_NE(start, std::string::npos) << "missing or out of order";
    const size_t end = page.find("</li>", start);
    ASSERT_NE(end, std::string::npos);
    const std::string item = page.substr(start, end - start);
    EXPECT_NE(item.find(html(s.words)), std::string::npos) << item;
    std::smatch picture;
    ASSERT_TRUE(std::regex_search(item, picture, std::regex("<img src=\"([0-9]{3}\\.jpg)\""))) << item;
    EXPECT_GT(fs::file_size(folder / picture[1].str()), 1000u) << picture[1];
    if (!s.answer.empty()) {
      ++answers;
      const size_t fold = item.find("<details class=\"answer\"><summary>Show the answer</summary>");
      ASSERT_NE(fold, std::string::npos) << item;
      EXPECT_GT(item.find(html(s.answer)), fold);
    }
    at = end;
  }
  EXPECT_EQ(page.find("id=\"step-" + std::to_string(steps.size() + 1) + "\""), std::string::npos);
  // The four dial locks and the tile swap keep their codes and order under the fold, and no code
  // stands in the words.
  EXPECT_EQ(answers, 5);
  for (const solve::Step& s : solution().steps)
    if (s.kind == solve::Step::Kind::Dials) {
      const size_t code = page.find(html(s.move));
      ASSERT_NE(code, std::string::npos) << s.move;
      const size_t opened = page.rfind("<details", code), closed = page.rfind("</details>", code);
      ASSERT_NE(opened, std::string::npos) << s.move;
      EXPECT_TRUE(closed == std::string::npos || closed < opened) << "the code " << s.move << " stands outside a fold";
    }

  // The game's table beside it: one line a step, each needing something a game can hold.
  std::string error;
  const auto table = game::services::WalkthroughTable::read(platform::DiskFiles{}, folder / "steps.txt", &error);
  ASSERT_TRUE(table) << error;
  ASSERT_EQ(table->steps().size(), steps.size());
  for (const auto& s : table->steps()) EXPECT_FALSE(s.needs.empty()) << "step " << s.number;
}

TEST(WalkthroughPage, TheWalkButtonOfAGameContinuedFromAMidGameSaveOpensThePageAtItsStep) {
  ASSERT_EQ(solution().outcome, solve::SolveResult::Outcome::Solved) << solution().message;
  const auto table = game::services::WalkthroughTable::read(platform::DiskFiles{}, pages() / "walkthrough" / "steps.txt");
  ASSERT_TRUE(table);
  // A step about half way whose next step brings something new.
  const auto& rows = table->steps();
  size_t k = rows.size() / 2;
  while (k + 1 < rows.size() && rows[k - 1].needs == rows[k].needs) ++k;
  const int played = static_cast<int>(k);  // steps 1..k played

  std::string text;
  for (const std::string& line : solution().start) text += line + "\n";
  int shown = 0;
  for (const solve::Step& s : solution().steps) {
    if (shown == played) break;
    for (const std::string& line : s.lines) text += line + "\n";
    if (s.shown) ++shown;
  }
  text += "relaunch\nwait 13000\ntap root.loadbtn\nwait 1500\n"
          "set MyVar.screenDismiss true\ntap root.walk_btn\n"
          "expect url walkthrough/index.html#step-" + std::to_string(played + 1) + "\n";
  const fs::path dir = fs::temp_directory_path() / ("escape-walkthrough-test-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  script::RunOptions options;
  options.dataDir = dir;
  std::ostringstream quiet;
  options.out = &quiet;
  const script::Outcome outcome = script::runScript(text, "mid-game.escape", options);
  EXPECT_EQ(outcome.code, 0) << outcome.message;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
