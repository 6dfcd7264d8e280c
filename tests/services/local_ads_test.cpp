// The house-advert service as the game sees it: loads, refusals, failures, showing and closing,
// and every event with its flags, delivered through the runtime's event queue.
#include <gtest/gtest.h>

#include "platform/local_ads.h"
#include "runtime/runtime.h"

namespace {

using platform::AdSettings;
using platform::LocalAds;
using Kind = rt::AdEvent::Kind;

// Runs one house-advert service on a real runtime, with no window or real clock: tests move time
// with advance and tick, then read what the service traced, emitted or opened. Member order
// matters, because the service holds the host and browser and its callbacks write to traces and
// events. Declared last, it is destroyed first.
struct AdsFixture : ::testing::Test {
  rt::Runtime runtime{rt::SymbolLibrary{}, rt::BehaviourRegistry{}};
  platform::RuntimeHost host{runtime};
  rt::RecordingBrowser browser;
  std::vector<std::string> traces;
  std::vector<rt::AdEvent> events;
  std::unique_ptr<LocalAds> ads;

  // Tests call this again to swap in other settings. The old service goes when the pointer is
  // reassigned, but the runtime, traces and events carry over, so a test that counts events must
  // clear them itself.
  void make(AdSettings settings, std::vector<platform::HouseAd> house = platform::defaultHouseAds()) {
    ads = std::make_unique<LocalAds>(host, settings, [this](const std::string& l) { traces.push_back(l); }, &browser,
                                     std::move(house));
    ads->setListener([this](const rt::AdEvent& e) { events.push_back(e); });
    ads->setup("banner-unit");
  }
  // These delays are the base for the waits in the tests: a load lands after 1000 ms, and a
  // rewarded video plays for 5000 ms.
  void SetUp() override {
    AdSettings s;
    s.loadDelayMs = 1000;
    s.videoMs = 5000;
    make(s);
  }
  std::vector<Kind> kinds() const {
    std::vector<Kind> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
  }
  static rt::Point centre(rt::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
};

TEST_F(AdsFixture, InterstitialLoadsShowsAndClosesWithItsEvents) {
  ASSERT_TRUE(ads->loadInterstitial("inter-unit", false));
  // The refused call asks for show-when-loaded, yet that wish must not stick to the load in
  // flight. The check for exactly two events further down would fail if a Presented had joined
  // them.
  EXPECT_FALSE(ads->loadInterstitial("inter-unit", true)) << "a second load while the first is unfinished";
  EXPECT_NE(traces.back().find("refused"), std::string::npos);
  EXPECT_TRUE(ads->loadRewarded("video-unit", false)) << "another kind is not held back";

  // Brackets the 1000 ms load: 990 ms is just short of it, and 1040 ms in total is just past it.
  runtime.advance(990);
  EXPECT_FALSE(ads->interstitialReady());
  runtime.advance(50);
  EXPECT_TRUE(ads->interstitialReady());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::Received);
  EXPECT_TRUE(events[0].interstitial);
  EXPECT_FALSE(events[0].rewarded);
  EXPECT_TRUE(events[1].rewarded);

  events.clear();
  ads->showInterstitial();
  EXPECT_TRUE(ads->showingInterstitial());
  EXPECT_TRUE(ads->takesTouches());
  EXPECT_FALSE(ads->interstitialReady()) << "an interstitial shows once";
  EXPECT_TRUE(events.empty()) << "events wait for the game's next tick";
  // Showing changes the service's state at once, but its event sits in the runtime's queue until a
  // tick delivers it.
  runtime.tick();
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Presented});

  EXPECT_TRUE(ads->pointerDown({20, 20})) << "a full-screen advert keeps touches from the stage";
  EXPECT_TRUE(ads->showingInterstitial());
  EXPECT_TRUE(ads->pointerDown(centre(ads->closeButtonRect())));
  EXPECT_FALSE(ads->showing());
  runtime.tick();
  // The events were not cleared after Presented, so the list holds both and index 1 is the
  // Dismissed event.
  ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::Presented, Kind::Dismissed}));
  EXPECT_TRUE(events[1].interstitial);
  EXPECT_FALSE(events[1].rewarded);
  EXPECT_FALSE(ads->pointerDown({20, 20})) << "touches reach the game again";
}

