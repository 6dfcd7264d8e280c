// The rating prompt's set-up, the rate buttons and the more-games page.
#include "settings/settings.h"
#include "shell/ads.h"

namespace game {

// Where the service is absent or unsupported this only leaves a trace line, and neither listener
// is set.
void Ads::setUpRating() {
  rt::RatingService* rating = context_.services.rating;
  if (!rating || !rating->supported()) {
    context_.trace("rating prompt: not supported on this platform");
    return;
  }
  rating->create({settings::storeId, "Rate This App", "If you like this app, please rate it!", "Rate Now",
                  "Ask Me Later", "Don't ask again", 0, 3, 0});
  if (rt::Application* app = context_.services.app) {
    // The callback captures this object, so it must not fire once the object is gone.
    invokeListener_ = app->listen(rt::AppEvent::Invoke, [this](const std::string&) { onInvoke(); });
  }
  rating->setListener([this](rt::RatingEvent e) {
    // The event's numeric value indexes this table, so the names must keep the order of
    // rt::RatingEvent, with one for each value.
    static const char* names[] = {"rate chosen", "later chosen", "never chosen", "not shown: no network", "shown"};
    context_.trace(std::string("rating prompt: ") + names[static_cast<int>(e)]);
  });
}

void Ads::onInvoke() {
  if (auto* r = context_.services.rating) r->launched();
}

void Ads::rateBoxFun() {
  // Checks support again, because the rate buttons are armed whether or not the set-up succeeded.
  if (rt::RatingService* rating = context_.services.rating; rating && rating->supported()) rating->showRatingsPageNow();
}

void Ads::inst_fun() {
  if (rt::Browser* browser = context_.services.browser) browser->open(settings::moreGamesPage);
}

}  // namespace game
