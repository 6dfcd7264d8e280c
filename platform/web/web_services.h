// The browser as the game's outside world: the store in the browser's persistent storage, the
// network as the browser's online state, links in a new tab, the page's visibility as the
// application's lifecycle, and sound through the Web Audio API. Each talks to the page's script
// (web/game.js) through EM_JS calls.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/services/services.h"

namespace platform::web {

// One store: a key of the browser's local storage holding the whole record as one JSON object,
// written whole by each flush, so a tab closed mid-write leaves the old record or the new one.
// As on the desktop, values are read key by key: one that does not decode is a missing key, and
// is written back as it was found until that key is set, removed or the store cleared. A record
// that is not a JSON object at all is copied aside (under "<key>.damaged-N") before the store
// starts empty, so the next save never overwrites the only copy.
class WebStore : public rt::Store {
 public:
  explicit WebStore(std::string name);
  std::optional<rt::StoreValue> get(const std::string& key) const override;
  void set(const std::string& key, rt::StoreValue value) override {
    unreadable_.erase(key);
    data_[key] = std::move(value);
  }
  void remove(const std::string& key) override {
    data_.erase(key);
    unreadable_.erase(key);
  }
  std::vector<std::string> keys() const override;
  std::size_t size() const override;
  void clear() override;
  bool flush() override;

 private:
  std::string storageKey_;
  std::map<std::string, rt::StoreValue> data_;
  std::map<std::string, std::string> unreadable_;  // key -> its entry in the record, as JSON text
};

class WebStores : public rt::StoreFactory {
 public:
  rt::Store& open(const std::string& name) override;
  void flushAll();

 private:
  std::map<std::string, std::unique_ptr<WebStore>> stores_;
};

class WebNetwork : public rt::NetworkInfo {
 public:
  bool supported() const override { return true; }
  std::vector<rt::NetworkInterface> interfaces() const override;
};

class WebBrowser : public rt::Browser {
 public:
  bool open(const std::string& url) override;
  // The walkthrough's table is packed with the scenes (platform/web/CMakeLists.txt).
  std::filesystem::path pagesFolder() const override { return "/game/pages"; }
};

class WebApplication : public rt::Application {
 public:
  // "ARM" on phones and tablets, where the game pauses in the background as on a phone.
  std::string cpuArchitecture() const override;
  void setKeepAwake(bool on) override;
  void exit() override;
};

class WebAudio : public rt::Audio {
 public:
  bool has(const std::string& asset) const override;
  void playOnce(const std::string& asset) override;
  void playLooped(const std::string& asset, double startMs, int loops) override;
  void stopAll() override;
};

}  // namespace platform::web
