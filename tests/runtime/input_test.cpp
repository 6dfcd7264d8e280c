// Pointer input: hit testing, press, tap and release, bubbling, stage events and the input lock.
#include <gtest/gtest.h>

#include "tests/runtime/fixture.h"

namespace rt {
namespace {
using testing::addBox;
using testing::childOf;
using testing::symbolOf;

// root
//   panel (box 0,0 200x200, at 100,100)
//     button (box 0,0 50x50, at 10,10)   -> stage 110..160
//   overlay (box 0,0 40x40, at 300,300)
class InputTest : public ::testing::Test {
 public:  // the case table reaches in
  // The table tests also call this by hand for a fresh tree. That replaces the runtime and leaves
  // pointers into the old tree dangling, so panel_ and button_ are looked up again at the end.
  void SetUp() override {
    SymbolLibrary lib;
    addBox(lib, "panel", {0, 0, 200, 200});
    addBox(lib, "button", {0, 0, 50, 50});
    // A copy of the symbol addBox made, which keeps its art. It gets the button as a child and is
    // added again under the same name.
    Symbol panel = *lib.find("panel");
    ChildSpec button = childOf("button", "button");
    button.x = button.y = 10;
    panel.children = {button};
    lib.add(panel);
    ChildSpec p = childOf("panel", "panel");
    p.x = p.y = 100;
    // An instance of the button symbol under another name, so its box is 50x50 and covers stage
    // 300..350 both ways.
    ChildSpec o = childOf("overlay", "button");
    o.x = o.y = 300;
    lib.add(symbolOf("main", 1, {p, o}));
    rt = std::make_unique<Runtime>(std::move(lib), BehaviourRegistry{});
    rt->start("main");
    panel_ = rt->root()->child("panel");
    button_ = rt->root()->find("panel.button");
  }
  // Queues a press and a release at one point, then runs the single tick that delivers both.
  void tap(double x, double y) {
    rt->pointerDown(x, y);
    rt->pointerUp(x, y);
    rt->tick();
  }
  std::string hitName(double x, double y) {
    DisplayObject* hit = rt->hitTest(x, y);
    return hit ? hit->name : "-";
  }
  std::unique_ptr<Runtime> rt;
  // These two do not own their objects; the tree does. They go stale when the runtime is replaced.
  DisplayObject* panel_ = nullptr;
  DisplayObject* button_ = nullptr;
};

TEST_F(InputTest, HitTestUnderVisibilityMouseFlagsAndLock) {
  struct Case {
    const char* what;
    std::function<void(InputTest&)> setup;
    double x, y;
    const char* expected;
  };
  // The button's origin is at stage 110,110. Scaled by 2 it spans 110..210, so 205,205 is inside;
  // with the 5x5 hit shape it spans 110..115, so 130,130 falls through to the panel.
  const Case cases[] = {
      {"topmost child over its parent", [](InputTest&) {}, 120, 120, "button"},
      {"parent's own art around the child", [](InputTest&) {}, 250, 250, "panel"},
      {"outside everything", [](InputTest&) {}, 700, 20, "-"},
      {"invisible child: parent below it", [](InputTest& t) { t.button_->visible = false; }, 120, 120, "panel"},
      {"invisible parent hides its subtree", [](InputTest& t) { t.panel_->visible = false; }, 120, 120, "-"},
      {"alpha 0 is still hit", [](InputTest& t) { t.button_->alpha = 0; }, 120, 120, "button"},
      {"mouseEnabled false: not hit itself", [](InputTest& t) { t.button_->mouseEnabled = false; }, 120, 120, "panel"},
      {"mouseEnabled false: its children still are", [](InputTest& t) { t.panel_->mouseEnabled = false; }, 120, 120, "button"},
      {"mouseEnabled false parent, own art", [](InputTest& t) { t.panel_->mouseEnabled = false; }, 250, 250, "-"},
      {"mouseChildren false: hit as the container", [](InputTest& t) { t.panel_->mouseChildren = false; }, 120, 120, "panel"},
      {"both off: nothing in the subtree", [](InputTest& t) {
         // The first flag passes the button's hits up to the panel and the second rules the panel
         // out too, so nothing is left to answer.
         t.panel_->mouseChildren = false;
         t.panel_->mouseEnabled = false;
       }, 120, 120, "-"},
      {"input lock", [](InputTest& t) {
         // The same pair of flags on the root covers the whole tree, since everything shown hangs
         // below it.
         t.rt->root()->mouseEnabled = false;
         t.rt->root()->mouseChildren = false;
       }, 120, 120, "-"},
      {"hit shape replaces the art", [](InputTest& t) { t.button_->hitShape = Rect{0, 0, 5, 5}; }, 130, 130, "panel"},
      {"scaled child", [](InputTest& t) { t.button_->setScale(2); }, 205, 205, "button"},
      {"rotated child", [](InputTest& t) {  // 90 degrees about its origin: box now left of it
         // Local x,y turns into -y,x, so the box spans stage 60..110 by 110..160. The tested x of
         // 85 lies left of the panel's edge at 100, which shows that a child is hit outside its
         // parent's box too.
         t.button_->rotation = 90;
       }, 85, 130, "button"},
  };
  for (const Case& c : cases) {
    // Flags and shapes set by one case must not leak into the next.
    SetUp();
    c.setup(*this);
    EXPECT_EQ(hitName(c.x, c.y), c.expected) << c.what;
  }
}

TEST_F(InputTest, PressTapAndReleaseElsewhere) {
  std::vector<std::string> events;
  // Copies the pointer, because the parameter is gone by the time the listener runs, and refers to
  // the shared list.
  auto record = [&](const char* what) { return [&events, what](Event&) { events.push_back(what); }; };
  button_->on(EventType::Press, record("press"));
  button_->on(EventType::Tap, record("tap"));
  button_->on(EventType::Release, record("release"));
  rt->stage().on(EventType::StageRelease, record("stage-release"));

  tap(120, 120);
  // The object hears the release before the stage does, and the tap comes last, once press and
  // release have met on the same object.
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "stage-release", "tap"}));

  events.clear();
  rt->pointerDown(120, 120);
  rt->pointerUp(310, 310);  // released over the overlay
  rt->tick();
  // The button's release is missing as well: it goes to what lies under the pointer on the way up,
  // here the overlay, which has no listener.
  EXPECT_EQ(events, (std::vector<std::string>{"press", "stage-release"})) << "no tap when up lands elsewhere";

  events.clear();
  rt->pointerDown(310, 310);
  rt->pointerUp(120, 120);
  rt->tick();
  // The button gets a release without having had the press, and that makes no tap.
  EXPECT_EQ(events, (std::vector<std::string>{"release", "stage-release"}));
}

