// The rating prompt: when its conditions let it show, its buttons and events, the ratings page,
// and counters kept in its own store across launches.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/local_rating.h"
#include "platform/sdl_screenshot.h"
#include "runtime/runtime.h"

namespace {

using platform::LocalRating;
using Button = LocalRating::Button;
using rt::RatingEvent;

constexpr double kDay = 86400;

// The three numbers at the end are the conditions the day test sets by name: 0 days since the
// first launch, 3 launches, 0 days after "later". With these values only the launch count holds
// the dialog back.
rt::RatingPrompt ourPrompt() {
  return {"123456", "Rate This App", "If you like this app, please rate it!", "Rate Now", "Ask Me Later",
          "Don't ask again", 0, 3, 0};
}

// Stands for one device across several starts of the game. The store, browser, network and clock
// outlive the service, which launch() replaces. rating is declared last, so it is destroyed before
// the objects it refers to.
struct RatingFixture : ::testing::Test {
  rt::Runtime runtime{rt::SymbolLibrary{}, rt::BehaviourRegistry{}};
  platform::RuntimeHost host{runtime};
  rt::MemoryStore counters;  // the service's own store, kept across "launches"
  rt::RecordingBrowser browser;
  rt::ScriptedNetwork network;
  // In seconds, the unit of kDay. The service reads it through a lambda, so adding to it moves
  // time on for a service that already exists.
  double wall = 1'700'000'000;
  std::vector<RatingEvent> events;
  std::unique_ptr<LocalRating> rating;

  // One run of the application: a new service on the same store, the prompt created, one launch.
  void launch(rt::RatingPrompt prompt = ourPrompt()) {
    // The new service is built before the assignment destroys the old one, so what it knows of
    // earlier runs has to come from counters.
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
  // reload() drops what was set but not flushed, so a 3 found afterwards had already been flushed.
  counters.reload();
  EXPECT_EQ(counters.get("launches"), rt::StoreValue(std::int32_t{3})) << "launches are flushed as they are counted";
}

// The dialog as the desktop's painter draws it: each button's label sits in the middle of its
// button, not at its top.
TEST_F(RatingFixture, TheButtonLabelsAreDrawnInTheMiddleOfTheirButtons) {
  for (int i = 0; i < 3; ++i) launch();
  ASSERT_TRUE(rating->showing());
  platform::ArtSources sources = platform::ArtSources::defaults();
  sources.rasters.clear();
  std::string error;
  platform::SurfacePtr frame = platform::renderToSurface({}, rt::SymbolLibrary{}, {rating.get()}, 800, 480, sources, &error);
  ASSERT_TRUE(frame) << error;
  // Gives one 32-bit word per pixel with red, green and blue at bits 16, 8 and 0, the layout both
  // lambdas below count on.
  platform::SurfacePtr argb(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_TRUE(argb);
  auto pixel = [&](int x, int y) {
    // pitch is the length of a row in bytes and may include padding, so the row is found in bytes
    // before the cast to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    return row[x];
  };
  auto distance = [](Uint32 a, Uint32 b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return d;
  };
  for (Button b : {Button::Rate, Button::Later, Button::Never}) {
    const rt::Rect r = rating->buttonRect(b);
    SCOPED_TRACE(static_cast<int>(b));
    // Inside the straight part of the pill, whatever is far from its fill is the label's ink.
    const int x0 = static_cast<int>(r.x + r.h / 2), x1 = static_cast<int>(r.x + r.w - r.h / 2);
    const int y0 = static_cast<int>(r.y) + 2, y1 = static_cast<int>(r.y + r.h) - 2;
    // Sampled near the left end of the straight part, on the assumption that the label does not
    // reach that far; otherwise ink would be taken for the fill.
    const Uint32 fill = pixel(x0 + 2, y0 + 1);
    // Start values outside the 800 by 480 frame: the first ink pixel replaces them, and a maxY
    // still at -1 means no ink was found.
    int minX = 10000, maxX = -1, minY = 10000, maxY = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (distance(pixel(x, y), fill) > 120) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxY, 0) << "the label is drawn";
    // With r.y 200 and r.h 40 the middle is 220: ink from 212 to 227 gives 219.5 and passes, while
    // ink from 202 to 217 gives 209.5 and fails.
    EXPECT_NEAR((minY + maxY) / 2.0, r.y + r.h / 2, 3.0) << "ink from " << minY << " to " << maxY;
    EXPECT_NEAR((minX + maxX) / 2.0, r.x + r.w / 2, 3.0);
  }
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
    // Forgets the launches and the choice of the case before, so that three launches bring the
    // dialog up again.
    counters.clear();
    browser.opened.clear();
    for (int i = 0; i < 3; ++i) launch();
    ASSERT_TRUE(rating->showing());
    // Drops the Shown event of the third launch, leaving the list to what the touch causes.
    events.clear();
    rating->pointerDown({rating->buttonRect(c.button).x + 5, rating->buttonRect(c.button).y + 5});
    runtime.tick();
    EXPECT_FALSE(rating->showing());
    EXPECT_EQ(events, std::vector<RatingEvent>{c.event});
    EXPECT_EQ(browser.last(), c.opensPage ? "https://store.example/app/123456/reviews" : "");
    events.clear();
    // The fourth launch. condition3 is 0, so after "later" the dialog may come back at once, while
    // the other two answers keep it away.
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
  // One minute short of two days after the first launch. The minute added next makes it exactly
  // two days, which must already be enough.
  wall += 2 * kDay - 60;
  launch(prompt);
  EXPECT_FALSE(rating->showing());
  wall += 60;
  launch(prompt);
  ASSERT_TRUE(rating->showing());
  rating->press(Button::Later);
  // Half a day after "later" is too soon; the second half completes the day that condition3 asks
  // for.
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
  // One event from three launches: the first two do not meet the launch condition and report
  // nothing.
  EXPECT_EQ(events, std::vector<RatingEvent>{RatingEvent::NotShownNoNetwork});
  network.setOnline(true);
  // The prompt that could not be shown is not used up, so the next launch with a network shows it.
  launch();
  EXPECT_TRUE(rating->showing());
}

TEST_F(RatingFixture, TheRatingsPageOpensAtOnceWithTheIdentifierKeptToItsPlace) {
  // create() is not called on this service, so it has no store identifier to build an address
  // from.
  LocalRating early(host, counters, browser, &network, nullptr);
  early.showRatingsPageNow();
  EXPECT_TRUE(browser.opened.empty()) << "no page before the prompt names the game";

  launch();
  rating->showRatingsPageNow();
  EXPECT_EQ(browser.last(), "https://store.example/app/123456/reviews");
  EXPECT_FALSE(rating->showing()) << "without the dialog";

  rt::RatingPrompt odd = ourPrompt();
  // Characters that could end or climb out of the path segment: each slash must become %2F, the
  // question mark %3F, the equals sign %3D and the space %20, while the dots stay as they are.
  odd.storeId = "12/../x?y=1 z";
  launch(odd);
  rating->showRatingsPageNow();
  EXPECT_EQ(browser.last(), "https://store.example/app/12%2F..%2Fx%3Fy%3D1%20z/reviews");
}

}  // namespace
