// The rating prompt: when its conditions let it show, its buttons and events, the ratings page,
// and counters kept in its own store across launches.
#include <gtest/gtest.h>

#include "platform/local_rating.h"
#include "runtime/runtime.h"

namespace {

using platform::LocalRating;
using Button = LocalRating::Button;
using rt::RatingEvent;

constexpr double kDay = 86400;

rt::RatingPrompt ourPrompt() {
  return {"123456", "Rate This App", "If you like this app, please rate it!", "Rate Now", "Ask Me Later",
          "Don't ask again", 0, 3, 0};
}

struct RatingFixture : ::testing::Test {
  rt::Runtime runtime{rt::SymbolLibrary{}, rt::BehaviourRegistry{}};
  platform::RuntimeHost host{runtime};
  rt::MemoryStore counters;  // the service's own store, kept across "launches"
  rt::RecordingBrowser browser;
  rt::ScriptedNetwork network;
  double wall = 1'700'000'000;
  std::vector<RatingEvent> events;
  std::unique_ptr<LocalRating> rating;

  // One run of the application: a new service on the same store, the prompt created, one launch.
  void launch(rt::RatingPrompt prompt = ourPrompt()) {
    rating = std::make_unique<LocalRating>(host, counters, browser, &network, nullptr, LocalRating::kDefaultPage,
                                           [this] { return wall; });
    rating->setListener([this](RatingEvent e) { events.push_back(e); });
    rating->create(prompt);
    rating->launched();
    runtime.tick();
  }
};

TEST_F(RatingFixture, OurPromptShowsFromTheThirdLaunchAndTakesTheTouches) {
  launch();
  launch();
  EXPECT_FALSE(rating->showing());
  EXPECT_TRUE(events.empty());
  launch();
  EXPECT_EQ(rating->launches(), 3);
  ASSERT_TRUE(rating->showing());
  EXPECT_TRUE(rating->takesTouches());
  EXPECT_EQ(events, std::vector<RatingEvent>{RatingEvent::Shown});
  EXPECT_TRUE(rating->pointerDown({10, 10})) << "a touch beside the buttons stays with the dialog";
  EXPECT_TRUE(rating->showing());
  counters.reload();
  EXPECT_EQ(counters.get("launches"), rt::StoreValue(std::int32_t{3})) << "launches are flushed as they are counted";
}

TEST_F(RatingFixture, EachButtonSendsItsEventAndDecidesWhetherItAsksAgain) {
  const struct {
    Button button;
    RatingEvent event;
    bool opensPage;
    bool asksAgain;
  } cases[] = {
      {Button::Rate, RatingEvent::RateChosen, true, false},
      {Button::Later, RatingEvent::LaterChosen, false, true},
      {Button::Never, RatingEvent::NeverChosen, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    counters.clear();
    browser.opened.clear();
    for (int i = 0; i < 3; ++i) launch();
    ASSERT_TRUE(rating->showing());
    events.clear();
    rating->pointerDown({rating->buttonRect(c.button).x + 5, rating->buttonRect(c.button).y + 5});
    runtime.tick();
    EXPECT_FALSE(rating->showing());
    EXPECT_EQ(events, std::vector<RatingEvent>{c.event});
    EXPECT_EQ(browser.last(), c.opensPage ? "https://store.example/app/123456/reviews" : "");
    events.clear();
    launch();
    EXPECT_EQ(rating->showing(), c.asksAgain);
  }
}

TEST_F(RatingFixture, DaysSinceTheFirstLaunchAndSinceLaterAreWaitedFor) {
  rt::RatingPrompt prompt = ourPrompt();
  prompt.condition1 = 2;  // two days after the first launch
  prompt.condition2 = 1;
  prompt.condition3 = 1;  // a day after "later"
  launch(prompt);
  EXPECT_FALSE(rating->showing());
  wall += 2 * kDay - 60;
  launch(prompt);
  EXPECT_FALSE(rating->showing());
  wall += 60;
  launch(prompt);
  ASSERT_TRUE(rating->showing());
  rating->press(Button::Later);
  wall += kDay / 2;
  launch(prompt);
  EXPECT_FALSE(rating->showing());
  wall += kDay / 2;
  launch(prompt);
  EXPECT_TRUE(rating->showing());
}

TEST_F(RatingFixture, WithoutNetworkThePromptReportsItWasNotShown) {
  network.setOnline(false);
  for (int i = 0; i < 3; ++i) launch();
  EXPECT_FALSE(rating->showing());
  EXPECT_EQ(events, std::vector<RatingEvent>{RatingEvent::NotShownNoNetwork});
  network.setOnline(true);
  launch();
  EXPECT_TRUE(rating->showing());
}

TEST_F(RatingFixture, TheRatingsPageOpensAtOnceWithTheIdentifierKeptToItsPlace) {
  LocalRating early(host, counters, browser, &network, nullptr);
  early.showRatingsPageNow();
  EXPECT_TRUE(browser.opened.empty()) << "no page before the prompt names the game";

  launch();
  rating->showRatingsPageNow();
  EXPECT_EQ(browser.last(), "https://store.example/app/123456/reviews");
  EXPECT_FALSE(rating->showing()) << "without the dialog";

  rt::RatingPrompt odd = ourPrompt();
  odd.storeId = "12/../x?y=1 z";
  launch(odd);
  rating->showRatingsPageNow();
  EXPECT_EQ(browser.last(), "https://store.example/app/12%2F..%2Fx%3Fy%3D1%20z/reviews");
}

}  // namespace
