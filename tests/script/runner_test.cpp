// The scenario runner: lines and comments, exit codes with the failing line, paths, real input on a
// test scene, the off-stage rule, commands added from elsewhere, and the run of several files.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/script/runner.h"
#include "tests/script/outcome_cases.h"
#include "state/item_count.h"

namespace {

namespace fs = std::filesystem;

// The folder comes from a macro the build defines, so the scenes are not looked up from the
// directory the tests happen to run in.
const std::string kData = std::string(ESCAPE_SOURCE_DIR) + "/tests/scenes/data";
const std::string kBoard = "scene " + kData + "/runner board\n";
// The item count in the words of the game's messages, and the first number past it.
const std::string kItems = std::to_string(game::kItemCount);
const std::string kOneMore = std::to_string(game::kItemCount + 1);
// A scene whose latch needs the behaviour from addLatch, so a script on it runs with a prepare
// step that registers one under the name Latch.
const std::string kPanel = "scene " + kData + "/latch panel\n";

// The latch: a tap opens it and writes "open" into the panel's status, as a game's target would.
void addLatch(script::Context& ctx, int* taps = nullptr) {
  // The factory builds a plain Clip and hangs the tap listener on it. The list after the factory
  // names the children the symbol must have, here bolt, which is checked when the scene loads.
  // When taps is given it must outlive the run, since each tap writes through it.
  ctx.sceneBehaviours.add("Latch", rt::Behaviour{[taps](rt::Runtime& r, const rt::Symbol& s) {
                                                   auto clip = std::make_shared<rt::Clip>(r, s);
                                                   // The listener captures this raw pointer and not the
                                                   // shared_ptr: a clip whose own listener owned it
                                                   // would never be freed.
                                                   rt::Clip* self = clip.get();
                                                   clip->on(rt::EventType::Tap, [self, taps](rt::Event&) {
                                                     if (taps) ++*taps;
                                                     self->gotoAndStop("open");
                                                     // The status field is a sibling, reached through the
                                                     // parent, so the latch must stand inside another
                                                     // clip. A parent without a text field of that name
                                                     // is left as it is.
                                                     if (auto* t = self->parent()->childAs<rt::TextField>("status"))
                                                       t->setText("open");
                                                   });
                                                   return clip;
                                                 },
                                                 {"bolt"}});
}

// Runs a script under the file name t.escape, the one the expected messages begin with. The latch
// is registered only when the caller set no prepare of its own, so a test that sets one calls
// addLatch itself if it needs it. The options are taken by value, so the caller's copy stays
// unchanged between runs.
script::Outcome run(const std::string& text, script::RunOptions options = {}) {
  if (!options.prepare) options.prepare = [](script::Context& ctx) { addLatch(ctx); };
  return script::runScript(text, "t.escape", options);
}

// Pins down how a line becomes words: blanks and tabs separate them, a # outside quotes ends the
// line, and quotes keep blanks and # inside one word.
TEST(SplitLine, WordsQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // The edge cases matter to the commands: a pair of quotes with nothing inside is still a word,
  // so an empty text can be expected, while an empty line gives no words at all. The carriage
  // return of a file with Windows line ends is dropped, or it would become part of the last word.
  const Case cases[] = {
      {"tap root.door", {"tap", "root.door"}},
      {"  wait\t250  # half a second", {"wait", "250"}},
      {"# only a comment", {}},
      {"", {}},
      {"expect root.caption.text \"Hello # there\"", {"expect", "root.caption.text", "Hello # there"}},
      {"expect @t.text \"say \\\"hi\\\"\"", {"expect", "@t.text", "say \"hi\""}},
      {"expect @t.text \"\"", {"expect", "@t.text", ""}},
      {"wait 10\r", {"wait", "10"}},
  };
  for (const Case& c : cases) EXPECT_EQ(script::splitLine(c.line), c.words) << c.line;
  // An open quote throws instead of taking the rest of the line as text. Within a script the same
  // error ends the run with code 2 and its line, as the case with the unclosed quote below shows.
  EXPECT_THROW(script::splitLine("expect @t.text \"open"), script::ScriptError);
}

// Exit code and message of whole scripts: 0 when all held, 1 at the first failed expectation, 2
// for a script error, with the file and line.
TEST(Outcomes, CodesAndLines) {
  scripttest::expectOutcomes({
      {"all held", kBoard + "# a comment\n\nexpect root.door.frame 1  # trailing\nexpect exists @knob\n", 0, ""},
      {"failed expectation", kBoard + "tap root.door\nexpect root.door.frame 3\nexpect root.door.frame 1\n", 1,
       "t.escape:3: expected root.door.frame 3 but saw 2"},
      {"first failure stops the run", kBoard + "expect @door.label open\nwait soon\n", 1,
       "t.escape:2: expected @door.label open but saw shut"},
      {"unknown command found before running", kBoard + "expect root.door.frame 9\nsmile\n", 2,
       "t.escape:3: unknown command 'smile'"},
      {"game launched on an unknown processor", kBoard + "launch arch=MIPS\n", 2,
       "t.escape:2: launch: arch= takes ARM or x86"},
      {"game expectation with no game running", kBoard + "expect var once true\n", 2,
       "t.escape:2: no game is running: 'launch' first"},
      {"bad number", kBoard + "wait soon\n", 2, "t.escape:2: 'wait': 'soon' is not a number"},
      {"wrong count", kBoard + "tap\n", 2, "t.escape:2: 'tap' takes 1 arguments, not 0 (usage: tap PATH)"},
      {"unknown property", kBoard + "expect root.door.colour red\n", 2,
       "t.escape:2: 'expect': unknown property 'colour' (frame, label, visible, alpha, x, y or text)"},
      {"nothing running", "tap root.door\n", 2,
       "t.escape:1: nothing is running yet: start a scene or launch the game first"},
      {"path without a start", kBoard + "expect door.frame 1\n", 2,
       "t.escape:2: 'door' is not a path: start it with root or @name"},
      {"missing object", kBoard + "tap @nothing\n", 1, "t.escape:2: expected @nothing to exist but saw no such object"},
      {"missing object in an expectation", kBoard + "expect @door.bolt.x 1\n", 1,
       "t.escape:2: expected @door.bolt.x 1 but saw no object @door.bolt"},
      {"off-stage object", kBoard + "tap @closebtn\n", 1,
       "t.escape:2: expected @closebtn within the stage to touch it but saw its centre at (750, -620), outside the "
       "stage"},
      {"touch outside the stage", kBoard + "touch 800 10\n", 2, "t.escape:2: 'touch': (800, 10) is outside the 800 x 480 stage"},
      {"bad scene folder", "scene " + kData + "/none board\n", 2,
       "t.escape:1: " + kData + "/none: the scenes folder is missing"},
      {"unknown root symbol", "scene " + kData + "/runner nothing\n", 2,
       "t.escape:1: 'scene': no symbol 'nothing' in " + kData + "/runner"},
      {"unclosed quote", kBoard + "expect root.caption.text \"Hello\n", 2, "t.escape:2: a quoted text is not closed"},
      {"text", kBoard + "expect root.caption.text \"Hi\"\n", 1, "t.escape:2: expected root.caption.text \"Hi\" but saw \"Hello\""},
      {"not a clip", kBoard + "expect root.caption.frame 1\n", 1,
       "t.escape:2: expected root.caption.frame 1 but saw root.caption is not a clip"},
      {"missing expected present", kBoard + "expect missing @knob\n", 1,
       "t.escape:2: expected @knob to be missing but saw it on the stage"},
      {"lock", kBoard + "expect locked true\n", 1, "t.escape:2: expected locked true but saw false"},
      // A wait that would never return, numbers no int holds, and a scenes folder that is the
      // whole file system.
      {"endless wait", kBoard + "wait 1e300\n", 2, "t.escape:2: 'wait': at most 3600000 ms (an hour) at a time, not 1e300"},
      {"whole number beyond an int", "launch ads=none\nset MyVar.total 1e300\n", 2,
       "t.escape:2: expected a whole number, got '1e300'"},
      {"infinite whole number", "launch ads=none\nset MyVar.total inf\n", 2, "t.escape:2: expected a whole number, got 'inf'"},
      // A field takes only what the game can hold, as its save record would: the countdown, the
      // clock at the largest int, an item or spot that does not exist, a number that never changes.
      {"countdown beyond its range", "launch ads=none\nset Ads.timeCnt 1e300\n", 2,
       "t.escape:2: 'Ads.timeCnt' holds 1 to 300, not 1e300"},
      {"clock at the largest int", "launch ads=none\nset Ads.timerunss 2147483647\n", 2,
       "t.escape:2: 'Ads.timerunss' holds 0 to 100000000, not 2147483647"},
      {"no such item", "launch ads=none\nset MyVar.array [5, 0]\n", 2,
       "t.escape:2: 'MyVar.array' holds numbers 1 to " + kItems + ", each once, not [5, 0]"},
      {"an item twice", "launch ads=none\nset MyVar.array [5, 5]\n", 2,
       "t.escape:2: 'MyVar.array' holds numbers 1 to " + kItems + ", each once, not [5, 5]"},
      {"no such spot", "launch ads=none\nset MyVar.MArr2 [\"\", 6]\n", 2,
       "t.escape:2: 'MyVar.MArr2' holds numbers 1 to 5, each once, not [\"\", 6]"},
      {"spot list without its placeholder", "launch ads=none\nset MyVar.MArr2 [1, 2]\n", 2,
       "t.escape:2: 'MyVar.MArr2' starts with the placeholder \"\", not as [1, 2]"},
      {"no such room", "launch ads=none\nset MyVar.ZoomCount f9\n", 2,
       "t.escape:2: 'MyVar.ZoomCount' holds \"\" or a room's label (main, f1 to f7), not f9"},
      {"the clock's seconds", "launch ads=none\nset Ads.sec 75\n", 2, "t.escape:2: 'Ads.sec' holds \"\" or 2 digits worth at most 59, not 75"},
      {"a number that never changes", "launch ads=none\nset MyVar.total " + kOneMore + "\n", 2,
       "t.escape:2: 'MyVar.total' never changes in a game: it holds " + kItems + ", not " + kOneMore},
      {"many lines before the launch", "wait 10\n# the game\ntap @play_btn\nwait 10\nlaunch\n", 2,
       "t.escape:1: nothing is running yet: start a scene or launch the game first (the first 'launch' is on line "
       "5: lines 1 to 4 come before it)"},
      {"the game commands before the launch", "set Ads.ef_mut true\nlaunch\n", 2,
       "t.escape:1: no game is running: 'launch' first (the first 'launch' is on line 2: line 1 comes before it)"},
      {"the top of the file system as scenes", "scene / board\n", 2,
       "t.escape:1: 'scene': '/' is the top of the file system, not a scenes folder"},
  }, [](const std::string& text) { return run(text); });
}

// Press and release are separate commands here, so the test can look between them: frame 1 after
// the press, the label open only after the release.
TEST(Input, ATapOnTheSceneRunsTheBehaviourThroughTheRealInputPath) {
  int taps = 0;
  script::RunOptions options;
  options.prepare = [&](script::Context& ctx) { addLatch(ctx, &taps); };
  script::Outcome o = run(kPanel +
                              "press root.latch\n"
                              "expect root.latch.frame 1\n"  // a press alone is no tap
                              "release root.latch\n"
                              "expect root.latch.label open\n"
                              "expect root.status.text \"open\"\n",
                          options);
  EXPECT_EQ(o.code, 0) << o.message;
  // Exactly one: a listener called on both press and release would give 2 and still leave the
  // latch open.
  EXPECT_EQ(taps, 1);
}

// The two touches differ only in x. 285 lies 5 past the right edge at 280 and must leave frame 1;
// 275 lies 5 inside it and must open the latch to frame 2.
TEST(Input, ATouchBesideTheObjectMissesIt) {
  int taps = 0;
  script::RunOptions options;
  options.prepare = [&](script::Context& ctx) { addLatch(ctx, &taps); };
  // The latch covers 200..280 x 150..230.
  EXPECT_EQ(run(kPanel + "touch 285 190\nexpect root.latch.frame 1\ntouch 275 190\nexpect root.latch.frame 2\n", options).code, 0);
  // Two touches were sent and one counted, so the first did not reach the listener either.
  EXPECT_EQ(taps, 1);
}

// Asks for a child one level deeper than the panel's latch has. The script is the scene line
// alone, with no tap or expectation, so the error can come only from loading.
TEST(Input, TheBehavioursNeededChildrenAreCheckedWhenTheSceneLoads) {
  script::RunOptions options;
  options.prepare = [](script::Context& ctx) {
    // Registered under the name the panel uses, in place of addLatch, with a factory that does
    // nothing special: only the list of needed children differs in what this test is after.
    ctx.sceneBehaviours.add("Latch", rt::Behaviour{[](rt::Runtime& r, const rt::Symbol& s) {
                                                     return std::make_shared<rt::Clip>(r, s);
                                                   },
                                                   {"bolt.pin"}});
  };
  script::Outcome o = script::runScript(kPanel, "t.escape", options);
  EXPECT_EQ(o.code, 2);
  // Only this part of the message is compared; what stands around it is not fixed by this test.
  EXPECT_NE(o.message.find("child 'bolt.pin': behaviour 'Latch' needs it"), std::string::npos) << o.message;
}

// Paths against the live tree of the board.
TEST(Paths, RootDottedAndFirstByNameDepthFirst) {
  // Filled in by the probe command while the scene is alive. After the run these pointers are only
  // compared with null and with each other, never followed, because the tree they point into
  // belongs to the run. The parent's name is copied into a string for the same reason.
  rt::DisplayObject* byName = nullptr;
  rt::DisplayObject* dotted = nullptr;
  std::string menuKnobParent;
  // Registering a command is the way to run C++ in the middle of a script, with the live context
  // at hand. The lambda refers to this test's locals, so the command may run only while the test
  // does.
  script::addCommand("probe paths", "probe paths", [&](script::Context& ctx, const script::Args&) {
    byName = ctx.find("@knob");
    dotted = ctx.find("root.shelf.knob");
    // resolve is used for an object that must be there, and its result is followed at once; find
    // is for one that may be absent.
    menuKnobParent = ctx.resolve("@menu.knob").parent()->name;
    EXPECT_EQ(ctx.find("root"), ctx.rt().root());
    // A well-formed path that leads nowhere gives null, whether its last part is missing, as here,
    // or its first, as in the next line. Only a path with no name after the @ throws.
    EXPECT_EQ(ctx.find("@shelf.nothing"), nullptr);
    EXPECT_EQ(ctx.find("@nothing.knob"), nullptr);
    EXPECT_THROW(ctx.find("@"), script::ScriptError);
  });
  script::Outcome o = run(kBoard + "probe paths\n");
  // Checked before the pointers: if the scene did not load, the probe never ran and they would be
  // null for that reason.
  EXPECT_EQ(o.code, 0) << o.message;
  EXPECT_NE(byName, nullptr);
  EXPECT_EQ(byName, dotted) << "the shelf's knob comes first depth first, before the menu's";
  EXPECT_EQ(menuKnobParent, "menu");
}

// With both "ring" and "ring twice" registered, the line "ring twice" could also be read as ring
// with the argument twice. The longer name must win, and its words are not arguments: the lambda
// sees 0 of them, hence "twice 0", while "ring 3" passes on its one argument.
TEST(Commands, AddedFromElsewhereAndTwoWordNamesComeFirst) {
  std::vector<std::string> seen;
  script::addCommand("ring", "ring N", [&](script::Context&, const script::Args& a) { seen.push_back("ring " + a.at(0)); });
  script::addCommand("ring twice", "ring twice", [&](script::Context&, const script::Args& a) {
    seen.push_back("twice " + std::to_string(a.size()));
  });
  // No scene line comes first: a command added this way may run while nothing is on the stage.
  EXPECT_EQ(run("ring 3\nring twice\n").code, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"ring 3", "twice 0"}));
  // A game command registered later takes the place of its refusal.
  script::addCommand("quit", "quit", [&](script::Context&, const script::Args&) { seen.push_back("quit"); });
  EXPECT_EQ(run("quit\n").code, 0);
  EXPECT_EQ(seen.back(), "quit");
}