TEST_F(AdsFixture, ShowWhenLoadedShowsByItselfAndShowWithNothingReadyDoesNothing) {
  ads->showInterstitial();
  EXPECT_FALSE(ads->showingInterstitial());
  EXPECT_NE(traces.back().find("none is ready"), std::string::npos);

  ASSERT_TRUE(ads->loadInterstitial("inter-unit", true));
  runtime.advance(1100);
  EXPECT_TRUE(ads->showingInterstitial());
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Received, Kind::Presented}));
}

TEST_F(AdsFixture, RewardedVideoCountsDownThenGivesItsRewardOnClose) {
  const struct {
    const char* name;
    bool watchToEnd;
    std::vector<Kind> closing;
  } cases[] = {
      {"watched and closed", true, {Kind::Rewarded, Kind::RewardedClosed, Kind::Dismissed}},
      {"closed early", false, {Kind::RewardedClosed, Kind::Dismissed}},
  };
  // Both cases share one service, so the second load is accepted only because the first video was
  // shown and closed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    ASSERT_TRUE(ads->loadRewarded("video-unit", false));
    runtime.advance(1100);
    ASSERT_TRUE(ads->rewardedReady());
    // Drops the Received event of the load, so the next check sees only what showing emits.
    events.clear();
    ads->showRewarded();
    runtime.tick();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Presented, Kind::RewardedOpened, Kind::RewardedStarted}));
    EXPECT_TRUE(ads->closeButtonRect().empty()) << "no close button while the video plays";
    EXPECT_TRUE(ads->pointerDown({660, 60})) << "where the close button will be";
    EXPECT_TRUE(ads->showingRewarded());
    // Cleared before the wait, not after it, so the closing list also covers anything emitted
    // while the video runs or ends.
    events.clear();
    if (c.watchToEnd) {
      // 100 ms beyond the 5000 ms video, enough for the close button to appear.
      runtime.advance(5100);
      ASSERT_TRUE(ads->videoFinished());
      ASSERT_FALSE(ads->closeButtonRect().empty());
      ads->pointerDown(centre(ads->closeButtonRect()));
    } else {
      // At 2000 of 5000 ms there is no close button to press, so the advert is closed by a direct
      // call. No Rewarded event may come then.
      runtime.advance(2000);
      EXPECT_FALSE(ads->videoFinished());
      ads->closeFullScreen(false);
    }
    EXPECT_FALSE(ads->showingRewarded());
    runtime.tick();
    EXPECT_EQ(kinds(), c.closing);
    for (const auto& e : events) EXPECT_TRUE(e.rewarded) << "every closing event concerns the rewarded video";
  }
}

TEST_F(AdsFixture, FailuresCarryTheReasonTypeAndKindAndALoadMayBeTriedAgain) {
  const struct {
    const char* name;
    AdSettings settings;
    std::string unit;
    std::string reason;
  } cases[] = {
      {"the network fails", AdSettings::preset("fail"), "unit", "Network error"},
      {"nothing to fill", [] { AdSettings s; s.loadDelayMs = 10; s.fill = false; return s; }(), "unit", "No fill"},
      {"no unit identifier", AdSettings::preset("ready"), "", "No unit identifier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make(c.settings);
    events.clear();
    // A load that is going to fail is still accepted and returns true. The failure arrives later
    // as an event, unlike a refusal, which returns false.
    ASSERT_TRUE(ads->loadInterstitial(c.unit, true));
    ASSERT_TRUE(ads->loadRewarded(c.unit, false));
    runtime.advance(1000);
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
      EXPECT_EQ(e.kind, Kind::FailedToReceive);
      EXPECT_EQ(e.reason, c.reason);
      EXPECT_EQ(e.type, "FAILED_TO_RECEIVE_AD");
    }
    // Failures arrive in the order of the requests, the interstitial first, and the flags tell the
    // two kinds apart.
    EXPECT_TRUE(events[0].interstitial && !events[0].rewarded);
    EXPECT_TRUE(!events[1].interstitial && events[1].rewarded);
    EXPECT_FALSE(ads->showing()) << "a failed show-when-loaded shows nothing";
    EXPECT_TRUE(ads->loadInterstitial(c.unit, false)) << "a failure ends the load";
  }
}

