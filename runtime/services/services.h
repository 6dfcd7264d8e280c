// Every outside service the game uses, handed to it in one bundle.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/services/ads.h"
#include "runtime/services/application.h"
#include "runtime/services/audio.h"
#include "runtime/services/browser.h"
#include "runtime/services/files.h"
#include "runtime/services/network.h"
#include "runtime/services/rating.h"
#include "runtime/services/store.h"

namespace rt {

// A store opener: the game opens its store by name ("kestrel06") once at program start.
class StoreFactory {
 public:
  virtual ~StoreFactory() = default;
  virtual Store& open(const std::string& name) = 0;  // the same store for the same name
};

// The stores for tests: each name gets its own MemoryStore, kept for the factory's life, so a
// second run of the game on the same factory finds what the first one left.
class MemoryStoreFactory : public StoreFactory {
 public:
  Store& open(const std::string& name) override;
  MemoryStore* find(const std::string& name);  // nullptr when never opened

 private:
  std::map<std::string, std::unique_ptr<MemoryStore>> stores_;
};

struct Services {
  StoreFactory* stores = nullptr;
  NetworkInfo* network = nullptr;
  Browser* browser = nullptr;
  AdService* ads = nullptr;
  RatingService* rating = nullptr;
  Audio* audio = nullptr;
  Application* app = nullptr;
  FileSource* files = nullptr;  // the scene folder and the game's pages
};

}  // namespace rt
