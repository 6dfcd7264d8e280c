// escape-monkey: the same seed plays the same game; a broken invariant is reported with its event
// and written as a replay that meets it again; the invariants as scripts check them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/monkey/monkey.h"
#include "app/script/runner.h"
#include "tests/script/outcome_cases.h"

namespace {

namespace fs = std::filesystem;

class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("monkey-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(MonkeyTest, SameSeedPlaysTheSameGame) {
  script::MonkeyOptions options;
  options.seed = 11;
  options.events = 200;
  options.episode = 80;  // two episode changes on the way
  options.failureFolder = dir_ / "failure";
  std::ostringstream first, second;
  const script::MonkeyOutcome a = script::runMonkey(options, &first);
  const script::MonkeyOutcome b = script::runMonkey(options, &second);
  EXPECT_TRUE(a.ok) << a.what;
  EXPECT_EQ(first.str(), second.str());
  EXPECT_GT(a.stats.eventsInPlay, 0);
  EXPECT_EQ(a.stats.flags, b.stats.flags);
  options.seed = 12;
  std::ostringstream other;
  script::runMonkey(options, &other);
  EXPECT_NE(first.str(), other.str());
}

// A saved game whose inventory holds item 5 while its pick-up flag is false: once the monkey
// continues it, the invariant of held items fails, and the replay meets the same failure.
TEST_F(MonkeyTest, FailureNamesItsEventAndItsReplayMeetsItAgain) {
  script::RunOptions make;
  make.dataDir = dir_ / "start";
  fs::create_directories(make.dataDir);
  const script::Outcome made =
      script::runScript("launch rating=off ads=none\nstore lastFrame 4\nstore array [5]\nstore pipe_taken false\nquit\n", "make.escape", make);
  ASSERT_EQ(made.code, 0) << made.message;

  // Not every seed continues the game before it starts a new one: the first of a few that does. Short
  // episodes put the failure past the first, so the replay starts from a saved game of the run.
  script::MonkeyOptions options;
  options.events = 200;
  options.episode = 5;
  options.startFrom = make.dataDir;
  options.failureFolder = dir_ / "failure";
  script::MonkeyOutcome o;
  for (options.seed = 1; options.seed <= 12 && o.ok; ++options.seed) o = script::runMonkey(options);
  ASSERT_FALSE(o.ok);
  EXPECT_EQ(o.what, "item 5 held without pipe_taken");
  EXPECT_GE(o.event, 1);
  EXPECT_TRUE(o.replayed);
  EXPECT_TRUE(fs::exists(options.failureFolder / "store"));

  // Played by hand as the replay's header says, it stops at its last event with the same words.
  std::ifstream in(o.replay);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("event " + std::to_string(o.event) + ": item 5 held without pipe_taken"),
            std::string::npos);
  script::RunOptions replay;
  replay.dataDir = dir_ / "replay-store";
  fs::copy(options.failureFolder / "store", replay.dataDir, fs::copy_options::recursive);
  const script::Outcome r = script::runScriptFile(o.replay, replay);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.message.find("expected every invariant to hold but saw item 5 held without pipe_taken"),
            std::string::npos)
      << r.message;
}

// From a game saved beside the final door with its last item used (the door opens when next
// shown, as continue shows it), random play reaches the end page, its Play again and what
// follows, and every invariant holds there too.
TEST_F(MonkeyTest, PlaysOnFromTheFinalDoor) {
  script::RunOptions make;
  make.dataDir = dir_ / "start";
  fs::create_directories(make.dataDir);
  const script::Outcome made = script::runScript(
      "launch rating=off ads=none\nwait 12300\npress root.play_btn\npress root.next_btn\nwait 2500\ngoto f7\n"
      "wait 3000\nset gold_hitted true\nsave\nquit\n",
      "make.escape", make);
  ASSERT_EQ(made.code, 0) << made.message;
  script::MonkeyOptions options;
  options.events = 400;
  options.startFrom = make.dataDir;
  options.failureFolder = dir_ / "failure";
  long endPages = 0;
  for (options.seed = 1; options.seed <= 6 && endPages == 0; ++options.seed) {
    const script::MonkeyOutcome o = script::runMonkey(options);
    ASSERT_TRUE(o.ok) << "seed " << options.seed << ", event " << o.event << ": " << o.what;
    endPages += o.stats.endPages;
  }
  EXPECT_GT(endPages, 0);
}

TEST_F(MonkeyTest, CommandLine) {
  const std::string missing = (dir_ / "no such folder").string();
  const std::vector<std::vector<std::string>> bad = {
      {"--seed"}, {"--events", "0"}, {"--events", "many"}, {"--seed", ""}, {"--from", missing}, {"--speed", "3"},
  };
  for (const auto& words : bad) {
    std::vector<std::string> args = {"escape-monkey"};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    EXPECT_EQ(script::monkeyMain(static_cast<int>(argv.size()), argv.data(), out, err), 2) << words[0];
    EXPECT_FALSE(err.str().empty());
  }
}

// `progress reached` gives a script the progress of the game before it; a continue that comes
// back without it fails, a new game starts afresh, and so does a game that ended finished.
TEST(Invariants, ProgressKeptWithinAGame) {
  const std::string continueWithout =
      "launch rating=off ads=none\nstore lastFrame 4\nrelaunch\nwait 12300\nprogress reached open2 a1_taken\n"
      "tap root.loadbtn\n";
  scripttest::expectOutcomes(
      {
          {"continue without a flag reached", continueWithout + "expect invariants\n", 1,
           "t.escape:7: expected every invariant to hold but saw the flag open2 went back to false"},
          {"a new game starts afresh",
           "launch rating=off ads=none\nwait 12300\nprogress reached open2\npress root.play_btn\nexpect invariants\n"
           "press root.next_btn\nexpect invariants\n",
           0, ""},
          // The exit does not save a game whose final door is opening: continue returns to the
          // record saved before the door, where the door opens again.
          {"the final door opening when the application ends",
           "launch rating=off ads=none\nwait 12300\npress root.play_btn\npress root.next_btn\nwait 2500\ngoto f7\n"
           "wait 3000\nsave\nset gold_hitted true\nopen finaldoor\nexpect var open14 true\nexpect invariants\n"
           "relaunch\nexpect invariants\nwait 12300\ntap root.loadbtn\nexpect var open14 false\nexpect invariants\n",
           0, ""},
          {"no such progress flag", "launch\nprogress reached lastFrame\n", 2, "t.escape:2: 'lastFrame' is no progress flag"},
      },
      [](const std::string& text) { return script::runScript(text, "t.escape"); });
}

}  // namespace
