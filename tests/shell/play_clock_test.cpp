// The play clock: its text, the score it counts, and what holds it.
#include "shell/play_clock.h"

#include <functional>

#include "tests/shell/shell_run.h"

namespace {

using game::MyVar;
using shelltest::ShellRun;

// Lets play run for known times and compares the clock text, the seconds and the score, which
// grows by 7 with each counted second. Other tests switch on one holding condition at a time, or
// open the menu, and check that nothing is lost or added meanwhile. The field is looked up by name
// on each call, so the text read is what the screen shows at that moment.
std::string clockShown(ShellRun& run) { return run.at("timer_txt").asTextField()->text(); }

TEST(PlayClock, ShowsMinutesAndSecondsOfTwoDigitsAtLeast) {
  struct Case {
    int seconds;
    const char* text;
  };
  // The minutes are not wrapped into hours: 6000 seconds are 100 minutes and take three digits.
  for (const Case& c : {Case{0, "00:00"}, Case{1, "00:01"}, Case{59, "00:59"}, Case{60, "01:00"},
                        Case{3599, "59:59"}, Case{6000, "100:00"}})
    EXPECT_EQ(game::clockText(c.seconds), c.text) << c.seconds;
}

TEST(PlayClock, CountsEverySecondOfPlayWithSevenPoints) {
  ShellRun run;
  run.toMain();
  EXPECT_EQ(clockShown(run), "00:00") << "as the screen was drawn, until the first second counts";
  run.wait(1000);
  EXPECT_EQ(clockShown(run), "00:01");
  EXPECT_EQ(run.shell().score, 7);
  run.wait(58'000);
  EXPECT_EQ(clockShown(run), "00:59");
  run.wait(1000);
  EXPECT_EQ(clockShown(run), "01:00");
  EXPECT_EQ(run.shell().min, "01");
  EXPECT_EQ(run.shell().sec, "00");
  EXPECT_EQ(run.shell().score, 7 * 60);
}

TEST(PlayClock, EachConditionHoldsTheClockAndItGoesOnFromTheSameValues) {
  struct Case {
    const char* what;
    std::function<void(game::Ads&, bool)> hold;
  };
  const Case cases[] = {
      {"play not running", [](game::Ads& a, bool on) { a.gametimeStart = !on; }},
      {"in the background", [](game::Ads& a, bool on) { a.timedeactive = on; }},
      {"the in-game menu open", [](game::Ads& a, bool on) { a.gametimePause = on; }},
      {"the connection popup raised or pending", [](game::Ads&, bool on) { MyVar::monVal = on; }},
      {"the walkthrough offer in progress", [](game::Ads&, bool on) { MyVar::Hint_clicked = on; }},
  };
  for (const Case& c : cases) {
    ShellRun run;
    run.toMain();
    run.wait(3000);
    game::Ads& ads = run.shell();
    c.hold(ads, true);
    run.wait(10'000);
    // Three seconds give 3 and 21 points, and the ten held seconds add nothing. One second after
    // release the clock shows 00:04 and the score 28.
    EXPECT_EQ(ads.timerunss, 3) << c.what;
    EXPECT_EQ(ads.score, 21) << c.what;
    EXPECT_EQ(clockShown(run), "00:03") << c.what;
    c.hold(ads, false);
    run.wait(1000);
    EXPECT_EQ(clockShown(run), "00:04") << c.what;
    EXPECT_EQ(ads.score, 28) << c.what;
  }
}

TEST(PlayClock, GoesOnThroughAnAdvertBreakAndAfterTheGameIsMarkedFinished) {
  ShellRun run;
  run.toMain();
  run.clip("nMc").gotoAndStop("adv");
  run.shell().gameStatus = true;
  run.wait(5000);
  EXPECT_EQ(run.shell().timerunss, 5);
}

TEST(PlayClock, StandsStillWhileTheInGameMenuIsOpen) {
  ShellRun run;
  run.toMain();
  run.wait(2000);
  run.press("menubtn");
  run.wait(30'000);
  EXPECT_EQ(clockShown(run), "00:02");
  EXPECT_EQ(run.shell().score, 14);
  run.press("menubg.closebtn");
  run.wait(1000);
  EXPECT_EQ(clockShown(run), "00:03");
}

}  // namespace