// The application's key-down reaches the game's listeners.
TEST(Commands, KeyReachesTheApplication) {
  // Declared before the options and the run, since the context is given only its address and the
  // listener writes into keys.
  rt::ScriptedApplication app;
  std::vector<std::string> keys;
  app.listen(rt::AppEvent::KeyDown, [&](const std::string& k) { keys.push_back(k); });
  script::RunOptions options;
  // Setting prepare replaces the default in run, so the latch is registered here as well as the
  // application.
  options.prepare = [&](script::Context& ctx) {
    addLatch(ctx);
    ctx.services.app = &app;
  };
  EXPECT_EQ(run(kBoard + "key back\nkey a\n", options).code, 0);
  EXPECT_EQ(keys, (std::vector<std::string>{"back", "a"}));
}

// Reads the dump back as JSON, so the test depends on names and values and not on layout or the
// order of keys.
TEST(Commands, DumpWritesTheTree) {
  std::ostringstream out;
  script::RunOptions options;
  // The dump goes to this stream, which must then hold the JSON document and nothing else, or the
  // parse below would throw.
  options.out = &out;
  EXPECT_EQ(run(kBoard + "tap root.door\ndump\n", options).code, 0);
  nlohmann::json j = nlohmann::json::parse(out.str());
  EXPECT_FALSE(j["locked"].get<bool>());
  EXPECT_EQ(j["tree"]["symbol"], "board");
  const auto& kids = j["tree"]["children"];
  // Children are looked up by name, so the board may gain or reorder children without breaking
  // this test. The ASSERT that follows keeps a missing child from being read through the end
  // iterator.
  auto door = std::find_if(kids.begin(), kids.end(), [](const nlohmann::json& k) { return k["name"] == "door"; });
  ASSERT_NE(door, kids.end());
  // The tap came before the dump, so frame 2 with the label open shows the state at that moment,
  // not the scene as it was loaded.
  EXPECT_EQ((*door)["frame"], 2);
  EXPECT_EQ((*door)["label"], "open");
  EXPECT_EQ((*door)["x"], 100);
  auto caption = std::find_if(kids.begin(), kids.end(), [](const nlohmann::json& k) { return k["name"] == "caption"; });
  ASSERT_NE(caption, kids.end());
  EXPECT_EQ((*caption)["text"], "Hello");
}

