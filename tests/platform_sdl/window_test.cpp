// The game's window under SDL's dummy video driver: pointer, lifecycle, keys, overlays, quitting.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl_application.h"
#include "platform/sdl_frontend.h"
#include "runtime/runtime.h"

namespace {

// Runs the SDL frontend against a small stage built in memory and checks what pointer, key, window
// and quit events turn into. WindowTest sets up a runtime with one button and an application whose
// listeners log into heard_ and keys_. Its tests queue SDL events with push and the helpers around
// it, then call run to work them off, and often advance the runtime before checking. TouchOverlay
// lies over that stage and records presses. The last test does without the fixture and changes the
// process environment so that opening a window fails.
class TouchOverlay : public rt::Overlay {
 public:
  bool showing() const override { return shown; }
  void items(std::vector<rt::OverlayItem>& out) const override {
    rt::OverlayItem box;
    box.rect = {0, 0, 800, 480};
    box.color = rt::Color{0, 0, 0, 160};
    out.push_back(box);
  }
  bool takesTouches() const override { return true; }
  // The press is kept from the stage although this returns false: the overlay test finds it in
  // downs while taps_ stays 0.
  bool pointerDown(rt::Point p) override {
    downs.push_back(p);
    return false;
  }
  bool shown = true;
  std::vector<rt::Point> downs;
};

// A stage with one button at (100, 100, 100, 100) stage units, counting its taps.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::SymbolLibrary library;
    rt::ArtSpec art;
    art.kind = rt::ArtSpec::Kind::Rect;
    art.box = {100, 100, 100, 100};
    art.fill = rt::Color{200, 60, 60, 255};
    art.key = "window-test-button";
    rt::Symbol button;
    button.name = "button";
    // The button refers to its art by the id addArt returns, so the art goes into the library
    // before the symbol does.
    button.art = {{library.addArt(art)}};
    library.add(button);
    rt::Symbol root;
    root.name = "root";
    rt::ChildSpec child;
    child.name = "btn";
    child.symbol = "button";
    root.children.push_back(child);
    library.add(root);
    // The library is moved away here, so both symbols must have been added by now.
    runtime_ = std::make_unique<rt::Runtime>(std::move(library), rt::BehaviourRegistry{});
    runtime_->start("root");
    btn_ = runtime_->root()->child("btn");
    // A fatal failure here leaves SetUp before btn_ is dereferenced, and the test body is then not
    // run.
    ASSERT_NE(btn_, nullptr);
    btn_->buttonMode = true;
    btn_->on(rt::EventType::Tap, [this](rt::Event&) { ++taps_; });
    for (auto [event, name] : {std::pair{rt::AppEvent::Activate, "activate"}, {rt::AppEvent::Deactivate, "deactivate"},
                               {rt::AppEvent::StageActivate, "stage"}, {rt::AppEvent::Invoke, "invoke"},
                               {rt::AppEvent::Exiting, "exiting"}}) {
      // The listener outlives this pass of the loop, so it captures its own copy of the name.
      std::string n = name;
      app_.listen(event, [this, n](const std::string&) { heard_.push_back(n); });
    }
    app_.listen(rt::AppEvent::KeyDown, [this](const std::string& key) { keys_.push_back(key); });
  }

  // A fixed step and no idle wait keep a run independent of the wall clock, and maxFrames makes it
  // return even when no input ends it. The default window is 1600 by 480 for a stage of 800 by
  // 480, so x is scaled by 2 and y by 1, and mixing up the two scales would show.
  platform::FrontendOptions options(int w = 1600, int h = 480) {
    platform::FrontendOptions o;
    o.width = w;
    o.height = h;
    o.app = &app_;
    o.sdlApp = &app_;
    o.vsync = false;
    o.idleWaitMs = 0;
    o.fixedStepMs = rt::kTickMs;
    o.maxFrames = 4;
    o.trace = [](const std::string&) {};
    // With no ready rasters to read, the painter makes the pictures itself, which the resize test
    // counts through rasterisations.
    o.sources.rasters.clear();
    return o;
  }
  // SDL_PushEvent copies the event and returns 1 once it is queued, 0 if it was filtered out.
  // ASSERT_EQ returns only from this helper, so the calling test is marked failed but goes on.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Positions are window pixels. SDL marks the mouse events it makes out of touches with
  // SDL_TOUCH_MOUSEID in which; the default 0 stands for an ordinary mouse.
  static void click(int x, int y, Uint32 which = 0) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      push(e);
    }
  }
  // Finger positions are fractions of the window. At 1600 by 480, 0.1875 is pixel 300, which is
  // stage x 150, and 0.3125 is pixel 150, stage y 150: the middle of the button.
  static void touch(float x, float y, SDL_FingerID finger) {
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.fingerId = finger;
      e.tfinger.x = x;
      e.tfinger.y = y;
      push(e);
    }
  }
  static void window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  }
  static void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    push(e);
  }
  static void type(Uint32 t) {
    SDL_Event e{};
    e.type = t;
    push(e);
  }
  // The lifecycle events heard, without the activations the window system may send on its own.
  std::vector<std::string> lifecycle() const {
    std::vector<std::string> out;
    for (const auto& h : heard_)
      if (h != "invoke") out.push_back(h);
    return out;
  }

  platform::SdlApplication app_;
  std::unique_ptr<rt::Runtime> runtime_;
  // Points at an object inside runtime_ and is not owned here.
  rt::DisplayObject* btn_ = nullptr;
  int taps_ = 0;
  // Nothing clears these between runs, so a test with several runs sees the events of all of them.
  std::vector<std::string> heard_, keys_;
};

