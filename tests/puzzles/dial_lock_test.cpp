// The four dial locks, played with real touches in the running game: the dial view and the way
// back, the win test with and without the precondition, what solving takes away, the reward, and
// the six-dial lock's item stage.
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/disk_files.h"
#include "puzzles/dial_lock.h"
#include "puzzles/dial_lock_table.h"
#include "puzzles/fruit_offering.h"
#include "tests/puzzles/locks_and_set_pieces_fixture.h"

namespace locks_test {
namespace {

struct LockCase {
  const char* name;
  const char* room;
  int spot;
  std::vector<int> targets;              // written out here, not read from the game's table
  std::vector<const char*> precondition;
  std::vector<int> takenItems;           // held before, gone after
  int spotList, spotRemoved;             // 0: no list loses a spot
  const char* solved;
  int reward;
  int rewardRetires;                     // spot of the lock's own room
  int roomList;                          // the lock's room's spot list
  const char* outerTap;
  int dialFrame;
};

const LockCase kLocks[] = {
    {"dial5", "f5", 3, {10, 6, 8, 5, 2}, {"open9"}, {}, 4, 4, "puzzlesolved2", 44, 3, 4, "mc", 2},
    {"dial6", "f6", 4, {8, 12, 7, 6, 11, 12}, {"open10"}, {}, 7, 2, "puzzlesolved3", 50, 4, 7, "mc1", 9},
    {"dial4", "f7", 4, {2, 4, 3, 5}, {"furit1_hitted", "furit2_hitted", "furit3_hitted", "furit4_hitted"},
     {59, 61, 62, 67}, 8, 1, "puzzlesolved4", 68, 4, 8, "mc", 2},
    {"dial5b", "f3", 3, {1, 7, 2, 3, 4}, {"open13"}, {71}, 0, 0, "puzzlesolved5", 72, 3, 6, "mc", 2},
};

class DialLockTest : public PieceTest {
 protected:
  void openLock(const LockCase& c) {
    if (std::string(c.name) == "dial6") MyVar::cutter_hitted = true;  // its chain already cut
    openSpot(c.room, c.spot);
    tap(c.name, c.outerTap);
  }
  rt::Clip& dial(const LockCase& c, int i) { return *part(c.name, "d" + std::to_string(i))->asClip(); }
  int latch(const LockCase& c) { return part(c.name, "latch")->asClip()->currentFrame(); }
  void turnTo(const LockCase& c, int i, int face) {
    while (dial(c, i).currentFrame() < face) tap(c.name, "d" + std::to_string(i));
  }
  void setAllTargets(const LockCase& c) {
    for (size_t i = 0; i < c.targets.size(); ++i) turnTo(c, static_cast<int>(i + 1), c.targets[i]);
  }
  // The dial whose target is its last face: a tap there leaves it on target.
  int lastFaceDial(const LockCase& c) {
    for (size_t i = 0; i < c.targets.size(); ++i)
      if (dial(c, static_cast<int>(i + 1)).totalFrames() == c.targets[i]) return static_cast<int>(i + 1);
    return 0;
  }
};

TEST_F(DialLockTest, EachLockOpensOnlyOnceItsPreconditionHoldsAndHandsOutItsReward) {
  for (const LockCase& c : kLocks) {
    SCOPED_TRACE(c.name);
    run.toMain();
    hold({5});  // an item the lock has nothing to do with
    hold(c.takenItems);
    const std::vector<int> before = spotList(c.roomList);
    openLock(c);
    EXPECT_FALSE(roomDownShown()) << "the dial view hides the room's down button";

    // Every dial on target with the precondition false: nothing.
    setAllTargets(c);
    EXPECT_FALSE(flag(c.solved));
    EXPECT_EQ(piece(c.name).currentFrame(), c.dialFrame) << "still the dial view";
    EXPECT_EQ(latch(c), 1) << "the latch shows the lock still waits";

    // The precondition alone does not open it; the next dial tap does, on a dial that stays put.
    for (const char* f : c.precondition) *MyVar::flag(f) = true;
    EXPECT_FALSE(flag(c.solved));
    EXPECT_EQ(latch(c), 1) << "nothing on screen changes until the player touches the lock";
    const int last = lastFaceDial(c);
    ASSERT_NE(last, 0) << "one dial's target must be its last face";
    tap(c.name, "d" + std::to_string(last));
    EXPECT_TRUE(flag(c.solved));
    EXPECT_TRUE(locked()) << "the solved animation holds the input lock";
    EXPECT_TRUE(roomDownShown());
    if (c.spotList) {
      const std::vector<int> list = spotList(c.spotList);
      EXPECT_EQ(std::count(list.begin(), list.end(), c.spotRemoved), 0);
    }
    EXPECT_EQ(held(), std::vector<int>{5}) << "the lock's items leave, the others stay";
    EXPECT_EQ(md(5).y, run.clip("pannals.content.nn0").y) << "laid out again";

    run.wait(400);
    EXPECT_FALSE(locked());
    EXPECT_EQ(piece(c.name).currentLabel(), "end");
    run.press(spot + "." + c.name + ".pt1");
    EXPECT_TRUE(flag(inv::itemByNumber(c.reward)->flag));
    run.wait(1700);
    EXPECT_EQ(held().front(), c.reward);
    const std::vector<int> after = spotList(c.roomList);
    EXPECT_EQ(std::count(after.begin(), after.end(), c.rewardRetires), 0) << "the reward retires its spot";

    // Built anew once its spot is closed: the open lock with the reward gone. The room's list no
    // longer holds the spot, so it is shown by hand here, as it stays on screen after retiring.
    run.press("downclip.Down_btn");
    *std::get<game::List*>(MyVar::field("MArr" + std::to_string(c.roomList))) = [&] {
      game::List l{""};
      for (int k : before) l.emplace_back(std::in_place_type<int>, k);
      return l;
    }();
    openSpot(c.room, c.spot);
    EXPECT_EQ(piece(c.name).currentLabel(), "end");
    EXPECT_FALSE(part(c.name, "pt1")->visible);
  }
}

TEST_F(DialLockTest, TheLocksOwnDownButtonLeadsBackAndSetsTheDialsBack) {
  const LockCase& c = kLocks[0];
  openLock(c);
  tap(c.name, "d1");
  tap(c.name, "d1");
  EXPECT_EQ(dial(c, 1).currentFrame(), 3);
  tap(c.name, "Down_btn");
  EXPECT_TRUE(roomDownShown());
  EXPECT_EQ(piece(c.name).currentFrame(), 1);
  tap(c.name, "mc");
  EXPECT_EQ(dial(c, 1).currentFrame(), 1);
}

// The latch shows, from the moment the dial view opens, whether the lock can give way.
TEST_F(DialLockTest, TheLatchIsFreeOnceThePreconditionHolds) {
  for (const LockCase& c : kLocks) {
    SCOPED_TRACE(c.name);
    for (const char* f : c.precondition) *MyVar::flag(f) = true;
    openLock(c);
    EXPECT_EQ(latch(c), 2);
    tap(c.name, "Down_btn");
  }
}

TEST_F(DialLockTest, ADialStaysOnItsLastFace) {
  const LockCase& c = kLocks[2];  // dial4: five faces
  openLock(c);
  for (int i = 0; i < 7; ++i) tap(c.name, "d1");
  EXPECT_EQ(dial(c, 1).currentFrame(), dial(c, 1).totalFrames());
}

TEST_F(DialLockTest, TheBookSafeWantsItsFirstDialUntouchedAndTheClueRead) {
  const LockCase& c = kLocks[3];
  hold({71});
  MyVar::open13 = true;
  openLock(c);
  tap(c.name, "d1");  // A is its target: one tap too far, and no way back on this clip
  setAllTargets(c);
  tap(c.name, "d2");
  EXPECT_FALSE(MyVar::puzzlesolved5);
  // Built anew, the dials start on their first faces again.
  tap(c.name, "Down_btn");
  tap(c.name, "mc");
  for (size_t i = 1; i < c.targets.size(); ++i) turnTo(c, static_cast<int>(i + 1), c.targets[i]);
  EXPECT_TRUE(MyVar::puzzlesolved5);
  EXPECT_TRUE(held().empty()) << "the clue note is used up";
}

TEST_F(DialLockTest, TheCratesChainTakesTheBoltCutterAndNothingElse) {
  hold({49, 5});
  openSpot("f6", 4);
  rt::Clip& lock = piece("dial6");
  EXPECT_EQ(lock.currentFrame(), 1);
  tap("dial6", "mc");  // nothing selected
  select(5);
  tap("dial6", "mc");  // the wrong item
  EXPECT_FALSE(MyVar::cutter_hitted);
  EXPECT_TRUE(selected(5));
  select(49);
  tap("dial6", "mc");
  EXPECT_TRUE(MyVar::cutter_hitted);
  EXPECT_EQ(held(), std::vector<int>{5});
  EXPECT_TRUE(locked());
  run.wait(400);
  EXPECT_FALSE(locked());
  EXPECT_EQ(lock.currentLabel(), "s1");
  tap("dial6", "mc1");
  EXPECT_EQ(lock.currentLabel(), "s2");
  // Built anew after the cut, it starts at the outer view.
  openSpot("f6", 4);
  EXPECT_EQ(piece("dial6").currentLabel(), "s1");
}

// The line in the answer strip of the close-up that holds `name`.
std::string answerLine(rt::DisplayObject& shown) {
  rt::DisplayObject* strip = shown.parent() ? shown.parent()->child("say") : nullptr;
  rt::TextField* line = strip ? strip->childAs<rt::TextField>("line") : nullptr;
  return line && strip->alpha > 0.9 ? line->text() : std::string();
}

// The offering's tick on its tile in the strip: 0 when the tile has no such mark.
int offeredMark(rt::Clip& item) {
  rt::DisplayObject* mark = item.child("offered");
  return mark && mark->asClip() ? mark->asClip()->currentFrame() : 0;
}

// An offering is accepted and stays in the inventory: its place on the rim fills and its tile is
// ticked, and it is still there, in its slot, for the star chart's lock to take. One offered twice
// plays its segment again and counts once. Anything else gets the answer every target gives.
TEST_F(DialLockTest, TheOfferingBowlKeepsEachFruitAndRefusesTheRest) {
  hold({67, 59, 61, 62, 5});
  const std::vector<int> all = held();
  openSpot("f7", 1);
  tap("fruits", "mc");
  EXPECT_EQ(answerLine(piece("fruits")), game::puzzles::kOfferingNeeds) << "nothing selected";
  select(5);
  tap("fruits", "mc");
  EXPECT_EQ(piece("fruits").currentFrame(), 1) << "not an offering";
  EXPECT_EQ(md(5).currentFrame(), 2) << "a refused item stays selected";
  EXPECT_EQ(answerLine(piece("fruits")), "That doesn't fit here.");
  EXPECT_EQ(offeredMark(md(5)), 0) << "only the offerings carry the mark";
  select(5);
  for (int n : {67, 59, 61, 62}) EXPECT_EQ(offeredMark(md(n)), 1) << n << " not offered yet";
  struct Offer { int item; const char* flag; int segment; };
  const Offer offers[] = {{59, "furit2_hitted", 20}, {62, "furit4_hitted", 55}, {67, "furit1_hitted", 2},
                          {61, "furit3_hitted", 38}, {59, "furit2_hitted", 20}};
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.item);
    const double slotY = md(o.item).y;
    select(o.item);
    tap("fruits", "mc");
    EXPECT_TRUE(flag(o.flag));
    EXPECT_TRUE(locked());
    EXPECT_EQ(md(o.item).alpha, 0);
    EXPECT_EQ(md(o.item).currentFrame(), 1) << "put back, deselected";
    EXPECT_GE(piece("fruits").currentFrame(), o.segment);
    EXPECT_EQ(offeredMark(md(o.item)), 2);
    run.wait(700);
    EXPECT_FALSE(locked());
    EXPECT_EQ(md(o.item).alpha, 1);
    EXPECT_EQ(md(o.item).y, slotY) << "still in its slot";
    EXPECT_EQ(piece("fruits").currentFrame(), 1);
    EXPECT_EQ(held(), all) << "every offering stays held";
    // Its place on the rim is filled; the places of the offerings not yet made stay empty.
    for (int i = 1; i <= 4; ++i) {
      const bool made = flag("furit" + std::to_string(i) + "_hitted");
      EXPECT_EQ(part("fruits", "place" + std::to_string(i))->asClip()->currentFrame(), made ? 2 : 1) << "place " << i;
    }
  }
}

