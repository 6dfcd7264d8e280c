// Recordings as the window writes them: their waits put the replay's clock between the same two
// ticks as the window's for every event, however long the game ran, and the replay commands refuse
// lines they cannot play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/runner.h"
#include "platform/replay_recorder.h"
#include "tests/script/outcome_cases.h"
#include "tests/services/temp_dir.h"

namespace {

std::unique_ptr<rt::Runtime> emptyRuntime() {
  rt::SymbolLibrary lib;
  rt::Symbol root;
  root.name = "root";
  lib.add(root);
  auto r = std::make_unique<rt::Runtime>(std::move(lib), rt::BehaviourRegistry{});
  r->start("root");
  r->tick();  // the launch's own tick
  return r;
}

TEST(Recording, EveryEventReplaysBetweenTheSameTwoTicks) {
  TempDir dir;
  const std::string path = (dir.path() / "game.escape").string();
  auto window = emptyRuntime();
  std::vector<std::uint64_t> ticksAtEvents;
  {
    platform::ReplayRecorder recorder(path);
    ASSERT_TRUE(recorder.ok());
    recorder.begin({"# a long game"}, "launch");
    // Uneven wall-clock steps, several events between some ticks and none between others, for
    // hours of game time: rounding the waits must never carry the replay across a tick.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(0.0, 40.0);
    for (int i = 0; i < 200000; ++i) {
      window->advance(step(random));
      if (i % 3 == 0) {
        recorder.pointer(*window, platform::PointerRouter::Kind::Move, {1.0 / 3, 2.5});
        ticksAtEvents.push_back(window->ticks());
      }
    }
    recorder.end(*window);
  }
  // Replays the waits on a second runtime as escape-script would, and reads the tick at each line.
  auto replay = emptyRuntime();
  std::ifstream in(path);
  std::string line;
  size_t event = 0;
  while (std::getline(in, line)) {
    if (line.rfind("wait ", 0) == 0) replay->advance(std::stod(line.substr(5)));
    if (line.rfind("input move ", 0) == 0) {
      ASSERT_LT(event, ticksAtEvents.size());
      ASSERT_EQ(replay->ticks(), ticksAtEvents[event]) << "event " << event << ": " << line;
      EXPECT_EQ(line, "input move 0.3333333333333333 2.5") << "coordinates as exact as the window had them";
      ++event;
    }
  }
  EXPECT_EQ(event, ticksAtEvents.size());
  EXPECT_EQ(replay->ticks(), window->ticks()) << "the end of the game";
}

TEST(Recording, NetworkListsReadBackAsWritten) {
  struct Case {
    std::vector<rt::NetworkInterface> list;
    std::string text;
  } cases[] = {
      {{}, "none"},
      {{{"eth0", true}}, "eth0:up"},
      {{{"wlan0", false}, {"eth0", true}}, "wlan0:down,eth0:up"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::formatInterfaces(c.list), c.text);
    std::vector<rt::NetworkInterface> back;
    ASSERT_TRUE(platform::parseInterfaces(c.text, back)) << c.text;
    EXPECT_EQ(platform::formatInterfaces(back), c.text);
  }
  std::vector<rt::NetworkInterface> out;
  for (const char* bad : {"", "eth0", "eth0:on", ":up", "eth0:up,"})
    EXPECT_FALSE(platform::parseInterfaces(bad, out) && platform::formatInterfaces(out) == bad) << bad;
}

TEST(ReplayCommands, RefuseWhatTheyCannotPlay) {
  scripttest::expectOutcomes(
      {
          {"input before anything runs", "input down 1 2\n", 2,
           "t.escape:1: nothing is running yet: start a scene or launch the game first"},
          {"a pointer that is no pointer", "launch\ninput press 1 2\n", 2, "t.escape:2: 'input': down, move or up, not 'press'"},
          {"an event of no kind", "launch\nevent reboot\n", 2,
           "t.escape:2: 'event': activate, deactivate, key NAME or network LIST, not 'reboot'"},
          {"a network list of another form", "launch\nevent network eth0\n", 2,
           "t.escape:2: 'event network': none or NAME:up|down,... (eth0:up,wlan0:down)"},
          {"a save after the launch", "launch\nsaved kestrel06 lastFrame 5\n", 2,
           "t.escape:2: 'saved' comes before 'launch': the running game holds its stores"},
          {"a save that is no stored value", "saved kestrel06 lastFrame \"[1,\"\n", 2,
           "t.escape:1: 'saved': not a stored value: [1,"},
          {"a save, a launch that keeps it, the room it names",
           "saved kestrel06 lastFrame 6\nlaunch store=keep ads=none\nwait 12300\nexpect root.loadbtn.frame 2\n", 0, ""},
      },
      [](const std::string& text) { return script::runScript(text, "t.escape"); });
}

}  // namespace
