/*
 * Makes the adverts and the rating dialog on one shared host and hands out a bundle of plain
 * pointers, some into this object, so it must outlive the game that uses the bundle.
 */
#include "app/launch/house_services.h"

#include "settings/settings.h"

namespace launch {

HouseServices::HouseServices(const PlatformServices& platform, HouseOptions options)
    : platform_(platform),
      ratingOn_(options.rating),
      ads_(host_, options.ads, options.trace, platform.browser),
      rating_(host_, platform.stores->open("rating"), *platform.browser, platform.network, options.trace,
              game::settings::ratingsPage) {}

rt::Services HouseServices::services() {
  rt::Services s;
  s.stores = platform_.stores;
  s.network = platform_.network;
  s.browser = platform_.browser;
  s.ads = &ads_;
  // With rating off the dialog is still built; only the bundle leaves it out.
  s.rating = ratingOn_ ? &rating_ : nullptr;
  s.audio = platform_.audio;
  s.app = platform_.app;
  s.files = platform_.files;
  return s;
}

}  // namespace launch