TEST_F(WindowTest, MouseAndTouchDriveThePointerInStageUnits) {
  platform::SdlFrontend fe(options(1600, 480));
  std::string error;
  ASSERT_TRUE(fe.open(&error)) << error;
  struct Case {
    const char* what;
    std::function<void()> input;
    int taps;
  } cases[] = {
      {"mouse on the button, stretched x2 across", [] { click(300, 150); }, 1},
      {"mouse left of it: stage x 75", [] { click(150, 150); }, 0},
      {"mouse below it: stage y 210", [] { click(300, 210); }, 0},
      {"a finger on it", [] { touch(0.1875f, 0.3125f, 7); }, 1},
      {"the mouse copy of a touch does not count again", [] { click(300, 150, SDL_TOUCH_MOUSEID); }, 0},
  };
  // The button covers 100 to 200 on both axes. Pixel x 300 halves to 150 and hits, 150 halves to
  // 75 and misses, and y 210 is unscaled and lies just below. The count starts from 0 for each
  // case because the frontend and stage are shared.
  for (const Case& c : cases) {
    taps_ = 0;
    c.input();
    fe.run(*runtime_, {});
    runtime_->advance(2 * rt::kTickMs);
    EXPECT_EQ(taps_, c.taps) << c.what;
  }
  // The second finger down while the first is held is not a pointer of its own.
  taps_ = 0;
  // Finger 1 lands at stage (720, 432), off the button, and stays down while finger 2 makes a
  // whole tap on the button. If finger 2 were taken as a pointer too, taps_ would become 1.
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 1;
  down.tfinger.x = 0.9f;
  down.tfinger.y = 0.9f;
  push(down);
  touch(0.1875f, 0.3125f, 2);
  // Copied from the press so that finger and position match, which ends the held touch where it
  // began.
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  push(up);
  fe.run(*runtime_, {});
  runtime_->advance(2 * rt::kTickMs);
  EXPECT_EQ(taps_, 0);
}

TEST_F(WindowTest, HandCursorOverButtonModeObjects) {
  platform::SdlFrontend fe(options(800, 480));
  ASSERT_TRUE(fe.open());
  // Each move gets a run of its own, since the cursor state can only be read after the motion has
  // been handled. At this window size pixels and stage units are equal.
  auto moveTo = [&](int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
    fe.run(*runtime_, {});
  };
  moveTo(150, 150);
  EXPECT_TRUE(fe.handCursor());
  moveTo(400, 400);
  EXPECT_FALSE(fe.handCursor());
  // The pointer then returns to the spot that showed the hand before, so only buttonMode differs.
  btn_->buttonMode = false;
  moveTo(150, 150);
  EXPECT_FALSE(fe.handCursor());
}

TEST_F(WindowTest, FocusBackgroundAndKeysBecomeApplicationEvents) {
  platform::SdlFrontend fe(options());
  ASSERT_TRUE(fe.open());
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_LOST);  // already in the background: heard once
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  type(SDL_APP_WILLENTERBACKGROUND);
  type(SDL_APP_DIDENTERFOREGROUND);
  key(SDLK_a);
  key(SDLK_AC_BACK);
  key(SDLK_ESCAPE);
  key(SDLK_F11);  // the window's fullscreen key, not the game's
  fe.run(*runtime_, {});
  runtime_->advance(2 * rt::kTickMs);
  // Invoke is heard once although the game is activated several times, so it is counted apart and
  // left out of lifecycle().
  EXPECT_EQ(std::count(heard_.begin(), heard_.end(), "invoke"), 1);
  const std::vector<std::string> got = lifecycle();
  // Only the last six events are compared, because what comes before depends on the window system.
  // The first focus loss gives deactivate and the repeated one nothing; the gain gives activate
  // and stage; background and foreground then give the same three again.
  const std::vector<std::string> tail{"deactivate", "activate", "stage", "deactivate", "activate", "stage"};
  // Must be fatal: with fewer events the iterator below would start before the beginning of got.
  ASSERT_GE(got.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<long>(tail.size()), got.end()), tail);
  EXPECT_EQ(keys_, (std::vector<std::string>{"a", "back", "escape"}));
}

