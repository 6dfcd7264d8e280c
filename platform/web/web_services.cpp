/*
 * Connects the game's service interfaces to the browser through small EM_JS functions. A WebStore
 * loads its record from local storage when constructed, then works on maps in memory and writes
 * them back on flush. Changes made by set or remove are lost if no flush follows, while clear also
 * removes the stored record at once. WebStores builds a store at its first open and keeps it; the
 * other services hold no state.
 */
#include "platform/web/web_services.h"

#include <emscripten.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace platform::web {

// --- The page's side of each service (web/game.js holds the rest) ----------------------------

EM_JS(char*, js_storage_read, (const char* key), {
  let text = null;
  try { text = window.localStorage.getItem(UTF8ToString(key)); } catch (e) {}
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// setItem throws when storage is full or barred; the catch turns that into 0, which flush reports
// to its caller.
EM_JS(int, js_storage_write, (const char* key, const char* text), {
  try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});
EM_JS(void, js_storage_remove, (const char* key), {
  try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
EM_JS(int, js_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, js_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(int, js_is_phone, (), { return /Android|iPhone|iPad|iPod|Mobile/i.test(navigator.userAgent) ? 1 : 0; });
EM_JS(void, js_keep_awake, (int on), { Kestrel.keepAwake(!!on); });
EM_JS(void, js_audio_once, (const char* name), { Kestrel.audio.once(UTF8ToString(name)); });
EM_JS(void, js_audio_loop, (const char* name, double startMs, int loops), {
  Kestrel.audio.loop(UTF8ToString(name), startMs, loops);
});
EM_JS(void, js_audio_stop, (), { Kestrel.audio.stopAll(); });
EM_JS(void, js_exit, (), { Kestrel.ended(); });

// --- Store ------------------------------------------------------------------------------------

WebStore::WebStore(std::string name) : storageKey_("kestrel-tower/" + name) {
  // The text is a malloc'd copy that the constructor must free on each way out. Null stands both
  // for a missing key and for storage that cannot be read; either way the store starts empty.
  char* text = js_storage_read(storageKey_.c_str());
  if (!text) return;
  // With exceptions off, bad JSON yields a discarded value. That is not an object, so it takes the
  // same branch as valid JSON of another type, such as [1, 2].
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (!record.is_object()) {
    // Not a record at all: a copy of it goes aside under the first free name, then the game
    // starts empty.
    std::string aside;
    // Stops at the first name that reads as null: with .damaged-1 taken, the copy goes to
    // .damaged-2.
    for (int n = 1; aside.empty(); ++n) {
      const std::string candidate = storageKey_ + ".damaged-" + std::to_string(n);
      char* taken = js_storage_read(candidate.c_str());
      if (taken) std::free(taken);
      else aside = candidate;
    }
    const bool kept = js_storage_write(aside.c_str(), text) != 0;
    emscripten_log(EM_LOG_WARN, "store %s: unreadable record, %s %s; starting empty", storageKey_.c_str(),
                   kept ? "copied aside to" : "the browser refused a copy under", aside.c_str());
    std::free(text);
    return;
  }
  std::free(text);
  std::string unreadable;
  for (auto& [key, stored] : record.items()) {
    std::optional<rt::StoreValue> value;
    if (stored.is_string()) value = rt::decodeStoreValue(stored.get<std::string>());
    if (value) {
      data_[key] = std::move(*value);
    } else {
      // dump() keeps the entry's JSON form, quotes included, so that flush can parse it back to
      // the same value.
      unreadable_[key] = stored.dump();
      unreadable += (unreadable.empty() ? "'" : ", '") + key + "'";
    }
  }
  if (!unreadable.empty())
    emscripten_log(EM_LOG_WARN, "store %s: values that cannot be read count as missing, kept as they are: %s",
                   storageKey_.c_str(), unreadable.c_str());
}

std::optional<rt::StoreValue> WebStore::get(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> WebStore::keys() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : data_) out.push_back(k);
  return out;
}

// Entries in unreadable_ are written by flush but not counted here.
std::size_t WebStore::size() const {
  std::size_t bytes = 0;
  for (const auto& [k, v] : data_) bytes += rt::storedBytes(k, v);
  return bytes;
}

void WebStore::clear() {
  data_.clear();
  unreadable_.clear();
  js_storage_remove(storageKey_.c_str());
}

// Builds the whole record anew from both maps. A key is in one of them at most, as loading picks
// one and set erases it from unreadable_, so the second loop overwrites nothing. A refused write
// leaves both maps as they were, and a later flush can try again.
bool WebStore::flush() {
  nlohmann::json record = nlohmann::json::object();
  for (const auto& [k, v] : data_) record[k] = rt::encodeStoreValue(v);
  for (const auto& [k, raw] : unreadable_) record[k] = nlohmann::json::parse(raw);
  if (js_storage_write(storageKey_.c_str(), record.dump().c_str())) return true;
  emscripten_log(EM_LOG_WARN, "store %s: the browser refused the write; the game is kept in memory",
                 storageKey_.c_str());
  return false;
}

rt::Store& WebStores::open(const std::string& name) {
  // A new name gets an empty slot, filled on the next line. Later opens return the same object, so
  // callers share one copy of the data, and the reference lasts as long as this factory.
  auto& slot = stores_[name];
  if (!slot) slot = std::make_unique<WebStore>(name);
  return *slot;
}

void WebStores::flushAll() {
  for (auto& [name, store] : stores_) store->flush();
}

// --- Network, browser, application, sound ----------------------------------------------------

std::vector<rt::NetworkInterface> WebNetwork::interfaces() const { return {{"browser", js_online() != 0}}; }

// True means the address was accepted and handed to the page; js_open_url returns nothing, so it
// does not tell whether a tab opened.
bool WebBrowser::open(const std::string& url) {
  // The game's own pages are pages of this site, beside the game's.
  if (rt::isOwnPage(url)) {
    js_open_url(("pages/" + url).c_str());
    return true;
  }
  if (!rt::isWebAddress(url)) {
    emscripten_log(EM_LOG_WARN, "browser: refused %s (http and https or the game's own pages only)", url.c_str());
    return false;
  }
  js_open_url(url.c_str());
  return true;
}

std::string WebApplication::cpuArchitecture() const { return js_is_phone() ? "ARM" : "x86"; }
void WebApplication::setKeepAwake(bool on) { js_keep_awake(on ? 1 : 0); }
void WebApplication::exit() { js_exit(); }

// Names must match exactly, case included. The play calls do not consult this list.
bool WebAudio::has(const std::string& asset) const {
  return asset == "bgSound" || asset == "Button" || asset == "object";
}
void WebAudio::playOnce(const std::string& asset) { js_audio_once(asset.c_str()); }
void WebAudio::playLooped(const std::string& asset, double startMs, int loops) {
  js_audio_loop(asset.c_str(), startMs, loops);
}
void WebAudio::stopAll() { js_audio_stop(); }

}  // namespace platform::web