TEST(Commands, WaitingMovesOnlyTheVirtualClock) {
  // -1 marks a reading not yet taken. The first probe finds before below 0 and fills it; the
  // second finds it set and fills after. This relies on the clock never being negative.
  double before = -1, after = -1;
  script::addCommand("probe clock", "probe clock", [&](script::Context& ctx, const script::Args&) {
    (before < 0 ? before : after) = ctx.rt().now();
  });
  EXPECT_EQ(run(kBoard + "probe clock\nwait 60000\nprobe clock\n").code, 0);
  // A minute of waiting must move the clock by 60000 ms, give or take one tick, because the clock
  // need not stop exactly on the requested time.
  EXPECT_NEAR(after - before, 60000, rt::kTickMs);
}

// Several files, each from a fresh start with its own store folder.
class Files : public ::testing::Test {
 protected:
  // The folder carries the test's name, so the tests of this fixture do not meet in one place. It
  // is emptied first in case an earlier run was stopped before its TearDown.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("runner_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, closed at the end of its statement, so the file is complete when
  // the path is returned. That lets a call stand directly in the argument list of main.
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // Calls the tool's entry point in this process as a command line would. The arguments are a copy
  // because argv needs writable characters, and the program name is inserted before any pointer is
  // taken, since inserting moves the strings. err receives the output of this call only, replacing
  // what it held.
  int main(std::vector<std::string> args, std::string* err = nullptr) {
    args.insert(args.begin(), "escape-script");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream e;
    int code = script::runMain(static_cast<int>(argv.size()), argv.data(), e);
    if (err) *err = e.str();
    return code;
  }
  fs::path dir;
};