TEST_F(AdsFixture, BannerStandsWhereAskedAndATapLeavesForItsPage) {
  // With a single house advert in the list, the page that a tap opens is known in advance.
  make(AdSettings::preset("ready"), {{"Lantern Keep", "tag", "lantern-flame", {}, {}, "https://example.com/keep"}});
  // The expected places follow from an 800 by 480 stage and a 320 by 50 standard banner: centred x
  // is (800 - 320) / 2 = 240, right x is 800 - 320 = 480, bottom y is 480 - 50 = 430 and middle y
  // is (480 - 50) / 2 = 215.
  const struct {
    rt::BannerKind kind;
    rt::HAlign h;
    rt::VAlign v;
    rt::Rect where;
  } cases[] = {
      {rt::BannerKind::Smart, rt::HAlign::Center, rt::VAlign::Bottom, {0, 430, 800, 50}},
      {rt::BannerKind::Standard, rt::HAlign::Center, rt::VAlign::Bottom, {240, 430, 320, 50}},
      {rt::BannerKind::Standard, rt::HAlign::Left, rt::VAlign::Top, {0, 0, 320, 50}},
      {rt::BannerKind::Standard, rt::HAlign::Right, rt::VAlign::Center, {480, 215, 320, 50}},
  };
  // No banner is removed between cases, so each request must replace the one already standing.
  for (const auto& c : cases) {
    events.clear();
    ads->showBanner(c.kind, c.h, c.v);
    runtime.advance(150);
    ASSERT_EQ(ads->showingBanner(), c.kind);
    const rt::Rect r = ads->bannerRect();
    EXPECT_EQ((std::vector<double>{r.x, r.y, r.w, r.h}), (std::vector<double>{c.where.x, c.where.y, c.where.w, c.where.h}));
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Received});
    EXPECT_FALSE(ads->takesTouches()) << "a banner leaves the stage its touches";
  }
  // The last case left the banner at x 480 to 800 and y 215 to 265, so this point misses it.
  EXPECT_FALSE(ads->pointerDown({400, 100})) << "a touch beside the banner is the game's";
  EXPECT_TRUE(ads->pointerDown(centre(ads->bannerRect())));
  runtime.tick();
  EXPECT_EQ(events.back().kind, Kind::LeftApplication);
  EXPECT_EQ(browser.last(), "https://example.com/keep");

  ads->removeBanner();
  EXPECT_FALSE(ads->showingBanner());
  // A removal before the answer: the banner never comes.
  ads->showBanner(rt::BannerKind::Smart, rt::HAlign::Center, rt::VAlign::Bottom);
  ads->removeBanner();
  // Well beyond the 150 ms in which the banners above arrived, so a request that outlived its
  // removal would show here.
  runtime.advance(500);
  EXPECT_FALSE(ads->showingBanner());
}

TEST_F(AdsFixture, WithoutAdvertServiceEveryRequestIsRefusedQuietly) {
  make(AdSettings::preset("none"));
  EXPECT_FALSE(ads->supported());
  ads->showBanner(rt::BannerKind::Smart, rt::HAlign::Center, rt::VAlign::Bottom);
  EXPECT_FALSE(ads->loadInterstitial("unit", true));
  EXPECT_FALSE(ads->loadRewarded("unit", true));
  runtime.advance(20000);
  EXPECT_FALSE(ads->showing());
  // A refusal is told only by the return value. No FailedToReceive follows, even after 20 seconds.
  EXPECT_TRUE(events.empty());
}

TEST_F(AdsFixture, EveryAdvertIsDrawnInsideTheStageWithReadableText) {
  make(AdSettings::preset("ready"));
  ads->showBanner(rt::BannerKind::Standard, rt::HAlign::Center, rt::VAlign::Bottom);
  ads->loadRewarded("unit", true);
  runtime.advance(6000);
  ASSERT_TRUE(ads->showingBanner() && ads->showingRewarded());
  std::vector<rt::OverlayItem> items;
  // Collected while the banner and the video are both up, so the bounds and text size are checked
  // for the two together.
  ads->items(items);
  ASSERT_FALSE(items.empty());
  for (const auto& i : items) {
    EXPECT_GE(i.rect.x, 0);
    EXPECT_GE(i.rect.y, 0);
    EXPECT_LE(i.rect.x + i.rect.w, 800);
    EXPECT_LE(i.rect.y + i.rect.h, 480);
    if (i.kind == rt::OverlayItem::Kind::Text) {
      EXPECT_GE(i.fontSize, 16) << i.text;
    }
  }
  // By now the video must have ended: while it plays the close button's rectangle is empty and
  // would fail the 44 minimum.
  runtime.advance(15000);
  const rt::Rect close = ads->closeButtonRect();
  EXPECT_GE(close.w, 44);
  EXPECT_GE(close.h, 44);
}

}  // namespace
