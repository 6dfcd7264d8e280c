// The application sent to the background and brought back, keys, and the end of the application.
#include "shell/lifecycle.h"

#include "tests/shell/shell_run.h"

namespace {

using game::MyVar;
using shelltest::ShellRun;

// Sends application events to a running shell at chosen moments and reads back the clock, the
// countdown, the music, the break animation and the store. On "ARM" a deactivation during play
// holds the game and saves it; on "x86" it does neither, and the exit event does the writing. The
// tests that depend on this set arch before play begins. Waits are in milliseconds, so the
// expected seconds can be added up from them, and a relaunch shows what really reached the store.
void toPlayOn(ShellRun& run, const std::string& arch) {
  run.app.arch = arch;
  run.toMain();
}

TEST(Lifecycle, TheBackgroundHoldsTheClockAndCountdownAndTheFrontBringsTheMusicBack) {
  struct Case {
    const char* what;
    std::function<void(ShellRun&)> before;
    bool musicBack;
  };
  const Case cases[] = {
      {"nothing else going on", [](ShellRun&) {}, true},
      {"muted", [](ShellRun& r) { r.shell().ef_mut = true; }, false},
      {"the walkthrough dialog open", [](ShellRun&) { MyVar::Hint_clicked = true; }, false},
      {"the connection popup up", [](ShellRun& r) {
         r.network.setOnline(false);
         r.app.emit(rt::AppEvent::NetworkChange);
         r.wait(2100);
       }, false},
  };
  for (const Case& c : cases) {
    ShellRun run;
    toPlayOn(run, "ARM");
    run.wait(3000);
    c.before(run);
    game::Ads& ads = run.shell();
    // Read after before(), because the popup case lets another 2.1 seconds pass while it sets
    // itself up.
    const int seconds = ads.timerunss;
    const double countdown = ads.timeCnt;
    run.app.emit(rt::AppEvent::Deactivate);
    EXPECT_TRUE(run.audio.music.empty()) << c.what;
    EXPECT_TRUE(ads.timedeactive) << c.what;
    // A running clock would add 20 here, so equal values show that both counters stood still.
    run.wait(20'000);
    EXPECT_EQ(ads.timerunss, seconds) << c.what;
    EXPECT_EQ(ads.timeCnt, countdown) << c.what;
    run.app.emit(rt::AppEvent::Activate);
    run.app.emit(rt::AppEvent::StageActivate);
    EXPECT_TRUE(run.app.keepAwake) << c.what;
    EXPECT_FALSE(ads.timedeactive) << c.what;
    EXPECT_EQ(!run.audio.music.empty(), c.musicBack) << c.what;
  }
}

TEST(Lifecycle, TheBreakFreezesInTheBackgroundOnlyOnItsFramesTwoTo88) {
  struct Case {
    int frame;
    bool frozen;
  };
  // The frames sit on both sides of each limit: 1 and 89 must play on, 2 and 88 must freeze.
  for (const Case& c : {Case{1, false}, Case{2, true}, Case{50, true}, Case{88, true}, Case{89, false}}) {
    ShellRun run;
    toPlayOn(run, "ARM");
    run.clip("nMc").gotoAndStop("adv");
    rt::Clip& ins = run.clip("nMc.ins");
    ins.gotoAndPlay(c.frame);
    run.app.emit(rt::AppEvent::Deactivate);
    EXPECT_EQ(run.shell().adStatus, c.frozen) << c.frame;
    EXPECT_EQ(ins.isPlaying(), !c.frozen) << c.frame;
    run.wait(1000);
    // Only a frozen break can be compared with its starting frame, since the others have moved on
    // during the wait.
    if (c.frozen) {
      EXPECT_EQ(ins.currentFrame(), c.frame);
    }
    // StageActivate alone must release the break; Activate is not sent here.
    run.app.emit(rt::AppEvent::StageActivate);
    EXPECT_FALSE(run.shell().adStatus);
    EXPECT_TRUE(ins.isPlaying()) << c.frame;
    if (c.frozen) {
      run.wait(100);
      EXPECT_GT(ins.currentFrame(), c.frame) << "it plays on from where it stood";
    }
  }
}

// The countdown reaches 0 in a timer, before the tick's timeline pass. The break's interval is
// restarted on frame 122, in a pass, so from the second break on the countdown's second always
// falls on a timeline tick: the animation must still show its frame 1 and a deactivation right
// then must not freeze it.
TEST(Lifecycle, ABreakJustBegunShowsItsFirstFrameAndIsNotFrozenThere) {
  ShellRun run;
  toPlayOn(run, "ARM");
  auto breakLabel = [&] { return run.clip("nMc").currentLabel(); };
  auto tickUntilTheBreak = [&] {
    // Single ticks, at most 240, stop the loop on the very tick that begins the break; a longer
    // wait could already have passed frame 1.
    for (int i = 0; i < 4 * 60 && breakLabel() != "adv"; ++i) run.runtime->tick();
    ASSERT_EQ(breakLabel(), "adv");
  };
  run.shell().timeCnt = 2;
  tickUntilTheBreak();
  EXPECT_EQ(run.clip("nMc.ins").currentFrame(), 1) << "the first break";
  run.wait(5000);
  // The first break has to be over, or the next tickUntilTheBreak would find the label still at
  // "adv" and return at once.
  ASSERT_EQ(breakLabel(), "ends");
  run.shell().timeCnt = 2;
  tickUntilTheBreak();
  // Confirms the situation the test is about: timeline passes fall on even ticks, and the break
  // must have begun on one.
  EXPECT_EQ(run.runtime->ticks() % 2, 0u) << "the second break begins on a timeline tick";
  rt::Clip& ins = run.clip("nMc.ins");
  EXPECT_EQ(ins.currentFrame(), 1) << "the second break";
  run.app.emit(rt::AppEvent::Deactivate);
  EXPECT_FALSE(run.shell().adStatus) << "on its frame 1 the break is not frozen";
  EXPECT_TRUE(ins.isPlaying());
  run.wait(200);
  EXPECT_GT(ins.currentFrame(), 1);
}

TEST(Lifecycle, OnArmDeactivationAndAnyKeySaveDuringPlayAndNothingOnAFreshTitlePage) {
  ShellRun run;
  run.app.arch = "ARM";
  run.toTitle();
  run.app.emit(rt::AppEvent::KeyDown, "back");
  run.app.emit(rt::AppEvent::Deactivate);
  EXPECT_EQ(run.stores.store->flushes(), 0);
  EXPECT_EQ(run.stores.store->size(), 0u);

  run.press("play_btn");
  run.press("next_btn");
  run.wait(2000);
  run.app.emit(rt::AppEvent::KeyDown, "a");
  // The counts rise by one for the key and one more for the deactivation, so each writes exactly
  // once.
  EXPECT_EQ(run.stores.store->flushes(), 1);
  EXPECT_EQ(*run.stores.store->get("timerunss")->asInt(), 2);
  run.app.emit(rt::AppEvent::Deactivate);
  EXPECT_EQ(run.stores.store->flushes(), 2);
}

TEST(Lifecycle, ElsewhereNothingPausesOrSavesInTheBackgroundYetTheEndSaves) {
  ShellRun run;
  toPlayOn(run, "x86");
  run.wait(2000);
  run.app.emit(rt::AppEvent::Deactivate);
  run.app.emit(rt::AppEvent::KeyDown, "a");
  EXPECT_FALSE(run.shell().timedeactive);
  EXPECT_FALSE(run.audio.music.empty());
  run.wait(1000);
  // Two seconds before the deactivation and one after it: the clock ran on in the background.
  EXPECT_EQ(run.shell().timerunss, 3);
  EXPECT_EQ(run.stores.store->flushes(), 0);

  // The window closed: the game in play is written before the application goes.
  run.wait(4000);
  run.app.emit(rt::AppEvent::Exiting);
  EXPECT_EQ(run.stores.store->flushes(), 1);
  run.relaunch();
  run.wait(shelltest::kIntroMs);
  run.press("loadbtn");
  EXPECT_EQ(run.label(), "main");
  EXPECT_EQ(run.shell().timerunss, 7);
  // The record was written after 2 + 1 + 4 = 7 seconds of play, and at 7 points a second that is
  // 49.
  EXPECT_EQ(run.shell().score, 49);
}

TEST(Lifecycle, ClosingAFinishedGameKeepsTheLastRecordOfPlay) {
  struct Case {
    const char* when;
    double afterTheDoorMs;
  };
  for (const Case& c : {Case{"while the door opens", 1000}, Case{"on the end page", 3000}}) {
    ShellRun run;
    run.toMain();
    run.wait(3000);
    run.press("menubtn");
    run.wait(400);
    run.press("menubg.hm_btn");  // saved with 3 seconds on the clock
    run.press("loadbtn");
    // Two more seconds of play take the clock from 3 to 5, so finding 3 in the store at the end
    // proves that the exit did not overwrite the earlier record.
    run.wait(2000);
    MyVar::gold_hitted = true;
    run.shell().gotoAndStop("f7");
    run.wait(c.afterTheDoorMs);
    run.app.emit(rt::AppEvent::Exiting);
    run.relaunch();
    ASSERT_TRUE(run.stores.store->get("open14")) << c.when;
    EXPECT_FALSE(*run.stores.store->get("open14")->asBool()) << c.when << ": continue can still open the door";
    EXPECT_EQ(*run.stores.store->get("timerunss")->asInt(), 3) << c.when;
  }
}

TEST(Lifecycle, TheEndOfAnApplicationThatNeverEnteredAGameWritesNothing) {
  ShellRun run;
  run.toInstructions();
  run.app.emit(rt::AppEvent::Exiting);
  EXPECT_EQ(run.stores.store->size(), 0u) << "new game cleared the store and nothing was played";
}

}  // namespace
