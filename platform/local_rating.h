// The game's own rating prompt: a rate-this-app dialog over the stage, shown at a launch once the
// prompt's three conditions hold, with its three buttons and the five events. Its counters live
// in a small store of its own, never in the saved game.
//
// The three numbers of rt::RatingPrompt mean, for this service:
//  condition1: days since the first launch before the dialog may show (ours: 0, from day one);
//  condition2: launches, this one included, before the dialog may show (ours: 3, the third launch);
//  condition3: days to wait after "Ask Me Later" before asking again (ours: 0, the next launch).
// It shows at most once a launch; after "Rate Now" or "Don't ask again" it never shows again.
// With no active network it does not show and reports NotShownNoNetwork, since rating needs the
// store's page.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/service_host.h"
#include "runtime/services/browser.h"
#include "runtime/services/network.h"
#include "runtime/services/overlay.h"
#include "runtime/services/rating.h"
#include "runtime/services/store.h"

namespace platform {

class LocalRating : public rt::RatingService, public rt::Overlay {
 public:
  using WallClock = std::function<double()>;  // seconds since the epoch
  // `pageTemplate`: the ratings page, "{id}" standing for the store identifier.
  static constexpr const char* kDefaultPage = "https://store.example/app/{id}/reviews";

  // `counters` is the service's own store (the game opens it by the name "rating"); `network`
  // may be null when the platform has no network information (the dialog then always may show).
  LocalRating(ServiceHost& host, rt::Store& counters, rt::Browser& browser, const rt::NetworkInfo* network,
              rt::TraceSink trace, std::string pageTemplate = kDefaultPage, WallClock wallClock = systemSeconds);

  // rt::RatingService
  bool supported() const override { return true; }
  void create(const rt::RatingPrompt& prompt) override;
  void setListener(Listener listener) override { *listener_ = std::move(listener); }
  void launched() override;
  void showRatingsPageNow() override;

  // rt::Overlay
  bool showing() const override { return dialog_; }
  void items(std::vector<rt::OverlayItem>& out) const override;
  bool takesTouches() const override { return dialog_; }
  bool pointerDown(rt::Point stage) override;

  // For tests and escape-script: the dialog's buttons as a press would.
  enum class Button { Rate, Later, Never };
  bool press(Button button);     // false when the dialog is not up
  rt::Rect buttonRect(Button button) const;
  std::string ratingsPage() const;  // the address showRatingsPageNow opens, "" before create
  int launches() const;

  static double systemSeconds();

 private:
  void emit(rt::RatingEvent event);
  void trace(const std::string& line) const;
  bool online() const;
  double number(const char* key) const;
  bool flag(const char* key) const;

  ServiceHost& host_;
  rt::Store& counters_;
  rt::Browser& browser_;
  const rt::NetworkInfo* network_;
  rt::TraceSink trace_;
  std::string pageTemplate_;
  WallClock wallClock_;
  std::optional<rt::RatingPrompt> prompt_;
  std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
  bool dialog_ = false;
};

}  // namespace platform
