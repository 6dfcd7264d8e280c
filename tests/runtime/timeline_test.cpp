// Clip timelines: the frame-entry rule, spans, gotos inside scripts, playback and labels.
#include <gtest/gtest.h>

#include "tests/runtime/fixture.h"

namespace rt {
namespace {
using testing::addBox;
using testing::childOf;
using testing::symbolOf;

// Records which scripts ran, in order, as "symbolName:frame" (or the instance name when set).
struct Log {
  std::vector<std::string> lines;
  void operator()(const std::string& s) { lines.push_back(s); }
};

// A behaviour that logs every frame of its clip as "<name>@<frame>".
Behaviour logging(Log& log) {
  // The returned behaviour and the scripts it installs refer to the log, so the log must outlive
  // the runtime; the tests declare it first.
  Behaviour b;
  b.create = [&log](Runtime& rt, const Symbol& symbol) {
    auto clip = std::make_shared<Clip>(rt, symbol);
    // A raw pointer, because the clip holds its scripts and a shared one inside them would keep
    // the clip alive for good. The name is read when a script runs, so the log shows the name the
    // instance has by then.
    Clip* self = clip.get();
    for (int f = 1; f <= symbol.frames; ++f)
      clip->addFrameScript(f, [self, f, &log] { log(self->name + "@" + std::to_string(f)); });
    return clip;
  };
  return b;
}

// Works on its own copy and returns it, so it can wrap symbolOf in place. The string must match
// the name the tests register the behaviour under.
Symbol logged(Symbol s) {
  s.behaviour = "log";
  return s;
}

TEST(FrameEntry, ParentScriptRunsBeforeChildrenDepthFirst) {
  Log log;
  SymbolLibrary lib;
  lib.add(logged(symbolOf("leaf", 1)));
  lib.add(logged(symbolOf("mid", 1, {childOf("m1", "leaf"), childOf("m2", "leaf")})));
  lib.add(logged(symbolOf("main", 1, {childOf("a", "mid"), childOf("b", "leaf")})));
  BehaviourRegistry reg;
  reg.add("log", logging(log));
  Runtime rt(std::move(lib), std::move(reg));
  rt.start("main");
  // The entries are instance names, and the top clip is called root although its symbol is main.
  // Both children of a come before its sibling b.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"root@1", "a@1", "m1@1", "m2@1", "b@1"}));
}

TEST(FrameEntry, ParentScriptReachesNewChildrenBeforeTheyAreEntered) {
  SymbolLibrary lib;
  lib.add(symbolOf("door", 3));
  lib.add(symbolOf("room", 1, {childOf("door", "door")}));
  lib.add(symbolOf("main", 2, {childOf("room", "room", 2, 2)}));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  // Starts at the failing value, so the test cannot pass if the script does not run or finds no
  // door.
  bool sawDoor = false, doorEnteredYet = true;
  root.addFrameScript(2, [&] {
    auto* door = root.findAs<Clip>("room.door");
    sawDoor = door != nullptr;
    if (door) doorEnteredYet = door->entered();
  });
  // One call covers the whole order: room and door are built, the root's script runs and finds
  // them, and then they are entered. A script can therefore prepare new children before their own
  // frame 1 runs.
  root.gotoAndStop(2);
  EXPECT_TRUE(sawDoor);
  EXPECT_FALSE(doorEnteredYet);
  EXPECT_TRUE(root.findAs<Clip>("room.door")->entered());
}

TEST(FrameEntry, GotoInsideScriptEntersTargetBeforeReturning) {
  SymbolLibrary lib;
  lib.add(symbolOf("leaf", 1));
  lib.add(symbolOf("main", 3, {childOf("on3", "leaf", 3, 3)}));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  std::vector<std::string> order;
  root.addFrameScript(2, [&] {
    order.push_back("2 before");
    // This nested goto completes frame 3 inside frame 2's script, so "3" is logged between the two
    // lines. When the outer goto unwinds it does not move the clip back to 2.
    root.gotoAndStop(3);
    // The target frame is fully entered: its children exist and its script has run.
    order.push_back(std::string("2 after, frame ") + std::to_string(root.currentFrame()) +
                    (root.child("on3") ? " with on3" : " without on3"));
  });
  root.addFrameScript(3, [&] { order.push_back("3"); });
  root.gotoAndStop(2);
  EXPECT_EQ(order, (std::vector<std::string>{"2 before", "3", "2 after, frame 3 with on3"}));
  EXPECT_EQ(root.currentFrame(), 3);
}

TEST(FrameEntry, GotoToTheShownFrameDoesNothing) {
  SymbolLibrary lib;
  lib.add(symbolOf("main", 2));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  int runs = 0;
  root.addFrameScript(2, [&] { ++runs; });
  root.gotoAndStop(2);
  root.gotoAndStop(2);
  // The frame is shown already, so its script does not run again, but the play half of the call
  // still takes effect.
  root.gotoAndPlay(2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(root.isPlaying());
}

TEST(FrameEntry, ChildKeptAcrossItsSpanAndBuiltAnewWhenTheSpanComesBack) {
  Log log;
  SymbolLibrary lib;
  lib.add(logged(symbolOf("lamp", 2)));
  // "lamp" exists on frames 1-2, is gone on 3 and back on 4.
  lib.add(symbolOf("main", 4, {childOf("lamp", "lamp", 1, 2), childOf("lamp", "lamp", 4, 4)}));
  BehaviourRegistry reg;
  reg.add("log", logging(log));
  Runtime rt(std::move(lib), std::move(reg));
  Clip& root = rt.start("main");
  auto* first = root.childAs<Clip>("lamp");
  // Stops the test here, since the lines below dereference the pointer.
  ASSERT_NE(first, nullptr);
  first->gotoAndStop(2);  // state that a rebuild would lose
  first->setProp("lit", true);
  // Does not own the lamp. Once frame 3 drops the lamp the raw pointer dangles and must not be
  // dereferenced; the Ref can still be asked.
  Ref<Clip> firstRef(first);

  root.gotoAndStop(2);
  EXPECT_EQ(root.child("lamp"), first) << "kept across its span";
  // The root's goto leaves the lamp's own playhead alone.
  EXPECT_EQ(first->currentFrame(), 2);
  EXPECT_TRUE(first->hasProp("lit"));

  root.gotoAndStop(3);
  EXPECT_EQ(root.child("lamp"), nullptr);
  EXPECT_FALSE(firstRef) << "a removed child is gone, and a Ref to it reads empty";
  EXPECT_EQ(firstRef.get(), nullptr);

  // Drops what the first lamp logged, so the final check sees the rebuilt one alone.
  log.lines.clear();
  root.gotoAndStop(4);
  auto* second = root.childAs<Clip>("lamp");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->currentFrame(), 1);
  EXPECT_FALSE(second->hasProp("lit"));
  EXPECT_EQ(log.lines, std::vector<std::string>{"lamp@1"}) << "frame-1 script runs again";
}

TEST(FrameEntry, SpecChildrenKeepSpecOrderAndCodeChildrenStay) {
  SymbolLibrary lib;
  lib.add(symbolOf("leaf", 1));
  lib.add(symbolOf("main", 3, {childOf("back", "leaf", 1, 3), childOf("mid", "leaf", 2, 2), childOf("front", "leaf", 1, 3)}));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  auto added = rt.create("leaf");
  added->name = "added";
  root.addChild(added);
  auto names = [&] {
    std::string out;
    for (auto& c : root.children()) out += c->name + " ";
    return out;
  };
  EXPECT_EQ(names(), "back front added ");
  root.gotoAndStop(2);
  // mid goes in at its place in the spec list, between back and front, instead of on top. The
  // child added by code has no span, so frame changes neither remove it nor put it below the
  // spec's children.
  EXPECT_EQ(names(), "back mid front added ");
  root.gotoAndStop(3);
  EXPECT_EQ(names(), "back front added ");
  root.gotoAndStop(1);
  EXPECT_EQ(names(), "back front added ");
}

TEST(FrameEntry, ChildRemovedByCodeStaysRemovedWithinItsSpan) {
  SymbolLibrary lib;
  lib.add(symbolOf("leaf", 1));
  lib.add(symbolOf("main", 3, {childOf("pick", "leaf", 1, 3)}));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  root.removeChild(root.child("pick"));
  // The span 1..3 covers this frame too, yet the goto does not rebuild the child. Compare the lamp
  // above, which comes back because a second span begins.
  root.gotoAndStop(3);
  EXPECT_EQ(root.child("pick"), nullptr);
}

TEST(FrameEntry, ScriptThatRemovesItsOwnClipIsSafe) {
  SymbolLibrary lib;
  lib.add(symbolOf("popup", 2));
  lib.add(symbolOf("main", 1, {childOf("popup", "popup")}));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  auto* popup = root.childAs<Clip>("popup");
  // The tree owned the popup, so removing it drops that owner while its script is still running.
  // The runtime has to hold the clip until frame entry ends, or the stop call would touch freed
  // memory.
  popup->addFrameScript(2, [&root, popup] {
    root.removeChild(popup);
    popup->stop();  // still alive until its frame entry is over
  });
  popup->gotoAndPlay(2);
  // Asks the root by name, since the popup pointer may dangle by now.
  EXPECT_EQ(root.child("popup"), nullptr);
}

TEST(Playback, PlayingClipAdvancesEverySecondTickAndWraps) {
  SymbolLibrary lib;
  lib.add(symbolOf("spin", 3, {}, /*autoplay=*/true));
  lib.add(symbolOf("main", 1, {childOf("spin", "spin")}));
  Runtime rt(std::move(lib), {});
  rt.start("main");
  auto* spin = rt.root()->childAs<Clip>("spin");
  ASSERT_TRUE(spin->isPlaying());
  std::vector<int> seen;
  for (int i = 0; i < 8; ++i) {
    rt.tick();
    seen.push_back(spin->currentFrame());
  }
  // The frame changes on ticks 2, 4, 6 and 8 and holds on the odd ones. At tick 6 the clip would
  // pass its last frame, 3, so it wraps to 1, and tick 8 brings 2.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3, 3, 1, 1, 2}));
}

TEST(Playback, StopInsideFrameScriptHoldsTheFrame) {
  SymbolLibrary lib;
  lib.add(symbolOf("main", 5, {}, true));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  root.addFrameScript(3, [&] { root.stop(); });
  // A second is about 60 ticks, or 30 frame steps, enough to go round the five frames several
  // times if the script did not stop the clip.
  rt.advance(1000);
  EXPECT_EQ(root.currentFrame(), 3);
  EXPECT_FALSE(root.isPlaying());
}

TEST(Playback, NextAndPrevFrameStopAtTheEnds) {
  SymbolLibrary lib;
  lib.add(symbolOf("main", 2, {}, true));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  root.prevFrame();
  EXPECT_EQ(root.currentFrame(), 1);
  // On frame 1 prevFrame has nowhere to go, but it still stops the clip that autoplay had started.
  EXPECT_FALSE(root.isPlaying());
  root.nextFrame();
  root.nextFrame();
  EXPECT_EQ(root.currentFrame(), 1);
}

TEST(Labels, CurrentLabelIsTheNearestAtOrBefore) {
  SymbolLibrary lib;
  Symbol s = symbolOf("main", 6);
  s.labels = {{"s1", 2}, {"end", 5}};
  lib.add(std::move(s));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  // Frame 1 has no label at or before it. Frame 4 lies between s1 at 2 and end at 5, so it reads
  // s1.
  const std::pair<int, std::string> cases[] = {{1, ""}, {2, "s1"}, {4, "s1"}, {5, "end"}, {6, "end"}};
  for (const auto& [frame, label] : cases) {
    root.gotoAndStop(frame);
    EXPECT_EQ(root.currentLabel(), label) << "frame " << frame;
  }
  root.gotoAndStop("s1");
  EXPECT_EQ(root.currentFrame(), 2);
  std::vector<std::string> trace;
  // Installed after the valid gotos so that the count covers the two bad ones: the unknown label
  // and frame 99 leave one message each.
  rt.setTraceSink([&](const std::string& l) { trace.push_back(l); });
  root.gotoAndStop("nowhere");
  EXPECT_EQ(root.currentFrame(), 2) << "an unknown label moves nothing";
  root.gotoAndStop(99);
  EXPECT_EQ(root.currentFrame(), 6) << "past the end clamps to the last frame";
  EXPECT_EQ(trace.size(), 2u);
}

TEST(Motion, KeyframesInterpolateByFrame) {
  SymbolLibrary lib;
  lib.add(symbolOf("spark", 1));
  ChildSpec spark = childOf("spark", "spark", 1, 5);
  spark.x = 10;
  Keyframe k1, k5;
  // This keyframe sets no x, so the placement's own x of 10 is the starting value.
  k1.frame = 1;
  k1.alpha = 0;
  k5.frame = 5;
  k5.x = 50;
  k5.alpha = 1;
  spark.motion = {k1, k5};
  lib.add(symbolOf("main", 5, {spark}));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  const DisplayObject* s = root.child("spark");
  EXPECT_DOUBLE_EQ(s->x, 10);
  EXPECT_DOUBLE_EQ(s->alpha, 0);
  root.gotoAndStop(2);
  // Frames 1 to 5 are four steps, so frame 2 is a quarter of the way: 10 + 40 / 4 = 20, and alpha
  // 0.25.
  EXPECT_DOUBLE_EQ(s->x, 20);
  EXPECT_DOUBLE_EQ(s->alpha, 0.25);
  root.gotoAndStop(5);
  EXPECT_DOUBLE_EQ(s->x, 50);
  EXPECT_DOUBLE_EQ(s->alpha, 1);
}

TEST(Create, BehaviourClassOrPlainClipAndUnknownSymbolThrows) {
  // Adds nothing to Clip; it is a distinct type so that the casts below can tell whether the
  // registered factory was used.
  struct Door : Clip {
    using Clip::Clip;
  };
  SymbolLibrary lib;
  Symbol door = symbolOf("door", 2);
  door.behaviour = "Door";
  door.autoplay = true;
  lib.add(std::move(door));
  lib.add(symbolOf("plain", 2));
  BehaviourRegistry reg;
  reg.add("Door", {[](Runtime& r, const Symbol& s) { return std::make_shared<Door>(r, s); }, {}});
  Runtime rt(std::move(lib), std::move(reg));
  auto d = rt.create("door");
  EXPECT_NE(dynamic_cast<Door*>(d.get()), nullptr);
  // create builds the clip without entering its first frame, so code can still set it up before it
  // joins a tree.
  EXPECT_FALSE(d->entered());
  EXPECT_TRUE(d->isPlaying()) << "autoplay of a clip of more than one frame";
  EXPECT_EQ(dynamic_cast<Door*>(rt.create("plain").get()), nullptr);
  // An unknown symbol throws, whereas looking up a child that is not there gives null.
  EXPECT_THROW(rt.create("missing"), std::out_of_range);
}

TEST(Create, TextFieldChildrenComeFromTheirSpec) {
  SymbolLibrary lib;
  ChildSpec caption;
  caption.name = "caption";
  // This child names no symbol; the filled text field spec is what makes it a TextField.
  caption.textField = TextFieldSpec{"Hello", {0, 0, 100, 20}};
  lib.add(symbolOf("main", 1, {caption}));
  Runtime rt(std::move(lib), {});
  rt.start("main");
  auto* t = rt.root()->childAs<TextField>("caption");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), "Hello");
}

}  // namespace
}  // namespace rt
