// The advert schedule and the walkthrough offer, with the game's real shell and house-advert
// service on the virtual clock: when breaks come, what a failure asks for again, and what the
// walk button does before and after a video.
#include <gtest/gtest.h>

#include "composition/subsystems.h"
#include "platform/disk_files.h"
#include "platform/late_host.h"
#include "platform/local_ads.h"
#include "platform/user_folders.h"
#include "tests/shell/shell_run.h"

namespace {

using shelltest::kIntroMs;

// Counts what the game asks of the advert service, then passes it on.
class CountingAds : public rt::AdService {
 public:
  explicit CountingAds(rt::AdService& inner) : inner_(inner) {}
  bool supported() const override { return inner_.supported(); }
  void setup(const std::string& unit) override { inner_.setup(unit); }
  void setListener(Listener l) override { inner_.setListener(std::move(l)); }
  void showBanner(rt::BannerKind k, rt::HAlign h, rt::VAlign v) override {
    ++requests;
    (k == rt::BannerKind::Standard ? standardBanners : smartBanners)++;
    inner_.showBanner(k, h, v);
  }
  void removeBanner() override { inner_.removeBanner(); }
  bool loadInterstitial(const std::string& u, bool show) override {
    ++requests;
    if (show) ++breakInterstitials;
    return inner_.loadInterstitial(u, show);
  }
  bool interstitialReady() const override { return inner_.interstitialReady(); }
  void showInterstitial() override { inner_.showInterstitial(); }
  bool loadRewarded(const std::string& u, bool show) override {
    ++requests;
    return inner_.loadRewarded(u, show);
  }
  bool rewardedReady() const override { return inner_.rewardedReady(); }
  void showRewarded() override { inner_.showRewarded(); }
  int requests = 0, smartBanners = 0, standardBanners = 0, breakInterstitials = 0;

 private:
  rt::AdService& inner_;
};

// The game's shell with the house adverts, counted, on the virtual clock.
class AdvertRun : public shelltest::ShellRun {
 public:
  explicit AdvertRun(platform::AdSettings settings) : local(host, settings, {}, &browser), counting(local) {
    advertService = &counting;
    serviceHost = &host;
  }
  ~AdvertRun() override {  // before the adverts and their host go
    end();
    serviceHost = nullptr;
    advertService = nullptr;
  }

  void tap(const std::string& path) { press(path); }
  void closeFullScreenAdvert() {
    wait(100);  // the house advert's close button shows at once for an interstitial
    local.closeFullScreen(true);
    wait(50);
  }
  void toMain() {
    launch();
    wait(kIntroMs);
    if (local.showingInterstitial()) closeFullScreenAdvert();
    tap("play_btn");
    tap("next_btn");
  }
  std::string breakLabel() { return at("nMc").asClip()->currentLabel(); }