TEST_F(InputTest, EventsBubbleWithTargetAndCurrentTarget) {
  std::vector<std::pair<std::string, std::string>> seen;  // currentTarget, target
  // The event holds its objects weakly. Locking without a check works here because no listener
  // takes anything out of the tree; the removal test below checks the target.
  auto record = [&](Event& e) { seen.emplace_back(e.currentTarget.lock()->name, e.target.lock()->name); };
  for (DisplayObject* o : {button_, panel_, static_cast<DisplayObject*>(rt->root())}) o->on(EventType::Tap, record);
  tap(120, 120);
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(seen, (std::vector<P>{{"button", "button"}, {"panel", "button"}, {"root", "button"}}));

  seen.clear();
  // Registered after the recording listener on the same object, so the panel's own entry is still
  // made and just the root goes without.
  panel_->on(EventType::Tap, [](Event& e) { e.stopPropagation(); });
  tap(120, 120);
  EXPECT_EQ(seen, (std::vector<P>{{"button", "button"}, {"panel", "button"}})) << "stopped at the panel";
}

// The path and the target are fixed when dispatch starts: a handler that removes the hit object,
// or its parent, neither rewrites `target` nor keeps the rest of the path from hearing.
TEST_F(InputTest, HandlerRemovingThePathKeepsTargetAndEveryListener) {
  struct Case {
    const char* what;
    std::function<void(InputTest&)> remove;
  };
  const Case cases[] = {
      {"the hit object removes itself", [](InputTest& t) { t.panel_->removeChild(t.button_); }},
      {"the hit object's parent is removed", [](InputTest& t) { t.rt->root()->removeChild(t.panel_); }},
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<std::string> seen;  // "currentTarget<-target"
    auto record = [&](Event& e) {
      auto target = e.target.lock();
      seen.push_back(e.currentTarget.lock()->name + "<-" + (target ? target->name : "gone"));
    };
    // Records before removing, so the button's entry shows the tree intact. The panel and root
    // listeners run after the removal and must still find both objects alive.
    button_->on(EventType::Press, [&, remove = c.remove](Event& e) {
      record(e);
      remove(*this);
    });
    panel_->on(EventType::Press, record);
    rt->root()->on(EventType::Press, record);
    rt->pointerDown(120, 120);
    rt->tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"button<-button", "panel<-button", "root<-button"})) << c.what;
  }
}

TEST_F(InputTest, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
  int late = 0;
  // Every press adds one more counting listener. The first press adds one that has to wait, so
  // late stays 0; the second runs that one and adds another that waits in turn, giving 1 and not
  // 2.
  button_->on(EventType::Press, [&](Event&) { button_->on(EventType::Press, [&](Event&) { ++late; }); });
  rt->pointerDown(120, 120);
  rt->tick();
  EXPECT_EQ(late, 0);
  rt->pointerDown(120, 120);
  rt->tick();
  EXPECT_EQ(late, 1);
}

TEST_F(InputTest, LockKeepsStageListenersHearing) {
  int press = 0, stageRelease = 0, stageMove = 0;
  button_->on(EventType::Press, [&](Event&) { ++press; });
  rt->stage().on(EventType::StageRelease, [&](Event&) { ++stageRelease; });
  rt->stage().on(EventType::StageMove, [&](Event& e) {
    ++stageMove;
    // The move is queued between a press and a release at x 120, so 130 shows that the event
    // carries its own position.
    EXPECT_DOUBLE_EQ(e.stageX, 130);
  });
  rt->root()->mouseEnabled = false;
  rt->root()->mouseChildren = false;
  EXPECT_TRUE(rt->inputLocked());
  rt->pointerDown(120, 120);
  rt->pointerMove(130, 120);
  rt->pointerUp(120, 120);
  rt->tick();
  EXPECT_EQ(press, 0);
  EXPECT_EQ(stageRelease, 1);
  EXPECT_EQ(stageMove, 1);
  // The pointer position is tracked under the lock as well, and ends where the release was, not at
  // the move's 130.
  EXPECT_DOUBLE_EQ(rt->pointer().x, 120);
}

TEST_F(InputTest, InputWaitsForTheTick) {
  int press = 0;
  button_->on(EventType::Press, [&](Event&) { ++press; });
  rt->pointerDown(120, 120);
  // pointerDown just queues; until a tick runs no listener has been called.
  EXPECT_EQ(press, 0);
  rt->tick();
  EXPECT_EQ(press, 1);
}

}  // namespace
}  // namespace rt
