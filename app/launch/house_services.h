// The services that are the game's own on every platform: the house adverts and the rating
// dialog, both timed on the game's runtime. Each platform brings the rest (store, network,
// browser, sound, application); together they are the bundle the game is made with.
#pragma once
#include <vector>

#include "platform/late_host.h"
#include "platform/local_ads.h"
#include "platform/local_rating.h"
#include "runtime/services/overlay.h"
#include "runtime/services/services.h"

namespace launch {

// What a platform brings of its own.
struct PlatformServices {
  rt::StoreFactory* stores = nullptr;
  rt::NetworkInfo* network = nullptr;
  rt::Browser* browser = nullptr;
  rt::Audio* audio = nullptr;
  rt::Application* app = nullptr;
  rt::FileSource* files = nullptr;
};

struct HouseOptions {
  platform::AdSettings ads;
  bool rating = true;  // false: the game is told of no rating service
  rt::TraceSink trace;
};

class HouseServices {
 public:
  // `platform` needs its store factory and browser; the rating dialog keeps its counters in the
  // store "rating".
  HouseServices(const PlatformServices& platform, HouseOptions options);
  ~HouseServices() { host_.detach(); }
  HouseServices(const HouseServices&) = delete;
  HouseServices& operator=(const HouseServices&) = delete;

  // The bundle the game is made with.
  rt::Services services();
  platform::LocalAds& ads() { return ads_; }
  platform::LocalRating& rating() { return rating_; }

  // Their timers run on the game's runtime: attached before the game starts, detached before the
  // runtime goes.
  void attach(rt::Runtime& runtime) { host_.attach(runtime); }
  void detach() { host_.detach(); }

 private:
  PlatformServices platform_;
  bool ratingOn_;
  platform::LateHost host_;
  platform::LocalAds ads_;
  platform::LocalRating rating_;
};

}  // namespace launch