// The code of the whole run is the highest among its files: 0, 1, 0 gives 1, and a typo's 2
// outweighs the 1 of a failed expectation.
TEST_F(Files, EachFileStartsFreshAndTheWorstOutcomeCounts) {
  // The second file sees the door shut again, though the first one opened it.
  std::string open = write("open.escape", kBoard + "tap root.door\nexpect root.door.frame 2\n");
  std::string again = write("again.escape", kBoard + "expect root.door.frame 1\n");
  std::string bad = write("bad.escape", kBoard + "expect root.door.frame 5\n");
  std::string err;
  EXPECT_EQ(main({open, again}, &err), 0) << err;
  EXPECT_EQ(main({open, bad, again}, &err), 1);
  // The entire error output is compared, so this also shows that files that pass write nothing
  // there.
  EXPECT_EQ(err, bad + ":2: expected root.door.frame 5 but saw 1\n");
  // 'wiat' is an unknown command. The failing file stands last, so a run that returned the code of
  // its last file would give 1 here.
  EXPECT_EQ(main({open, write("typo.escape", "wiat 5\n"), bad}, &err), 2);
  // No file at all is an error of use, not a run with nothing to fail.
  EXPECT_EQ(main({}, &err), 2);
  EXPECT_EQ(main({(dir / "none.escape").string()}, &err), 2);
  // A folder given as the script ran nothing and passed.
  EXPECT_EQ(main({dir.string()}, &err), 2);
  EXPECT_EQ(err, dir.string() + ": is a folder, not a script\n");
}