TEST_F(WindowTest, ClosingTheWindowIsTheQuitPath) {
  platform::SdlFrontend fe(options());
  ASSERT_TRUE(fe.open());
  int quits = 0;
  type(SDL_QUIT);
  auto o = options();
  // The order is checked inside the callback, at the moment of quitting; afterwards the list could
  // not show that Exiting came first.
  EXPECT_EQ(fe.run(*runtime_, [&] {
    ++quits;
    EXPECT_EQ(heard_.back(), "exiting") << "the game hears Exiting before it shuts down";
  }), platform::kExitOk);
  EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, TheApplicationsExitEndsTheLoopWithoutTheQuitPath) {
  auto o = options(800, 480);
  // With no limit on passes, run returns here only if the exit called from the tap reaches the
  // loop.
  o.maxFrames = 0;  // until something ends it
  platform::SdlFrontend fe(o);
  ASSERT_TRUE(fe.open());
  btn_->on(rt::EventType::Tap, [this](rt::Event&) { app_.exit(); });
  click(150, 150);
  int quits = 0;
  EXPECT_EQ(fe.run(*runtime_, [&] { ++quits; }), platform::kExitOk);
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(std::count(heard_.begin(), heard_.end(), "exiting"), 0);
}

TEST_F(WindowTest, TheGamesQuitIsTheWindowClosePath) {
  auto o = options(800, 480);
  o.maxFrames = 200;  // ample for the click and the close; a loop that runs out did not close
  platform::SdlFrontend fe(o);
  ASSERT_TRUE(fe.open());
  // Unlike exit in the test above, close leads to the quit callback and to Exiting, just as
  // SDL_QUIT does.
  btn_->on(rt::EventType::Tap, [this](rt::Event&) { app_.close(); });
  click(150, 150);
  int quits = 0;
  EXPECT_EQ(fe.run(*runtime_, [&] {
    ++quits;
    EXPECT_EQ(heard_.back(), "exiting") << "the game hears Exiting, and saves, before it shuts down";
  }), platform::kExitOk);
  EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, KeysReachTheKeyboardLayerAfterTheApplication) {
  auto o = options();
  std::vector<std::string> layer;
  // The first key proves the order: keys_ would still be empty if this hook ran before the
  // application's listener.
  o.onKey = [&](const std::string& name) {
    EXPECT_FALSE(keys_.empty()) << "the application hears a key first";
    layer.push_back(name);
  };
  platform::SdlFrontend fe(o);
  ASSERT_TRUE(fe.open());
  key(SDLK_ESCAPE);
  key(SDLK_LEFT);
  // Built by hand because key() sets no modifiers; the left shift has to appear as a prefix in the
  // name.
  SDL_Event shiftTab{};
  shiftTab.type = SDL_KEYDOWN;
  shiftTab.key.keysym.sym = SDLK_TAB;
  shiftTab.key.keysym.mod = KMOD_LSHIFT;
  push(shiftTab);
  key(SDLK_RETURN);
  key(SDLK_F11);  // the window's own
  fe.run(*runtime_, {});
  runtime_->advance(2 * rt::kTickMs);
  const std::vector<std::string> want{"escape", "left", "shift+tab", "return"};
  EXPECT_EQ(layer, want);
  EXPECT_EQ(keys_, want);
}

TEST_F(WindowTest, OverlayThatTakesTouchesGetsThePressFirst) {
  TouchOverlay overlay;
  auto o = options(800, 480);
  // The frontend gets a pointer, so the overlay is declared before it and outlives it. Changing
  // shown later therefore takes effect without a new frontend.
  o.overlays = {&overlay};
  platform::SdlFrontend fe(o);
  ASSERT_TRUE(fe.open());
  click(150, 150);
  fe.run(*runtime_, {});
  runtime_->advance(2 * rt::kTickMs);
  ASSERT_EQ(overlay.downs.size(), 1u);
  EXPECT_DOUBLE_EQ(overlay.downs[0].x, 150);
  EXPECT_EQ(taps_, 0) << "the stage does not see a touch the overlay kept";
  overlay.shown = false;
  click(150, 150);
  fe.run(*runtime_, {});
  runtime_->advance(2 * rt::kTickMs);
  EXPECT_EQ(taps_, 1);
  EXPECT_EQ(overlay.downs.size(), 1u);
}

