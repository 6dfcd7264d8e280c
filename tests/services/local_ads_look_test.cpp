// How the house adverts are drawn: the labels of their buttons sit in the middle of their pills,
// and the card's accent bar stays off its rounded corners.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/local_ads.h"
#include "runtime/runtime.h"

namespace {

using platform::AdSettings;
using platform::LocalAds;
using Item = rt::OverlayItem;

struct AdLook : ::testing::Test {
  rt::Runtime runtime{rt::SymbolLibrary{}, rt::BehaviourRegistry{}};
  platform::RuntimeHost host{runtime};
  std::unique_ptr<LocalAds> ads;
  std::vector<Item> items;

  void SetUp() override {
    AdSettings s;
    s.loadDelayMs = 100;
    ads = std::make_unique<LocalAds>(host, s, [](const std::string&) {});
    ads->setup("banner-unit");
    ads->showBanner(rt::BannerKind::Smart, rt::HAlign::Center, rt::VAlign::Bottom);
    ads->loadInterstitial("inter-unit", true);
    runtime.advance(500);
    ASSERT_TRUE(ads->showingBanner() && ads->showingInterstitial());
    ads->items(items);
  }
  const Item& textItem(const std::string& t) const {
    for (const Item& i : items)
      if (i.kind == Item::Kind::Text && i.text == t) return i;
    throw std::runtime_error("no text " + t);
  }
  // The smallest rounded box that holds the whole of `r`: the pill a label is written on.
  const Item& pillAround(const rt::Rect& r) const {
    const Item* best = nullptr;
    for (const Item& i : items) {
      if (i.kind != Item::Kind::Box || i.radius <= 0) continue;
      const rt::Rect& b = i.rect;
      const bool holds = b.x <= r.x && b.y <= r.y && b.x + b.w >= r.x + r.w && b.y + b.h >= r.y + r.h;
      if (holds && (!best || b.w * b.h < best->rect.w * best->rect.h)) best = &i;
    }
    if (!best) throw std::runtime_error("no pill");
    return *best;
  }
};

TEST_F(AdLook, ButtonLabelsAreCentredInTheirPills) {
  for (const char* label : {"PLAY", "Play free"}) {
    SCOPED_TRACE(label);
    const Item& t = textItem(label);
    const Item& pill = pillAround(t.rect);
    // A line of the font is about 1.17 of its size high; its middle is the pill's middle.
    const double lineMiddle = t.rect.y + t.fontSize * 1.17 / 2;
    EXPECT_NEAR(lineMiddle, pill.rect.y + pill.rect.h / 2, 1.0);
    EXPECT_NEAR(t.rect.x + t.rect.w / 2, pill.rect.x + pill.rect.w / 2, 1.0);
  }
}

TEST_F(AdLook, TheAccentBarStaysBetweenTheCardsRoundedCorners) {
  // The card is the largest rounded box; the bar is the thin box along its top edge.
  const Item* card = nullptr;
  for (const Item& i : items)
    if (i.kind == Item::Kind::Box && i.radius > 0 && (!card || i.rect.w * i.rect.h > card->rect.w * card->rect.h))
      card = &i;
  ASSERT_TRUE(card);
  int bars = 0;
  for (const Item& i : items) {
    if (i.kind != Item::Kind::Box || i.rect.h > 8 || i.rect.y != card->rect.y) continue;
    ++bars;
    EXPECT_GE(i.rect.x, card->rect.x + card->radius);
    EXPECT_LE(i.rect.x + i.rect.w, card->rect.x + card->rect.w - card->radius);
  }
  EXPECT_EQ(bars, 1);
}

}  // namespace
