// The connectivity guard: the popup over play when the network is gone, and its OK.
#include "shell/connectivity.h"

#include "tests/shell/shell_run.h"

namespace {

using game::MyVar;
using shelltest::ShellRun;

// The new state is set before the event is emitted, so whatever handles the change already finds
// it in place.
void setNetwork(ShellRun& run, bool on) {
  run.network.setOnline(on);
  run.app.emit(rt::AppEvent::NetworkChange);
}

bool popupShown(ShellRun& run) { return run.at("popUp").visible; }

// Being online matters only once play has begun. Both waits run well past the two-second delay, so
// a popup that was merely late would show here too.
TEST(ConnectionGuard, IsOffUntilPlayHasBeenEntered) {
  ShellRun run;
  run.toTitle();
  setNetwork(run, false);
  run.wait(5000);
  EXPECT_FALSE(popupShown(run));
  EXPECT_FALSE(MyVar::monVal);
  run.press("play_btn");
  run.wait(5000);
  EXPECT_FALSE(popupShown(run)) << "the instructions page of a game not yet entered needs no network";
}

TEST(ConnectionGuard, LostDuringPlayHoldsAtOnceAndRaisesThePopupTwoSecondsLater) {
  ShellRun run;
  run.toMain();
  run.wait(3000);
  // Dropping the calls made on the way into play leaves the later checks to see only what the loss
  // itself caused.
  run.ads.calls.clear();
  setNetwork(run, false);
  EXPECT_TRUE(MyVar::monVal);
  run.wait(1900);
  EXPECT_FALSE(popupShown(run));
  EXPECT_FALSE(run.audio.music.empty());
  run.wait(200);
  EXPECT_TRUE(popupShown(run));
  EXPECT_TRUE(run.audio.music.empty());
  EXPECT_EQ(run.ads.calls.back(), "remove banner");
  run.wait(10'000);
  // The clock stopped at the loss, not at the popup: three seconds were played before it, and the
  // 12.1 seconds since have added nothing.
  EXPECT_EQ(run.shell().timerunss, 3);

  // Back: the popup goes, the banner and the music return, the clock counts on.
  run.ads.calls.clear();
  setNetwork(run, true);
  EXPECT_FALSE(popupShown(run));
  EXPECT_FALSE(MyVar::monVal);
  // The whole list is compared, so the order counts: the banner is removed once more before it is
  // shown again.
  EXPECT_EQ(run.ads.calls, (std::vector<std::string>{"remove banner", "banner"}));
  EXPECT_FALSE(run.audio.music.empty());
  run.wait(1000);
  EXPECT_EQ(run.shell().timerunss, 4);
}

TEST(ConnectionGuard, ANetworkBackWithinTheDelayRaisesNoPopup) {
  struct Case {
    const char* what;
    // Times count from entering the room, not from the previous change, and must ascend, because
    // the loop waits for the differences.
    std::vector<std::pair<double, bool>> changes;  // after so many ms, the network on or off
    bool shownAt2100;
  };
  const Case cases[] = {
      {"back after a second", {{0, false}, {1000, true}}, false},
      {"back, then gone again", {{0, false}, {500, true}, {1000, false}}, false},
      {"still gone", {{0, false}}, true},
  };
  for (const Case& c : cases) {
    ShellRun run;
    run.toMain();
    double at = 0;
    for (auto [when, on] : c.changes) {
      run.wait(when - at);
      at = when;
      setNetwork(run, on);
    }
    // Each row is judged 2100 ms after entry. In the second row the waits are 0, 500, 500 and 1100
    // ms, so a delay left running from the first loss would have ended at 2000 and shown the
    // popup. The second loss is then only 1100 ms old, and the further second below takes it to
    // 2100.
    run.wait(2100 - at);
    EXPECT_EQ(popupShown(run), c.shownAt2100) << c.what;
    if (std::string(c.what) == "back, then gone again") {
      run.wait(1000);
      EXPECT_TRUE(popupShown(run)) << "two seconds after it went again";
    }
  }
}

TEST(ConnectionGuard, AfterHomeTheTitlePageIsGuardedToo) {
  ShellRun run;
  run.toMain();
  run.press("menubtn");
  run.wait(400);
  run.press("menubg.hm_btn");
  ASSERT_EQ(run.label(), "playpage");
  // The same loss on the title page raised nothing in the first test; here play has been entered
  // before.
  setNetwork(run, false);
  run.wait(2100);
  EXPECT_TRUE(popupShown(run));
}

TEST(ConnectionGuard, ThePopupsOkSavesTheGameAndEndsTheApplication) {
  ShellRun run;
  run.toMain();
  run.wait(6000);
  setNetwork(run, false);
  run.wait(2100);
  ASSERT_TRUE(popupShown(run));
  run.press("popUp.okBtn");
  EXPECT_TRUE(run.app.exited);
  ASSERT_TRUE(run.stores.store->get("timerunss"));
  // Six seconds were played before the loss, and the 2.1 seconds spent offline are not in the
  // saved value.
  EXPECT_EQ(*run.stores.store->get("timerunss")->asInt(), 6);
  EXPECT_EQ(run.stores.store->flushes(), 1);
}

TEST(ConnectionGuard, WithoutNetworkInformationTheFirstGuardedCheckRaisesIt) {
  ShellRun run;
  // Support is switched off before play is entered, since the check on entry must already meet it.
  // No change event is emitted in this test.
  run.network.isSupported = false;
  run.toMain();
  // The probe of the room screens checked on entry; the network is never seen.
  EXPECT_TRUE(MyVar::monVal);
  run.wait(2100);
  EXPECT_TRUE(popupShown(run));
}

}  // namespace