TEST_F(WindowTest, DrawsWhenSomethingChangedAndRescalesAfterAResize) {
  auto o = options(800, 480);
  o.maxFrames = 6;
  int polls = 0;
  o.everyFrame = [&polls] { ++polls; };
  platform::SdlFrontend fe(o);
  ASSERT_TRUE(fe.open());
  fe.run(*runtime_, {});
  EXPECT_EQ(polls, 6) << "the per-frame hook (network polling) runs on every pass, drawn or not";
  const int drawn = fe.framesDrawn();
  EXPECT_GE(drawn, 1);
  EXPECT_LT(drawn, 6) << "an unchanging stage is not drawn on every pass";
  fe.run(*runtime_, {});
  // framesDrawn keeps counting across runs, so this baseline is taken after a second run, when the
  // stage has settled.
  const int idle = fe.framesDrawn();
  btn_->x = 10;
  runtime_->markChanged();
  fe.run(*runtime_, {});
  EXPECT_GT(fe.framesDrawn(), idle);
  // Twice 800 by 480 in both directions, hence the scale of 2.0 on each axis below.
  SDL_SetWindowSize(fe.window(), 1600, 960);
  fe.run(*runtime_, {});
  EXPECT_DOUBLE_EQ(fe.painter()->scaleX(), 2.0);
  EXPECT_DOUBLE_EQ(fe.painter()->scaleY(), 2.0);
  EXPECT_GE(fe.painter()->rasterisations(), 2) << "the button was rasterised again for the new size";
}

TEST_F(WindowTest, AStillScreenSleepsUntilItsNextTimerAndDrawsNothingNew) {
  auto o = options(800, 480);
  o.fixedStepMs = 0;  // the wall clock, as the game runs
  o.maxFrames = 3;
  // The cap lies above the 300 ms timer, so one sleep can reach it. Three passes that did not
  // sleep would be over long before the timer was due.
  o.maxSleepMs = 350;
  platform::SdlFrontend fe(o);
  ASSERT_TRUE(fe.open());
  fe.run(*runtime_, {});  // the first picture, and the window's own events
  const int drawn = fe.framesDrawn();
  bool fired = false;
  runtime_->setTimeout(300, [&] { fired = true; });
  runtime_->markChanged();  // a change that changes nothing on the stage
  fe.run(*runtime_, {});
  EXPECT_TRUE(fired) << "a few passes reach a timer 300 ms away: each sleeps until it is due, and that time counts";
  EXPECT_EQ(fe.framesDrawn(), drawn) << "the same picture is not drawn again";
}

TEST(NoDisplay, OpeningTheWindowFailsCleanly) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  // The values are copied because changing the environment may invalidate the pointers read from
  // it; nullopt marks a variable that was not set and must be unset again.
  std::vector<Saved> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = SDL_getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  auto restore = [&] {
    for (const Saved& s : saved) {
      if (s.value) setenv(s.name, s.value->c_str(), 1);
      else unsetenv(s.name);
    }
  };
  struct Case {
    const char* what;
    std::function<void()> environment;
  } cases[] = {
      {"a video driver that does not exist", [] { setenv("SDL_VIDEODRIVER", "no-such-driver", 1); }},
      {"no display at all: SDL would fall back to drawing into memory",
       [] {
         unsetenv("SDL_VIDEODRIVER");
         unsetenv("DISPLAY");
         unsetenv("WAYLAND_DISPLAY");
       }},
  };
  for (const Case& c : cases) {
    c.environment();
    platform::FrontendOptions o;
    {
      // This frontend is gone before runWindow opens its own, and both attempts run under the
      // changed environment.
      platform::SdlFrontend fe(o);
      std::string error;
      EXPECT_FALSE(fe.open(&error)) << c.what;
      EXPECT_FALSE(error.empty()) << c.what;
    }
    rt::Runtime runtime(rt::SymbolLibrary{}, rt::BehaviourRegistry{});
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::runWindow(runtime, o, {}), platform::kExitNoDisplay) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("escape: no display available; use escape-script for headless runs\n"), std::string::npos)
        << c.what << ": " << err;
    // Restoring after each case lets the second start from the former environment and gives later
    // tests in this process their video driver back. The checks above are non-fatal, so a failed
    // one does not skip this.
    restore();
  }
}

}  // namespace