TEST(DialLockTable, EveryNameIsAFieldOfTheGameState) {
  for (const game::puzzles::DialLockSpec& lock : game::puzzles::dialLocks()) {
    EXPECT_NE(MyVar::flag(lock.solvedFlag), nullptr) << lock.solvedFlag;
    EXPECT_NE(MyVar::flag(lock.rewardFlag), nullptr) << lock.rewardFlag;
    for (const char* f : lock.preconditions) EXPECT_NE(MyVar::flag(f), nullptr) << f;
    if (lock.itemStage.item) {
      EXPECT_NE(MyVar::flag(lock.itemStage.flag), nullptr);
    }
    EXPECT_EQ(static_cast<int>(lock.targets.size()), lock.dials) << lock.name;
  }
}

}  // namespace
}  // namespace locks_test

namespace locks_test {
namespace {

// Scene data that does not fit the tables stops the game at start-up, naming what is wrong.
TEST(LockAndSetPieceScenes, AFaultIsRefusedAtStartUpWithItsSymbolNamed) {
  struct Fault {
    const char* symbol;
    std::function<void(rt::Symbol&)> spoil;
    const char* message;
  };
  const Fault faults[] = {
      {"lock_dial5", [](rt::Symbol& s) { s.labels.erase("end"); }, "needs the label 'end' on frame 6"},
      {"lock_dial6", [](rt::Symbol& s) { s.labels["s1"] = 7; }, "needs the label 's1' on frame 8"},
      {"setpiece_nife1_hitted", [](rt::Symbol& s) { s.frames = 30; }, "needs 35 frames"},
      {"setpiece_bend_hitted", [](rt::Symbol& s) { s.labels.erase("s2"); s.labels["s2"] = 12; },
       "label 's2' on frame 12, where no stage begins"},
      {"offering_fruits", [](rt::Symbol& s) { s.behaviour = "DialLock_dial4"; }, "must have the behaviour FruitOffering"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.symbol);
    shelltest::ShellRun run;
    run.tweak = [&f](rt::SymbolLibrary& lib) {
      rt::Symbol s = *lib.find(f.symbol);
      f.spoil(s);
      lib.add(std::move(s));
    };
    try {
      run.launch();
      ADD_FAILURE() << "started";
    } catch (const rt::SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(f.symbol), std::string::npos) << what;
      EXPECT_NE(what.find(f.message), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace locks_test

namespace locks_test {
namespace {

// What a lock asks of the game, in the order it asks.
class RecordingHost : public game::puzzles::PieceHost {
 public:
  void DisabledFunc() override { calls.push_back("lock"); }
  void EnabledFunc() override { calls.push_back("unlock"); }
  rt::Clip* itemClip(int) override { return nullptr; }
  void coomonremo() override { calls.push_back("coomonremo"); }
  void PanelSpliceFun(int n) override { calls.push_back("PanelSpliceFun " + std::to_string(n)); }
  void loopFun() override { calls.push_back("loopFun"); }
  void funloop() override { calls.push_back("funloop"); }
  void MarrSpliceFun(int list, int spot) override {
    calls.push_back("MarrSpliceFun" + std::to_string(list) + " " + std::to_string(spot));
  }
  void subtakeInv(rt::DisplayObject*, int n) override { calls.push_back("subtakeInv " + std::to_string(n)); }
  std::vector<std::string> calls;
};

std::string sceneText(const std::string& file) {
  std::ifstream in(std::string(ESCAPE_SOURCE_DIR) + "/scenes/" + file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The star lock on its own, from its scene, with a host that records: solving it takes the spot
// and the four fruits away in the table's order and lays the strip out once, after them.
TEST(DialLockOnItsOwn, TheTakeAwaysComeInOrderBeforeTheAnimation) {
  MyVar::reset_fun();
  const std::string scenes = std::string(ESCAPE_SOURCE_DIR) + "/scenes";
  rt::SymbolLibrary lib;
  platform::loadSceneText(lib, sceneText("puzzles/locks.json"), "puzzles/locks.json", scenes);
  platform::loadSceneText(lib, sceneText("ui/buttons.json"), "ui/buttons.json", scenes);
  rt::loadSceneText(lib, R"({ "symbols": { "stand": { "children": [ { "name": "dial4", "symbol": "lock_dial4" } ] } } })", "stand.json");
  RecordingHost host;
  rt::BehaviourRegistry reg;
  const game::puzzles::DialLockSpec& row = *game::puzzles::dialLockNamed("dial4");
  reg.add("DialLock_dial4", rt::Behaviour{[&host, &row](rt::Runtime& r, const rt::Symbol& s) -> std::shared_ptr<rt::Clip> {
            return std::make_shared<game::puzzles::DialLock>(r, s, host, row);
          }, {}});
  rt::Runtime runtime(std::move(lib), std::move(reg));
  rt::Clip& stand = runtime.start("stand");
  auto& lock = dynamic_cast<game::puzzles::DialLock&>(*stand.child("dial4"));
  for (const char* f : {"furit1_hitted", "furit2_hitted", "furit3_hitted", "furit4_hitted"}) *MyVar::flag(f) = true;
  lock.mc_fun1();
  const int targets[] = {2, 4, 3, 5};
  for (int i = 1; i <= 4; ++i) lock.child("d" + std::to_string(i))->asClip()->gotoAndStop(targets[i - 1]);
  EXPECT_TRUE(lock.checks());
  const std::vector<std::string> want = {"MarrSpliceFun8 1", "PanelSpliceFun 59", "PanelSpliceFun 61",
                                         "PanelSpliceFun 62", "PanelSpliceFun 67", "loopFun", "lock"};
  EXPECT_EQ(host.calls, want);
  EXPECT_TRUE(MyVar::puzzlesolved4);
  MyVar::reset_fun();
}

}  // namespace
}  // namespace locks_test
