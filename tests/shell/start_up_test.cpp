// Start-up through the intro to the title page, new game and start play, as a player goes.
#include <algorithm>

#include "composition/subsystems.h"
#include "platform/disk_files.h"
#include "platform/user_folders.h"
#include "shell/menus.h"
#include "tests/shell/shell_run.h"

namespace {

using shelltest::kFrameMs;
using shelltest::kIntroMs;
using shelltest::ShellRun;

// The waits and the frame-by-frame loop below all run on the virtual clock, so every time here is
// exact to a frame however slowly the test itself runs.
TEST(StartUp, TheIntroWaitsFourSecondsWithItsBarFillingThenPlaysToTheTitlePage) {
  ShellRun run;
  run.launch();
  EXPECT_EQ(run.frame(), 1);
  EXPECT_FALSE(run.at("popUp").visible);
  // The adverts are set up before any screen, and the intro preloads a rewarded video first.
  EXPECT_EQ(run.ads.calls, (std::vector<std::string>{"setup", "load rewarded", "load interstitial"}));

  rt::Clip& intro = run.clip("intro");
  // Held weakly so that the test does not keep the intro alive: with a shared pointer here, the
  // check at the end that it has expired could never pass.
  std::weak_ptr<rt::DisplayObject> introAlive = intro.weak_from_this();
  EXPECT_DOUBLE_EQ(run.at("intro.bar").scaleX, 0);
  run.wait(2000);
  // Half of the 4000 ms wait has gone, so the bar stands at half its width. The margin of 0.02 is
  // 80 ms of filling, a little over two frames.
  EXPECT_NEAR(run.at("intro.bar").scaleX, 0.5, 0.02);
  // 2000 + 1960 = 3960 ms, 40 ms short of the wait. The 60 ms that follow bring the clock to 4020
  // ms, just past it.
  run.wait(1960);
  EXPECT_EQ(intro.currentFrame(), 1) << "the intro must wait the whole 4000 ms";
  run.wait(60);
  EXPECT_GE(intro.currentFrame(), 2);

  // Frame by frame to the end: the interstitial is asked for on frame 245, the title follows 250.
  int lastIntroFrame = 0, interstitialFrame = 0;
  // The limit of 20000 virtual ms ends the loop if the root never leaves frame 1; the checks after
  // it then fail instead of the test hanging.
  while (run.frame() == 1 && run.runtime->now() < 20000) {
    // The lock lasts only for this statement, so nothing in the test holds the intro while the
    // tick below may remove it.
    if (auto held = introAlive.lock()) lastIntroFrame = held->asClip()->currentFrame();
    // The count before the tick tells a call made during this tick from one already in the list.
    size_t before = run.ads.calls.size();
    run.runtime->tick();
    if (run.ads.calls.size() > before && run.ads.calls.back() == "show interstitial" && introAlive.lock())
      interstitialFrame = introAlive.lock()->asClip()->currentFrame();
  }
  EXPECT_EQ(interstitialFrame, 245);
  // The frame is read before each tick, so the last one seen is 249: the next tick already takes
  // the root off frame 1.
  EXPECT_EQ(lastIntroFrame, 249);
  // 4000 + 248 * 33.3 is about 12267 ms, for the 248 steps from frame 1 to frame 249. The margin
  // is one and a half frames, 50 ms.
  EXPECT_NEAR(run.runtime->now(), 4000 + 248 * kFrameMs, 1.5 * kFrameMs);
  EXPECT_EQ(run.label(), "playpage");
  EXPECT_TRUE(introAlive.expired());
  run.wait(5000);
  EXPECT_EQ(run.frame(), 2) << "the title page stays until the player chooses";
}

// Old progress is planted in three places, the store, the statics of MyVar and the fields of the
// root, because a new game has to clear all of them.
TEST(StartUp, ANewGameClearsTheStoreAtOnce) {
  ShellRun run;
  // Set and flushed before the launch, so the game starts up with a saved record that it could
  // continue.
  run.stores.store->set("lastFrame", std::int32_t{6});
  run.stores.store->set("score", std::int32_t{140});
  run.stores.store->flush();
  run.toTitle();
  // These values differ from those of a new game, so a reset that misses one shows. The list
  // checked below has no 7, and a 7 left over would stand at its end.
  game::MyVar::stone_taken = true;
  game::MyVar::MArr3.push_back(7);
  run.shell().score = 77;
  run.shell().once = true;

  run.press("play_btn");
  EXPECT_EQ(run.label(), "instrcutionpage");
  EXPECT_EQ(run.stores.store->size(), 0u);
  EXPECT_FALSE(game::MyVar::stone_taken);
  EXPECT_EQ(game::MyVar::MArr3, (game::List{"", 1, 2, 3, 4, 5, 6, 8}));
  EXPECT_EQ(run.shell().score, 0);
  EXPECT_FALSE(run.shell().once);

  // Closed on the instructions page: the next start has nothing to continue.
  run.relaunch();
  // relaunch() keeps only what the store had flushed. Had the clearing not reached that copy,
  // lastFrame 6 would be back now and the title page would have a game to continue.
  run.wait(kIntroMs);
  ASSERT_EQ(run.frame(), 2);
  EXPECT_EQ(run.clip("loadbtn").currentFrame(), 1);
  EXPECT_FALSE(run.at("loadbtn").hasListener(rt::EventType::Tap));
}

TEST(StartUp, ASecondPressOnPlayStartsNoSecondGame) {
  ShellRun run;
  // A play button still in reach on the instructions page, as while a slow page comes in.
  run.tweak = [](rt::SymbolLibrary& lib) {
    // The change is made on a copy of the root's symbol, which is then handed back to the library
    // before the runtime is built from it.
    rt::Symbol root = *lib.find("Ads");
    for (rt::ChildSpec& c : root.children)
      if (c.name == "play_btn") c.lastFrame = 3;
    lib.add(root);
  };
  run.toTitle();
  run.press("play_btn");
  ASSERT_EQ(run.label(), "instrcutionpage");
  // Marks set after the first press: a second new game would turn the flag back to false and
  // remove the key, and each is checked on its own.
  game::MyVar::stone_taken = true;
  run.stores.store->set("lastFrame", std::int32_t{4});
  EXPECT_FALSE(run.at("play_btn").buttonMode);
  run.press("play_btn");
  EXPECT_TRUE(game::MyVar::stone_taken) << "the second press reset the game";
  EXPECT_EQ(run.stores.store->keys().size(), 1u) << "the second press cleared the store";
}

TEST(StartUp, StartPlayEntersTheFirstRoomSetUpOnce) {
  ShellRun run;
  std::vector<std::string> calls;
  run.ports = [&](game::Ports& p) {
    auto inventory = std::make_shared<shelltest::InventoryStandIn>(p.inventory);
    inventory->onInventrys = [&] { calls.push_back("inventrys"); };
    inventory->onLayout = [&] { calls.push_back("layout"); };
    p.inventory = inventory;
  };
  run.toInstructions();
  run.shell().ef_mut = true;  // chosen on an earlier visit: a new game starts with sound on anyway
  // Drops the calls made by the start-up and the intro, so that the list below holds only those of
  // entering the room.
  run.ads.calls.clear();

  run.press("next_btn");
  EXPECT_EQ(run.label(), "main");
  // Frame 4 calls the setup twice; the second call finds it done.
  EXPECT_EQ(calls, (std::vector<std::string>{"inventrys", "layout"}));
  EXPECT_EQ(run.ads.calls, (std::vector<std::string>{"banner", "banner"}));
  game::Ads& a = run.shell();
  EXPECT_TRUE(a.gametimeStart);
  EXPECT_TRUE(a.once);
  EXPECT_TRUE(game::MyVar::monopen);
  EXPECT_FALSE(a.ef_mut);
  EXPECT_EQ(a.timeCnt, 300) << "the advert countdown starts at 300 seconds";
  // Both handles must belong to running timers; the fields alone could hold the number of a timer
  // that has ended.
  EXPECT_TRUE(run.runtime->timers().active(a.tInt));
  EXPECT_TRUE(run.runtime->timers().active(a.gid));
  EXPECT_EQ(run.audio.music, "bgSound");
  EXPECT_EQ(run.audio.loopsStarted, 1);
  EXPECT_EQ(run.audio.lastStart, 0);
  EXPECT_EQ(run.audio.lastLoops, 2147483647);
  EXPECT_FALSE(run.at("BlackTween").visible);
  EXPECT_FALSE(run.at("BlackTween1").visible);
  EXPECT_FALSE(run.at("watch_vid").visible);
  EXPECT_EQ(run.clip("ntxt").currentLabel(), "end");
  EXPECT_FALSE(run.runtime->inputLocked());
  EXPECT_EQ(game::MyVar::lastFrame, 4);
  EXPECT_EQ(run.stores.store->get("lastFrame"), rt::StoreValue(std::int32_t{4}));
  // The store is new with this run, so the count also covers the new game's clearing: nothing up
  // to this point asked for a flush.
  EXPECT_EQ(run.stores.store->flushes(), 0) << "room entry writes the room without flushing";
  for (const char* name : {"Right_btn", "Left_btn", "Down_btn", "pannals", "menubtn", "walk_btn"}) {
    EXPECT_TRUE(run.at(name).buttonMode) << name;
    EXPECT_FALSE(run.at(name).tabEnabled) << name;
  }

  // The next room does not set the game up again.
  run.press("Right_btn");
  // Entering another room runs the room code again, but with the setup already done there is no
  // third inventory call and the music is not started over.
  EXPECT_EQ(run.label(), "f1");
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(run.audio.loopsStarted, 1);
}

TEST(StartUp, TheRoomControlsReachTheirOperations) {
  ShellRun run;
  int walks = 0;
  run.ports = [&](game::Ports& p) {
    auto walkthrough = std::make_shared<shelltest::WalkthroughStandIn>(p.walkthrough);
    walkthrough->onWalk = [&] { ++walks; };
    p.walkthrough = walkthrough;
  };
  run.toMain();
  game::Ads& a = run.shell();
  // The clock has been running since the room was entered, so the test counts from its present
  // value. Over 3000 ms one timer adds 3; a second one running beside it would add 6.
  const int counted = a.timerunss;
  run.wait(3000);
  EXPECT_EQ(a.timerunss, counted + 3) << "one play clock, once a second";

  run.press("walk_btn");
  EXPECT_EQ(walks, 1);
  run.press("menubtn");
  EXPECT_TRUE(a.gametimePause) << "the menu button opens the in-game menu";
  run.wait(1000);
  // The menu has had a second to slide in. Its buttons are then tapped by sending them the event
  // directly, so these steps do not depend on the hit test.
  EXPECT_NEAR(run.at("menubg").y, game::kMenuShownY, 1e-9);
  run.tapOffStage("menubg.more_btn");
  ASSERT_EQ(run.browser.opened.size(), 1u);
  run.tapOffStage("menubg.hm_btn");
  EXPECT_EQ(run.label(), "playpage") << "the home button leads to the title page";
}

// Two locks and one unlock tell the two apart: a counter would still stand at 1 after EnabledFunc
// and keep the input locked, while a switch is simply off.
TEST(StartUp, TheInputLockIsASwitchNotACounter) {
  ShellRun run;
  run.toMain();
  game::Ads& a = run.shell();
  a.DisabledFunc();
  a.DisabledFunc();
  EXPECT_TRUE(run.runtime->inputLocked());
  run.press("Right_btn");
  EXPECT_EQ(run.label(), "main") << "a press went through the lock";
  a.EnabledFunc();
  EXPECT_FALSE(run.runtime->inputLocked());
  run.press("Right_btn");
  EXPECT_EQ(run.label(), "f1");
}

TEST(StartUp, ResetvariblResetsOnlyThePerGameFields) {
  ShellRun run;
  run.toMain();
  game::Ads& a = run.shell();
  a.score = 70;
  a.timerunss = 10;
  // gametimeStart is not set here because entering the room has already made it true; all four
  // flags must come through the reset unchanged.
  a.gametimePause = a.gameStatus = a.ef_mut = true;
  // Any value but 300 would do: a reset that also restarted the countdown would put 300 back and
  // show up below.
  a.timeCnt = 120;
  a.resetvaribl();
  EXPECT_EQ(a.score, 0);
  EXPECT_EQ(a.timerunss, 0);
  EXPECT_FALSE(a.once);
  EXPECT_TRUE(a.gametimeStart && a.gametimePause && a.gameStatus && a.ef_mut);
  EXPECT_EQ(a.timeCnt, 120);
}

TEST(StartUp, LifecycleHandlersAreHeardOnlyOnArmAndNotAfterTheRootIsGone) {
  struct Case {
    const char* arch;
    bool lifecycle;
  };
  for (const Case& c : {Case{"ARM", true}, Case{"x86", false}}) {
    ShellRun run;
    // Must come before launch(), since the listeners checked below are in place as soon as the
    // launch is over.
    run.app.arch = c.arch;
    run.launch();
    EXPECT_EQ(run.app.listening(rt::AppEvent::Activate), c.lifecycle) << c.arch;
    EXPECT_EQ(run.app.listening(rt::AppEvent::Deactivate), c.lifecycle) << c.arch;
    EXPECT_EQ(run.app.listening(rt::AppEvent::KeyDown), c.lifecycle) << c.arch;
    EXPECT_TRUE(run.app.listening(rt::AppEvent::StageActivate)) << c.arch;
    EXPECT_TRUE(run.app.listening(rt::AppEvent::NetworkChange)) << c.arch;
    // A deactivation stops every sound, once.
    const int stopsBefore = run.audio.stops;
    // Sent on x86 too, where nobody listens for it and the number of stops must stay the same.
    run.app.emit(rt::AppEvent::Deactivate);
    EXPECT_EQ(run.audio.stops - stopsBefore, c.lifecycle ? 1 : 0) << c.arch;

    // The application outlives the root: its events must not reach a root that is gone.
    run.runtime.reset();
    // The scripted application belongs to the run, not to the runtime, so it can still be asked
    // after the runtime has gone.
    for (rt::AppEvent e : {rt::AppEvent::Activate, rt::AppEvent::Deactivate, rt::AppEvent::KeyDown,
                           rt::AppEvent::StageActivate, rt::AppEvent::NetworkChange})
      EXPECT_FALSE(run.app.listening(e)) << c.arch;
  }
}

}  // namespace