  platform::LateHost host;
  platform::LocalAds local;
  CountingAds counting;
};

platform::AdSettings quick() {
  platform::AdSettings s;
  s.loadDelayMs = 100;
  s.videoMs = 2000;
  return s;
}

TEST(AdvertSchedule, TheFirstBreakComesAfter300CountedSecondsAndHeldTimeDoesNotCount) {
  // Each hold in turn stops the countdown for a minute; none of those minutes counts.
  struct Hold {
    const char* what;
    std::function<void(game::Ads&, bool)> set;
  };
  const Hold holds[] = {
      {"menu open", [](game::Ads& a, bool on) { a.gametimePause = on; }},
      {"in the background", [](game::Ads& a, bool on) { a.timedeactive = on; }},
      {"connection popup", [](game::Ads&, bool on) { game::MyVar::monVal = on; }},
      {"walkthrough offer", [](game::Ads&, bool on) { game::MyVar::Hint_clicked = on; }},
  };
  for (const Hold& hold : holds) {
    AdvertRun run(quick());
    run.toMain();
    run.wait(100 * 1000);
    hold.set(run.shell(), true);
    run.wait(60 * 1000);
    hold.set(run.shell(), false);
    run.wait(199 * 1000);
    EXPECT_EQ(run.breakLabel(), "") << hold.what << ": no break before 300 counted seconds";
    EXPECT_EQ(run.at("txt1").asTextField()->text(), "1") << hold.what;
    run.wait(1000);
    EXPECT_EQ(run.breakLabel(), "adv") << hold.what;
    // While the break runs the countdown stands still and the clock goes on.
    const int clock = run.shell().timerunss;
    run.wait(2000);
    EXPECT_EQ(run.shell().timeCnt, 300) << hold.what;
    EXPECT_GE(run.shell().timerunss, clock) << hold.what;
    // Frame 122 of the break, about 4 s in: the interstitial is asked for, and the break is over.
    run.wait(122 * 1000.0 / 30 - 2000);
    EXPECT_EQ(run.breakLabel(), "ends") << hold.what;
    EXPECT_EQ(run.counting.breakInterstitials, 1) << hold.what;
    game::MyVar::reset_fun();
    if (&hold != &holds[0]) continue;
    if (run.local.showingInterstitial()) run.closeFullScreenAdvert();
    // The next break, 300 counted seconds after the last.
    run.wait(299 * 1000);
    EXPECT_EQ(run.breakLabel(), "ends") << hold.what;
    run.wait(1000 + 122 * 1000.0 / 30);
    EXPECT_EQ(run.counting.breakInterstitials, 2) << hold.what;
  }
}

TEST(AdvertSchedule, AContinuedGameBreaksWhenItsSavedCountdownRunsOut) {
  AdvertRun run(quick());
  run.toMain();
  run.stores.store->set("timeCnt", 40.0);
  run.stores.store->set("lastFrame", std::int32_t{4});
  run.stores.store->flush();
  run.relaunch();
  run.wait(kIntroMs);
  if (run.local.showingInterstitial()) run.closeFullScreenAdvert();
  run.tap("loadbtn");
  ASSERT_TRUE(game::Ads::isRoomFrame(run.runtime->root()->currentFrame()));
  run.wait(39 * 1000);
  EXPECT_NE(run.breakLabel(), "adv");
  run.wait(1000);
  EXPECT_EQ(run.breakLabel(), "adv");
}

// The top bar's "Ad in ... s" pill always shows a number while a room shows: from the first frame
// of start play and of continue, and 300 again once a break is over.
TEST(AdvertSchedule, TheCountdownPillShowsTheSecondsLeftFromTheFirstFrame) {
  AdvertRun run(quick());
  auto pill = [&] { return run.at("txt1").asTextField()->text(); };
  // Every tick of `ms` on a room screen: the pill is never empty.
  auto watch = [&](double ms, const char* what) {
    for (double t = 0; t < ms; t += rt::kTickMs) {
      run.runtime->tick();
      if (!game::Ads::isRoomFrame(run.runtime->root()->currentFrame())) continue;
      ASSERT_FALSE(pill().empty()) << what << ", tick " << run.runtime->ticks();
    }
  };
  run.toMain();
  EXPECT_EQ(pill(), "300") << "start play";
  watch(5000, "play");
  EXPECT_EQ(pill(), "295");
  run.tap("Right_btn");
  EXPECT_EQ(pill(), "295") << "another room";

  run.tap("menubtn");
  run.wait(500);
  run.tap("menubg.hm_btn");
  ASSERT_EQ(run.runtime->root()->currentLabel(), "playpage");
  run.relaunch();
  run.wait(kIntroMs);
  if (run.local.showingInterstitial()) run.closeFullScreenAdvert();
  run.tap("loadbtn");
  ASSERT_TRUE(game::Ads::isRoomFrame(run.runtime->root()->currentFrame()));
  EXPECT_EQ(pill(), "295") << "continue";

  run.shell().timeCnt = 2;
  watch(2000, "the countdown's last seconds");
  ASSERT_EQ(run.breakLabel(), "adv");
  EXPECT_EQ(pill(), "0") << "under the break the pill stays on its last value";
  watch(122 * 1000.0 / 30, "the break");
  ASSERT_EQ(run.breakLabel(), "ends");
  EXPECT_EQ(pill(), "300") << "after the break";
}

// The break's pill stands over the countdown pill in the top bar, never on the room's art.
TEST(AdvertSchedule, TheBreakShowsInTheTopBarOverTheCountdownPill) {
  AdvertRun run(quick());
  run.toMain();
  run.shell().timeCnt = 1;
  run.wait(1000);
  ASSERT_EQ(run.breakLabel(), "adv");
  const rt::Rect countdown = run.at("txt1").stageBounds();
  int frames = 0;
  while (run.breakLabel() == "adv") {
    rt::Clip* ins = run.at("nMc.ins").asClip();
    ASSERT_TRUE(ins);
    const rt::Rect b = ins->stageBounds();
    SCOPED_TRACE("frame " + std::to_string(ins->currentFrame()));
    EXPECT_LE(b.y + b.h, 50) << "the top bar ends at 50";
    if (ins->currentFrame() >= 8) {
      EXPECT_LE(b.x, countdown.x);
      EXPECT_GE(b.x + b.w, countdown.x + countdown.w);
      EXPECT_LE(b.y, countdown.y);
      EXPECT_GE(b.y + b.h, countdown.y + countdown.h);
    }
    ++frames;
    run.runtime->tick();
    run.runtime->tick();
  }
  EXPECT_GE(frames, 120);
}

TEST(AdvertSchedule, NoBreakOnceTheGameIsFinished) {
  AdvertRun run(quick());
  run.toMain();
  run.shell().gameStatus = true;
  run.wait(600 * 1000);
  EXPECT_NE(run.breakLabel(), "adv");
  EXPECT_EQ(run.counting.breakInterstitials, 0);
}

TEST(AdvertSchedule, AFailedBannerFallsBackToTheStandardSizeOnlyDuringPlay) {
  platform::AdSettings failing = quick();
  failing.failReason = "Network error";
  AdvertRun run(failing);
  run.launch();
  run.wait(kIntroMs);
  EXPECT_EQ(run.counting.standardBanners, 0) << "the intro's failed loads ask for no banner on the title page";
  run.tap("play_btn");
  run.tap("next_btn");
  run.wait(1000);
  EXPECT_GE(run.counting.standardBanners, 1);
}

TEST(AdvertSchedule, AServiceThatFailsEverythingIsAskedAgainOnlyAtItsOwnPace) {
  platform::AdSettings failing = quick();
  failing.loadDelayMs = 500;
  failing.failReason = "Network error";
  AdvertRun run(failing);
  run.toMain();
  const int before = run.counting.requests;
  run.wait(10 * 60 * 1000);
  // Each failure comes half a second after its request and asks for at most two more (its own
  // kind again, and during play the standard banner); with three kinds in flight that is at most
  // five requests a half second: a pace the service sets, never a spin.
  const int asked = run.counting.requests - before;
  EXPECT_GT(asked, 3 * 1000);
  EXPECT_LE(asked, 5 * (10 * 60 * 1000 / 500) + 10);
}

TEST(Walkthrough, YesWithNoVideoReadyKeepsTheDialogAndThePlayHeld) {
  platform::AdSettings none = quick();
  none.fill = false;
  AdvertRun run(none);
  run.toMain();
  run.tap("walk_btn");
  ASSERT_TRUE(run.at("watch_vid").visible);
  EXPECT_TRUE(game::MyVar::Hint_clicked);
  const int clock = run.shell().timerunss;
  const double countdown = run.shell().timeCnt;
  run.tap("watch_vid.vid_Btn");
  run.wait(5000);
  EXPECT_TRUE(run.at("watch_vid").visible);
  EXPECT_TRUE(game::MyVar::Hint_clicked);
  EXPECT_EQ(run.shell().timeCnt, countdown);
  EXPECT_EQ(run.shell().timerunss, clock);
  // No closes it, and play goes on with the music back.
  run.tap("watch_vid.vidNo_Btn");
  EXPECT_FALSE(run.at("watch_vid").visible);
  EXPECT_FALSE(game::MyVar::Hint_clicked);
  EXPECT_EQ(run.audio.music, "bgSound");
  run.wait(2000);
  EXPECT_LT(run.shell().timeCnt, countdown);
}

TEST(Walkthrough, TheFirstClosedVideoOpensThePageAndUnlocksItUntilTheApplicationRestarts) {
  AdvertRun run(quick());
  run.toMain();
  run.wait(500);  // the intro's preload of the video has landed
  ASSERT_TRUE(run.local.rewardedReady());
  run.tap("walk_btn");
  run.tap("watch_vid.vid_Btn");
  ASSERT_TRUE(run.local.showingRewarded());
  run.wait(2100);
  run.local.closeFullScreen(true);
  run.wait(50);
  EXPECT_FALSE(run.at("watch_vid").visible);
  EXPECT_FALSE(game::MyVar::Hint_clicked);
  EXPECT_TRUE(game::MyVar::screenDismiss);
  ASSERT_EQ(run.browser.opened.size(), 1u);
  EXPECT_NE(run.browser.last().find("walkthrough"), std::string::npos);
  // A later press opens the page at once.
  run.tap("walk_btn");
  EXPECT_EQ(run.browser.opened.size(), 2u);
  EXPECT_FALSE(run.at("watch_vid").visible);
  // A new run of the application offers the video again.
  run.relaunch();
  run.wait(kIntroMs);
  if (run.local.showingInterstitial()) run.closeFullScreenAdvert();
  run.tap("loadbtn");
  run.tap("walk_btn");
  EXPECT_TRUE(run.at("watch_vid").visible);
  EXPECT_EQ(run.browser.opened.size(), 2u);
}

}  // namespace
