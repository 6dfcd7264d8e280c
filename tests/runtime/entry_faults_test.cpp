// Faults the play-test found in frame entry, the timeline pass, dispatch and the event queue, each
// named after what went wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/runtime/fixture.h"

namespace rt {
namespace {
using testing::childOf;
using testing::symbolOf;

struct Traces {
  std::vector<std::string> lines;
  void attach(Runtime& rt) {
    rt.setTraceSink([this](const std::string& line) { lines.push_back(line); });
  }
  size_t count(const std::string& part) const {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

// A behaviour whose frame scripts come from a table: symbol name -> frame -> script(clip).
using Scripts = std::map<std::string, std::map<int, std::function<void(Clip&)>>>;
Behaviour scripted(const Scripts& scripts) {
  Behaviour b;
  b.create = [&scripts](Runtime& rt, const Symbol& symbol) {
    auto clip = std::make_shared<Clip>(rt, symbol);
    Clip* self = clip.get();
    if (auto it = scripts.find(symbol.name); it != scripts.end())
      for (const auto& [frame, fn] : it->second) clip->addFrameScript(frame, [self, fn = fn] { fn(*self); });
    return clip;
  };
  return b;
}

Symbol withScripts(Symbol s) {
  s.behaviour = "scripted";
  return s;
}

const Scripts kNoScripts;

// `scripts` is read as the clips are built: it must outlive the runtime.
std::unique_ptr<Runtime> runtimeOf(std::vector<Symbol> symbols, const Scripts& scripts) {
  SymbolLibrary lib;
  for (auto& s : symbols) lib.add(withScripts(std::move(s)));
  BehaviourRegistry reg;
  reg.add("scripted", scripted(scripts));
  return std::make_unique<Runtime>(std::move(lib), std::move(reg));
}

TEST(GotoCycle, EndsWithOneTraceLineInsteadOfOverflowingTheStack) {
  struct Case {
    const char* what;
    std::vector<Symbol> symbols;
    Scripts scripts;
  };
  // Frame 2 sends its clip to 3 and frame 3 back to 2; and a child whose frame-1 script sends its
  // parent to the frame whose new child sends it back.
  std::vector<Case> cases;
  cases.push_back({"two frames of one clip",
                   {symbolOf("main", 3)},
                   {{"main", {{2, [](Clip& c) { c.gotoAndStop(3); }}, {3, [](Clip& c) { c.gotoAndStop(2); }}}}}});
  cases.push_back({"a child and its parent",
                   {symbolOf("main", 3, {childOf("to3", "to3", 2, 2), childOf("to2", "to2", 3, 3)}),
                    symbolOf("to3", 1), symbolOf("to2", 1)},
                   {{"to3", {{1, [](Clip& c) { c.parent()->asClip()->gotoAndStop(3); }}}},
                    {"to2", {{1, [](Clip& c) { c.parent()->asClip()->gotoAndStop(2); }}}}}});
  for (auto& c : cases) {
    auto rt = runtimeOf(c.symbols, c.scripts);
    Traces traces;
    traces.attach(*rt);
    Clip& root = rt->start("main");
    root.gotoAndStop(2);
    EXPECT_EQ(traces.count("frame entries nest deeper than " + std::to_string(kMaxEntryDepth)), 1u) << c.what;
    EXPECT_EQ(traces.lines.size(), 1u) << c.what;
    EXPECT_EQ(traces.count("clip 'root' (main)"), 1u) << c.what;
    // The runtime goes on working afterwards.
    root.gotoAndStop(1);
    EXPECT_EQ(root.currentFrame(), 1) << c.what;
  }
}

TEST(GotoCycle, LongChainWithoutACycleStillRuns) {
  constexpr int kFrames = 3000;
  Scripts scripts;
  for (int f = 1; f < kFrames; ++f) scripts["main"][f] = [f](Clip& c) { c.gotoAndStop(f + 1); };
  auto rt = runtimeOf({symbolOf("main", kFrames)}, scripts);
  Traces traces;
  traces.attach(*rt);
  Clip& root = rt->start("main");
  EXPECT_EQ(root.currentFrame(), kFrames);
  EXPECT_TRUE(traces.lines.empty());
}

TEST(OffStageEntry, RestartedRootsOldChildDoesNotMoveTheNewRoot) {
  Runtime* runtime = nullptr;
  Scripts scripts;
  scripts["main"][2] = [&](Clip&) { runtime->start("main"); };
  // The old root's new child on frame 2: would send the live root to frame 3.
  scripts["kid"][1] = [&](Clip&) { runtime->root()->gotoAndStop(3); };
  auto rt = runtimeOf({symbolOf("main", 3, {childOf("kid", "kid", 2, 2)}), symbolOf("kid", 1)}, scripts);
  runtime = rt.get();
  rt->start("main").gotoAndStop(2);
  ASSERT_NE(rt->root(), nullptr);
  EXPECT_EQ(rt->root()->currentFrame(), 1) << "the old root's child was entered after the root was replaced";
}

TEST(OffStageEntry, ClipRemovedDuringItsEntryEntersNoMoreChildren) {
  int kidEntries = 0;
  Scripts scripts;
  scripts["box"][2] = [](Clip& c) { c.parent()->removeChild(&c); };
  scripts["kid"][1] = [&](Clip&) { ++kidEntries; };
  auto rt = runtimeOf({symbolOf("main", 1, {childOf("box", "box")}), symbolOf("box", 2, {childOf("kid", "kid", 2, 2)}),
                       symbolOf("kid", 1)},
                      scripts);
  Clip& root = rt->start("main");
  root.childAs<Clip>("box")->gotoAndStop(2);
  EXPECT_EQ(kidEntries, 0);
}

TEST(OffStageEntry, NewerEntryEntersTheChildrenAnOlderOneLeft) {
  // Frame 2's child `both` spans 2..3; frame 2's first child sends the parent on to 3 before
  // `both` is entered: the frame-3 entry enters it.
  Scripts scripts;
  scripts["to3"][1] = [](Clip& c) { c.parent()->asClip()->gotoAndStop(3); };
  auto rt = runtimeOf({symbolOf("main", 3, {childOf("to3", "to3", 2, 2), childOf("both", "leaf", 2, 3)}),
                       symbolOf("to3", 1), symbolOf("leaf", 1)},
                      scripts);
  Clip& root = rt->start("main");
  root.gotoAndStop(2);
  EXPECT_EQ(root.currentFrame(), 3);
  ASSERT_NE(root.childAs<Clip>("both"), nullptr);
  EXPECT_TRUE(root.childAs<Clip>("both")->entered());
}

TEST(TimelinePass, ClipSentToAFrameIsNotAdvancedAgainInTheSamePass) {
  std::vector<int> shown;
  Scripts scripts;
  scripts["main"][2] = [](Clip& c) { c.childAs<Clip>("kid")->gotoAndPlay(4); };
  for (int f = 1; f <= 6; ++f) scripts["kid"][f] = [&shown, f](Clip&) { shown.push_back(f); };
  Symbol main = symbolOf("main", 2, {childOf("kid", "kid", 1, 2)}, /*autoplay=*/true);
  auto rt = runtimeOf({main, symbolOf("kid", 6)}, scripts);
  rt->start("main");
  shown.clear();
  rt->tick();
  rt->tick();  // the first timeline pass: main moves to 2 and sends kid to 4
  EXPECT_EQ(shown, std::vector<int>{4}) << "frame 4 must be shown before 5 runs";
  EXPECT_EQ(rt->root()->childAs<Clip>("kid")->currentFrame(), 4);
  rt->tick();
  rt->tick();
  EXPECT_EQ(rt->root()->childAs<Clip>("kid")->currentFrame(), 5);
}

// A clip begun by input, a timer, a tween's end or a service event on a tick that also runs the
// timelines was advanced by that very pass, so its frame 1 was never drawn.
TEST(TimelinePass, AClipBegunEarlierInTheTickShowsItsFirstFrame) {
  struct Case {
    const char* what;
    // Arranges for `begin` to run during tick 2, the first tick with a timeline pass.
    std::function<void(Runtime&, DisplayObject& button, std::function<void()> begin)> arrange;
  };
  const Case cases[] = {
      {"a timer", [](Runtime& rt, DisplayObject&, std::function<void()> begin) {
         rt.setTimeout(2 * kTickMs, std::move(begin));
       }},
      {"a service event", [](Runtime& rt, DisplayObject&, std::function<void()> begin) {
         rt.tick();
         rt.post(std::move(begin));
       }},
      {"a press", [](Runtime& rt, DisplayObject& button, std::function<void()> begin) {
         button.on(EventType::Press, [begin](Event&) { begin(); });
         rt.tick();
         rt.pointerDown(10, 10);
       }},
      {"a tween's end", [](Runtime& rt, DisplayObject& button, std::function<void()> begin) {
         TweenTo to;
         to.x = 5;
         rt.tweens().to(button, 2 * kTickMs / 1000, to, Ease::Linear, std::move(begin));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SymbolLibrary lib;
    testing::addBox(lib, "button", {0, 0, 40, 40});
    lib.add(symbolOf("spin", 6, {}, /*autoplay=*/true));
    // The holder builds a playing spinner on its frame 2; the other spinner plays all along.
    lib.add(symbolOf("holder", 2, {childOf("fresh", "spin", 2, 2)}));
    lib.add(symbolOf("main", 1, {childOf("button", "button"), childOf("holder", "holder"), childOf("sent", "spin")}));
    Runtime rt(std::move(lib), {});
    rt.start("main");
    auto* holder = rt.root()->childAs<Clip>("holder");
    auto* sent = rt.root()->childAs<Clip>("sent");
    std::uint64_t begunOn = 0;
    c.arrange(rt, *rt.root()->child("button"), [&] {
      begunOn = rt.ticks();
      holder->gotoAndStop(2);
      sent->gotoAndPlay(5);
    });
    while (rt.ticks() < 2) rt.tick();
    ASSERT_EQ(begunOn, 2u) << "begun on the tick of the first timeline pass";
    auto* fresh = holder->childAs<Clip>("fresh");
    ASSERT_TRUE(fresh && fresh->isPlaying());
    EXPECT_EQ(fresh->currentFrame(), 1) << "a clip made in the tick shows its frame 1";
    EXPECT_EQ(sent->currentFrame(), 5) << "a clip sent to a frame in the tick shows that frame";
    rt.tick();
    rt.tick();
    EXPECT_EQ(fresh->currentFrame(), 2) << "and plays on at the next pass";
    EXPECT_EQ(sent->currentFrame(), 6);
  }
  // A clip begun on a tick without a pass was drawn then: the next pass moves it on.
  SymbolLibrary lib;
  lib.add(symbolOf("spin", 6, {}, /*autoplay=*/true));
  lib.add(symbolOf("main", 1, {childOf("sent", "spin")}));
  Runtime rt(std::move(lib), {});
  rt.start("main");
  auto* sent = rt.root()->childAs<Clip>("sent");
  rt.post([&] { sent->gotoAndPlay(3); });
  rt.tick();
  EXPECT_EQ(sent->currentFrame(), 3);
  rt.tick();
  EXPECT_EQ(sent->currentFrame(), 4);
}

TEST(Start, ReturnsTheRootThatStandsWhenAScriptRestarted) {
  Runtime* runtime = nullptr;
  bool restarted = false;
  Scripts scripts;
  scripts["main"][1] = [&](Clip&) {
    if (restarted) return;
    restarted = true;
    runtime->start("other");
  };
  auto rt = runtimeOf({symbolOf("main", 1), symbolOf("other", 2)}, scripts);
  runtime = rt.get();
  Clip& root = rt->start("main");
  EXPECT_EQ(&root, rt->root()) << "start handed back a root that was replaced (and freed)";
  EXPECT_EQ(root.symbol().name, "other");

  // A script that shuts the stage down during the entry: the reference still reads.
  scripts["other"][1] = [&](Clip&) { runtime->shutdown(); };
  Clip& gone = rt->start("other");
  EXPECT_EQ(rt->root(), nullptr);
  EXPECT_EQ(gone.symbol().name, "other");
}

TEST(EventQueue, InputAndServiceEventsRunInTheOrderTheyArrived) {
  auto rt = runtimeOf({symbolOf("main", 1)}, kNoScripts);
  rt->start("main");
  std::vector<std::string> order;
  rt->stage().on(EventType::StageRelease, [&](Event&) { order.push_back("release"); });
  rt->post([&] { order.push_back("posted 1"); });
  rt->pointerUp(1, 1);
  rt->post([&] { order.push_back("posted 2"); });
  rt->tick();
  EXPECT_EQ(order, (std::vector<std::string>{"posted 1", "release", "posted 2"}));
}

TEST(PropInt, NumbersBeyondTheIntRangeClampInsteadOfOverflowing) {
  auto rt = runtimeOf({symbolOf("main", 1)}, kNoScripts);
  DisplayObject& o = rt->start("main");
  struct Case { double value; int expected; };
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const Case cases[] = {{1e10, kMax}, {-1e300, kMin}, {2147483647.5, kMax}, {-2147483648.0, kMin},
                        {INFINITY, kMax}, {-INFINITY, kMin}, {-7.9, -7}, {NAN, -1}};
  for (const Case& c : cases) {
    o.setProp("n", c.value);
    EXPECT_EQ(o.propInt("n", -1), c.expected) << c.value;
  }
  o.setProp("n", std::string("99999999999"));
  EXPECT_EQ(o.propInt("n", -1), -1) << "text beyond the int range is no whole number";
}

TEST(BehaviourFault, OutOfRangeInAConstructorIsReportedAsWhatItIs) {
  SymbolLibrary lib;
  Symbol faulty = symbolOf("faulty", 1);
  faulty.behaviour = "throws";
  lib.add(faulty);
  lib.add(symbolOf("main", 1, {childOf("part", "faulty")}));
  BehaviourRegistry reg;
  reg.add("throws", Behaviour{[](Runtime&, const Symbol&) -> std::shared_ptr<Clip> {
            throw std::out_of_range("map::at: no key 'speed'");
          }, {}});
  Runtime rt(std::move(lib), std::move(reg));
  Traces traces;
  traces.attach(rt);
  rt.start("main");
  EXPECT_EQ(traces.count("unknown symbol"), 0u);
  EXPECT_EQ(traces.count("child 'part' (symbol 'faulty') could not be built: map::at: no key 'speed'"), 1u);
  EXPECT_EQ(rt.root()->child("part"), nullptr);
}

}  // namespace
}  // namespace rt