namespace {

TEST(StartUp, WithoutAnyOutsideServiceTheScreensStillFollowEachOther) {
  // All the service pointers are null, the files included, so the scenes are loaded with
  // platform::loadScenes instead of through the game's own services.
  game::Game bare{rt::Services{}, game::installSubsystems};
  rt::BehaviourRegistry behaviours = bare.behaviours();
  auto runtime = std::make_unique<rt::Runtime>(platform::loadScenes(platform::scenesFolder(), behaviours), behaviours);
  std::vector<std::string> traces;
  runtime->setTraceSink([&](const std::string& l) { traces.push_back(l); });
  bare.start(*runtime);
  runtime->advance(shelltest::kIntroMs);
  ASSERT_EQ(runtime->root()->currentLabel(), "playpage");
  auto press = [&](const char* name) {
    rt::Rect b = runtime->root()->find(name)->stageBounds();
    runtime->pointerDown(b.x + b.w / 2, b.y + b.h / 2);
    runtime->tick();
    runtime->pointerUp(b.x + b.w / 2, b.y + b.h / 2);
    runtime->tick();
  };
  EXPECT_EQ(runtime->root()->find("loadbtn")->asClip()->currentFrame(), 1);
  press("play_btn");
  press("next_btn");
  EXPECT_EQ(runtime->root()->currentLabel(), "main");
  auto said = [&](const std::string& what) {
    return std::count_if(traces.begin(), traces.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  // Exactly one line for each missing service, although the screens passed on the way would use
  // some of them more than once.
  EXPECT_EQ(said("store: not supported"), 1);
  EXPECT_EQ(said("adverts: not supported"), 1);
  EXPECT_EQ(said("rating prompt: not supported"), 1);
  // The trace sink writes into traces, which is declared after the runtime and would be destroyed
  // before it. Ending the runtime here means that a line traced during its teardown still finds
  // the list.
  runtime.reset();
}

// A game whose composition forgot a port does not start: the error names what is missing, before
// any screen is built.
TEST(StartUp, AGameWithAPortUnsetRefusesToStartNamingIt) {
  // Each text in named must occur in the error message, and none of those in notNamed may, so an
  // error that always listed every port would fail.
  struct Case {
    std::function<void(game::Ports&)> unset;
    std::vector<std::string> named, notNamed;
  };
  const std::vector<Case> cases = {
      {[](game::Ports& p) { p.inventory.reset(); }, {"the inventory port"}, {"rooms", "walkthrough"}},
      {[](game::Ports& p) { p.rooms.reset(); }, {"the rooms port"}, {"inventory", "walkthrough"}},
      {[](game::Ports& p) { p.walkthrough.reset(); }, {"the walkthrough port"}, {"inventory", "rooms"}},
      {[](game::Ports& p) { p = {}; }, {"inventory, rooms, walkthrough ports"}, {}},
  };
  for (const Case& c : cases) {
    // The full composition runs first and the port is taken away afterwards, so the ports named in
    // the case are the only thing wrong with this game.
    game::Game forgetful{rt::Services{}, [&c](rt::BehaviourRegistry& registry, game::GameContext& context) {
                           game::installSubsystems(registry, context);
                           c.unset(context.ports);
                         }};
    rt::BehaviourRegistry behaviours = forgetful.behaviours();
    rt::Runtime runtime(platform::loadScenes(platform::scenesFolder(), behaviours), behaviours);
    try {
      forgetful.start(runtime);
      // Records the failure without leaving the test, so the check of the root and the remaining
      // cases still run.
      ADD_FAILURE() << "started without " << c.named.front();
    } catch (const game::MissingPortError& e) {
      const std::string message = e.what();
      for (const std::string& name : c.named) EXPECT_NE(message.find(name), std::string::npos) << message;
      for (const std::string& name : c.notNamed) EXPECT_EQ(message.find(name), std::string::npos) << message;
    }
    EXPECT_EQ(runtime.root(), nullptr) << "no screen is built for a game that cannot run";
  }
}

// The scene folder is read through the services' files: a game given none is refused at once,
// naming what it lacks, rather than starting with no scenes.
TEST(StartUp, AGameWithNoFilesToReadTheScenesFromIsAClearError) {
  game::Game bare{rt::Services{}, game::installSubsystems};
  try {
    // Unlike platform::loadScenes, this goes through the services given to the game, and here they
    // hold no files.
    bare.buildRuntime(platform::scenesFolder());
    FAIL() << "built without files";
  } catch (const rt::SceneError& e) {
    EXPECT_EQ(std::string(e.what()), "scenes: no files to read the scenes from");
  }
}

}  // namespace