// The script names its folder just "scenes". It is found because the name is taken from the
// script's own folder, whatever the working directory is.
TEST_F(Files, SceneFoldersAreFoundBesideTheScript) {
  fs::create_directories(dir / "scenes");
  // Two frames without autoplay: the root stays on frame 1, so the expectation does not depend on
  // time passing.
  std::ofstream(dir / "scenes/s.json") << R"({"symbols": {"s": {"frames": 2, "autoplay": false}}})";
  EXPECT_EQ(main({write("beside.escape", "scene scenes s\nexpect root.frame 1\n")}), 0);
}

// Screenshots rasterise pictures; those kept for later went to the player's own cache.
TEST_F(Files, ScreenshotsKeepTheirRastersOutOfThePlayersCache) {
  // Keeps a variable that is unset apart from one that is empty, so that each can be put back as
  // it was. The value is copied, because the pointer from getenv may not survive the setenv calls
  // below.
  auto saved = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // These variables belong to the whole process and would reach later tests. They are read before
  // the first change and put back right after the run, before anything is checked.
  const auto home = saved("HOME"), xdg = saved("XDG_CACHE_HOME"), own = saved("ESCAPE_RASTERS");
  ::setenv("HOME", (dir / "home").c_str(), 1);
  ::unsetenv("XDG_CACHE_HOME");
  ::unsetenv("ESCAPE_RASTERS");
  fs::create_directories(dir / "scenes");
  // The scene needs art of its own: with nothing to rasterise, the check for an absent cache would
  // pass without proving anything.
  std::ofstream(dir / "scenes/s.json")
      << R"({"symbols": {"s": {"art": [{"ellipse": [0, 0, 800, 480], "fill": "#336699", "to": "#993366"}]}}})";
  const std::string shot = (dir / "shot.png").string();
  std::string err;
  const int code = main({write("shot.escape", "scene scenes s\nscreenshot " + shot + "\n")}, &err);
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  };
  restore("HOME", home);
  restore("XDG_CACHE_HOME", xdg);
  restore("ESCAPE_RASTERS", own);
  EXPECT_EQ(code, 0) << err;
  // The picture was really written, so the missing .cache below is not simply the result of a run
  // that drew nothing. With XDG_CACHE_HOME unset, the usual place for a cache is .cache in HOME,
  // which here points into the test's folder.
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_FALSE(fs::exists(dir / "home" / ".cache")) << "rasters were kept in the player's cache";
}

