// Writing and reading the save record.
#include "state/save_record.h"

#include <cmath>
#include <limits>

#include "shell/ads.h"
#include "state/my_var.h"

namespace game {

namespace {

rt::StoreList toStore(const List& list) {
  rt::StoreList out;
  out.reserve(list.size());
  for (const ListItem& item : list) {
    if (const int* n = std::get_if<int>(&item)) out.emplace_back(std::int32_t{*n});
    else out.emplace_back(std::get<std::string>(item));
  }
  return out;
}

bool fromStore(const rt::StoreValue& value, List& out) {
  const rt::StoreList* list = value.asList();
  if (!list) return false;
  List result;
  for (const rt::StoreValue& v : *list) {
    if (const auto* i = v.asInt()) result.emplace_back(int{*i});
    else if (const auto* d = v.asNumber(); d && std::isfinite(*d) && *d == std::floor(*d) &&
                                           std::fabs(*d) <= std::numeric_limits<int>::max())
      result.emplace_back(static_cast<int>(*d));
    else if (const auto* t = v.asText()) result.emplace_back(*t);
    else return false;
  }
  out = std::move(result);
  return true;
}

bool readInt(const rt::Store& store, const std::string& key, int& out) {
  auto v = store.get(key);
  if (!v) return false;
  if (const auto* i = v->asInt()) { out = *i; return true; }
  if (const auto* d = v->asNumber(); d && std::isfinite(*d) && std::fabs(*d) <= std::numeric_limits<int>::max()) {
    out = static_cast<int>(*d);
    return true;
  }
  return false;
}

bool readNumber(const rt::Store& store, const std::string& key, double& out) {
  auto v = store.get(key);
  if (!v) return false;
  if (const auto* d = v->asNumber(); d && std::isfinite(*d)) { out = *d; return true; }
  if (const auto* i = v->asInt()) { out = *i; return true; }
  return false;
}

bool readBool(const rt::Store& store, const std::string& key, bool& out) {
  auto v = store.get(key);
  if (!v || !v->asBool()) return false;
  out = *v->asBool();
  return true;
}

bool readText(const rt::Store& store, const std::string& key, std::string& out) {
  auto v = store.get(key);
  if (!v || !v->asText()) return false;
  out = *v->asText();
  return true;
}

// Shell keys that only travel with the record and are always empty or 0.
const char* const kEmptyTexts[] = {"anothermov", "bgSndObj", "subSoundObj", "cleartimer", "sizingMc",
                                   "dummymovieclip", "pFrame"};
const char* const kZeros[] = {"gid", "ksk", "objectTaken", "gesec", "sub", "mm"};
const char* const kEmptyLists[] = {"backArray", "puzzlearry", "arr"};

}  // namespace

const std::vector<std::string>& shellRecordKeys() {
  static const std::vector<std::string> keys = {
      "timeCnt", "gameStatus", "timerunss", "min", "sec", "score", "ans", "anothermov", "bgSndObj", "subSoundObj",
      "gid", "cleartimer", "sizingMc", "dummymovieclip", "pFrame", "clueArr", "backArray", "puzzlearry", "arr",
      "ksk", "objectTaken", "gesec", "sub", "mm"};
  return keys;
}

void saveFun(Ads& ads, rt::Store& store) {
  if (!ads.once) return;
  for (const FieldInfo& f : MyVar::fields()) {
    if (!f.saved) continue;
    std::visit(
        [&](auto p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<decltype(p), std::monostate>) return;
          else if constexpr (std::is_same_v<T, bool>) store.set(f.name, *p);
          else if constexpr (std::is_same_v<T, int>) store.set(f.name, std::int32_t{*p});
          else if constexpr (std::is_same_v<T, Text>) store.set(f.name, *p);
          else if constexpr (std::is_same_v<T, List>) store.set(f.name, toStore(*p));
          else if constexpr (std::is_same_v<T, ObjectRef>) store.set(f.name, std::string(p->get() ? p->get()->name : ""));
        },
        f.ref);
  }
  store.set("timeCnt", ads.timeCnt);
  store.set("gameStatus", ads.gameStatus);
  store.set("timerunss", std::int32_t{ads.timerunss});
  store.set("min", ads.min);
  store.set("sec", ads.sec);
  store.set("score", std::int32_t{ads.score});
  store.set("ans", std::int32_t{ads.ans});
  for (const char* key : kEmptyTexts) store.set(key, std::string());
  store.set("anothermov", std::string(ads.anothermov ? ads.anothermov->name : ""));
  store.set("bgSndObj", std::string(ads.bgSndObj ? "bgSound" : ""));
  store.set("subSoundObj", ads.subSoundObj);
  for (const char* key : kZeros) store.set(key, std::int32_t{0});
  store.set("clueArr", rt::StoreList{std::string()});
  for (const char* key : kEmptyLists) store.set(key, rt::StoreList{});
  store.flush();
}

void loadFun(Ads& ads, rt::Store& store) {
  for (const FieldInfo& f : MyVar::fields()) {
    if (!f.saved) continue;
    std::visit(
        [&](auto p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<decltype(p), std::monostate>) return;
          else if constexpr (std::is_same_v<T, bool>) readBool(store, f.name, *p);
          else if constexpr (std::is_same_v<T, int>) readInt(store, f.name, *p);
          else if constexpr (std::is_same_v<T, Text>) readText(store, f.name, *p);
          else if constexpr (std::is_same_v<T, List>) {
            if (auto v = store.get(f.name)) fromStore(*v, *p);
          } else if constexpr (std::is_same_v<T, ObjectRef>) p->reset();  // a live object cannot come back
        },
        f.ref);
  }
  readNumber(store, "timeCnt", ads.timeCnt);
  readBool(store, "gameStatus", ads.gameStatus);
  readInt(store, "timerunss", ads.timerunss);
  readText(store, "min", ads.min);
  readText(store, "sec", ads.sec);
  readInt(store, "score", ads.score);
  readInt(store, "ans", ads.ans);
  // The pressed item, the music and the clock's timer get fresh values on their next use.
  ads.anothermov.reset();
}

void recordRoom(Ads& ads, int frame) {
  MyVar::lastFrame = frame;
  MyVar::ZoomCount = ads.symbol().labelOf(frame);
  if (MyVar::so) MyVar::so->set("lastFrame", std::int32_t{frame});
}

int savedRoomFrame(const rt::Store& store) {
  int frame = 0;
  return readInt(store, "lastFrame", frame) ? frame : 0;
}

}  // namespace game