// Covers both owners of the store folder: without --data-dir the runner makes one for each file
// and removes it, and with it the runner uses the caller's folder and leaves it in place.
TEST_F(Files, TheStoreFolderIsFreshPerFileUnlessGiven) {
  std::vector<fs::path> dirs;
  script::addCommand("probe store", "probe store", [&](script::Context& ctx, const script::Args&) {
    // Checked from inside the script, the only time a temporary folder can be seen to exist.
    EXPECT_TRUE(fs::is_directory(ctx.dataDir));
    dirs.push_back(ctx.dataDir);
  });
  std::string f = write("store.escape", "probe store\n");
  // The same file twice still counts as two files, so the probe must record two different folders.
  EXPECT_EQ(main({f, f}), 0);
  // An ASSERT, because the next lines index both entries and must not run on a shorter list.
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_NE(dirs[0], dirs[1]);
  EXPECT_FALSE(fs::exists(dirs[0])) << "a temporary store folder is removed after its file";
  fs::create_directories(dir / "keep");
  EXPECT_EQ(main({"--data-dir", (dir / "keep").string(), f}), 0);
  EXPECT_EQ(dirs.back(), dir / "keep");
  EXPECT_TRUE(fs::exists(dir / "keep")) << "a given folder is the caller's";
}

}  // namespace
