// Writing the save record and reading it back, checked field by field.
#include "state/save_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>

#include "state/rooms.h"

namespace game {

namespace {

using Kind = FieldCheck::Kind;

const std::string kTakenAsMissing = "; taken as missing";

rt::StoreList toStore(const List& list) {
  rt::StoreList out;
  out.reserve(list.size());
  for (const ListItem& item : list) {
    if (const int* n = std::get_if<int>(&item)) out.emplace_back(std::int32_t{*n});
    else out.emplace_back(std::get<std::string>(item));
  }
  return out;
}

// What the record holds for a field now.
rt::StoreValue storedForm(const RecordTarget& target) {
  return std::visit(
      [](const auto& t) -> rt::StoreValue {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, bool*>) return *t;
        else if constexpr (std::is_same_v<T, int*>) return std::int32_t{*t};
        else if constexpr (std::is_same_v<T, double*>) return *t;
        else if constexpr (std::is_same_v<T, Text*>) return *t;
        else if constexpr (std::is_same_v<T, List*>) return toStore(*t);
        else if constexpr (std::is_same_v<T, LiveRef>) return std::string();
        else return t.value;
      },
      target);
}

// A whole number that fits the game's integers, written as an integer or as a number.
std::optional<int> wholeNumber(const rt::StoreValue& v) {
  if (const auto* i = v.asInt()) return int{*i};
  if (const auto* d = v.asNumber(); d && std::isfinite(*d) && *d == std::floor(*d) &&
                                    *d >= std::numeric_limits<std::int32_t>::min() &&
                                    *d <= std::numeric_limits<std::int32_t>::max())
    return static_cast<int>(*d);
  return std::nullopt;
}

std::optional<double> anyNumber(const rt::StoreValue& v) {
  if (const auto* i = v.asInt()) return double(*i);
  if (const auto* d = v.asNumber(); d && std::isfinite(*d)) return *d;
  return std::nullopt;
}

// Two flat values alike, an integer and the same whole number counting as one. Lists are compared
// one level deep only: the fixed lists hold plain values, and a deeply nested foreign list must
// not cost a deep walk.
bool sameScalar(const rt::StoreValue& a, const rt::StoreValue& b) {
  if (a.asList() || b.asList()) return false;
  if (a == b) return true;
  auto x = anyNumber(a), y = anyNumber(b);
  return x && y && *x == *y;
}

bool sameValue(const rt::StoreValue& a, const rt::StoreValue& b) {
  const rt::StoreList* la = a.asList();
  const rt::StoreList* lb = b.asList();
  if (!la || !lb) return sameScalar(a, b);
  if (la->size() != lb->size()) return false;
  for (size_t i = 0; i < la->size(); ++i)
    if (!sameScalar((*la)[i], (*lb)[i])) return false;
  return true;
}

// A short account of a stored value for the trace, never a walk of what a list holds.
std::string describe(const rt::StoreValue& v) {
  if (const auto* b = v.asBool()) return *b ? "true" : "false";
  if (const auto* i = v.asInt()) return std::to_string(*i);
  if (const auto* d = v.asNumber()) {
    if (std::isnan(*d)) return "not a number";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", *d);
    return buf;
  }
  if (const auto* t = v.asText()) {
    std::string shown = t->size() > 24 ? t->substr(0, 24) + "..." : *t;
    return "the text \"" + shown + "\"";
  }
  return "a list of " + std::to_string(v.asList()->size());
}

std::string rangeText(const FieldCheck& c) {
  auto num = [](double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return std::string(buf);
  };
  return num(c.lo) + " to " + num(c.hi);
}

bool isRoomLabel(const std::string& text) {
  if (text.empty()) return true;
  return std::any_of(rooms::kRooms.begin(), rooms::kRooms.end(), [&](const rooms::RoomInfo& r) { return text == r.label; });
}

bool digitsFit(const std::string& text, const FieldCheck& c) {
  if (text.empty()) return true;  // the clock has not counted a second yet
  if (text.size() < static_cast<size_t>(c.lo) || text.size() > static_cast<size_t>(c.width)) return false;
  if (!std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return false;
  return std::stod(text) <= c.hi;
}

// Numbers of a spot or inventory list: those of the list's range, each once, in stored order.
// `dropped` counts what was left out.
List checkedNumbers(const rt::StoreList& stored, size_t from, int highest, int& dropped) {
  List out;
  std::set<int> seen;
  for (size_t i = from; i < stored.size(); ++i) {
    std::optional<int> n = wholeNumber(stored[i]);
    if (n && *n >= 1 && *n <= highest && seen.insert(*n).second) out.emplace_back(*n);
    else ++dropped;
  }
  return out;
}

std::string badEntries(int bad, const rt::StoreList& list, const FieldCheck& range) {
  return std::to_string(bad) + " of its " + std::to_string(list.size()) + " entries outside " + rangeText(range) +
         ", listed twice or not a number";
}

// Reads one present value into its field. Returns "" when the value was taken as it stands, else
// what was wrong; `taken` says whether the field received (part of) the value.
std::string readValue(const rt::StoreValue& v, const RecordField& f, bool& taken) {
  taken = false;
  const FieldCheck& c = f.check;
  return std::visit(
      [&](const auto& t) -> std::string {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, bool*>) {
          if (!v.asBool()) return describe(v) + " where a flag belongs";
          *t = *v.asBool();
        } else if constexpr (std::is_same_v<T, int*>) {
          std::optional<int> n = wholeNumber(v);
          if (!n) return describe(v) + " where a whole number belongs";
          if (c.kind == Kind::Range && (*n < c.lo || *n > c.hi)) return describe(v) + ", outside " + rangeText(c);
          *t = *n;
        } else if constexpr (std::is_same_v<T, double*>) {
          std::optional<double> d = anyNumber(v);
          if (!d) return describe(v) + " where a number belongs";
          if (c.kind == Kind::Range && (*d < c.lo || *d > c.hi)) return describe(v) + ", outside " + rangeText(c);
          *t = *d;
        } else if constexpr (std::is_same_v<T, Text*>) {
          const std::string* text = v.asText();
          if (!text) return describe(v) + " where a text belongs";
          if (c.kind == Kind::RoomLabel && !isRoomLabel(*text)) return describe(v) + ", not a room";
          if (c.kind == Kind::Digits && !digitsFit(*text, c)) return describe(v) + ", not the clock's digits";
          *t = *text;
        } else if constexpr (std::is_same_v<T, List*>) {
          const rt::StoreList* list = v.asList();
          if (!list) return describe(v) + " where a list belongs";
          // A spot or inventory list with one bad entry is refused whole: what is left of it
          // would be a list the game never had (the shell rebuilds it from the flags).
          int dropped = 0;
          if (c.kind == Kind::SpotList) {
            if (list->empty() || !((*list)[0] == rt::StoreValue(std::string())))
              return "a list without its placeholder \"\" first";
            List spots = checkedNumbers(*list, 1, static_cast<int>(c.hi), dropped);
            if (dropped) return badEntries(dropped, *list, c);
            spots.insert(spots.begin(), std::string());
            *t = std::move(spots);
          } else if (c.kind == Kind::ItemList) {
            List items = checkedNumbers(*list, 0, kItemCount, dropped);
            if (dropped) return badEntries(dropped, *list, check::Range(1, kItemCount));
            *t = std::move(items);
          } else {
            List plain;
            for (const rt::StoreValue& e : *list) {
              if (std::optional<int> n = wholeNumber(e)) plain.emplace_back(*n);
              else if (const std::string* s = e.asText()) plain.emplace_back(*s);
              else return "a list holding " + describe(e);
            }
            *t = std::move(plain);
          }
        }
        taken = true;
        return "";
      },
      f.target);
}

}  // namespace

const Record& myVarRecord() {
  static const Record record = [] {
    Record r;
    for (const FieldInfo& f : MyVar::fields()) {
      if (!f.saved) continue;
      RecordTarget target = std::visit(
          [](auto p) -> RecordTarget {
            using P = decltype(p);
            if constexpr (std::is_same_v<P, ObjectRef*>) return LiveRef{p};
            else if constexpr (std::is_same_v<P, std::monostate>) return Constant{};
            else return p;
          },
          f.ref);
      r.push_back({f.name, target, f.check, f.reset});
    }
    return r;
  }();
  return record;
}

void LoadReport::rebuilt(const std::string& key, const std::string& how) {
  const std::string prefix = key + ": ";
  for (std::string& line : damaged) {
    if (line.rfind(prefix, 0) != 0) continue;
    if (line.size() >= kTakenAsMissing.size() && line.ends_with(kTakenAsMissing))
      line.resize(line.size() - kTakenAsMissing.size());
    line += "; " + how;
    return;
  }
  missing.erase(std::remove(missing.begin(), missing.end(), key), missing.end());
  damaged.push_back(prefix + "missing; " + how);
}

std::vector<std::string> LoadReport::traceLines() const {
  std::vector<std::string> lines;
  for (const std::string& d : damaged) lines.push_back("save record: " + d);
  if (!missing.empty()) {
    std::string line = "save record: " + std::to_string(missing.size()) + " keys missing, at their initial values:";
    for (const std::string& k : missing) line += " " + k;
    lines.push_back(line);
  }
  return lines;
}

void writeRecord(rt::Store& store, const Record& fields) {
  for (const RecordField& f : fields) store.set(f.key, storedForm(f.target));
}

void readRecord(const rt::Store& store, const Record& fields, LoadReport& report) {
  for (const RecordField& f : fields) {
    std::optional<rt::StoreValue> v = store.get(f.key);
    const bool live = std::holds_alternative<LiveRef>(f.target);
    if (!v) {
      if (f.reset) f.reset();
      report.missing.push_back(f.key);
      report.unusable.push_back(f.key);
      continue;
    }
    // A live reference is accepted in any form: nothing of it can come back.
    if (live) {
      if (f.reset) f.reset();
      continue;
    }
    if (f.check.kind == Kind::Fixed) {
      if (f.reset) f.reset();
      if (!sameValue(*v, storedForm(f.target)))
        report.damaged.push_back(f.key + ": " + describe(*v) + " instead of its fixed value; the fixed value kept");
      continue;
    }
    bool taken = false;
    std::string why = readValue(*v, f, taken);
    if (!taken) {
      if (f.reset) f.reset();
      report.unusable.push_back(f.key);
    }
    if (!why.empty()) report.damaged.push_back(f.key + ": " + why + (taken ? "" : kTakenAsMissing));
  }
}

void recordRoom(int frame, const std::string& label) {
  MyVar::lastFrame = frame;
  MyVar::ZoomCount = label;
  if (MyVar::so) MyVar::so->set("lastFrame", std::int32_t{frame});
}

int savedRoomFrame(const rt::Store& store) {
  std::optional<rt::StoreValue> v = store.get("lastFrame");
  if (!v) return 0;
  const Record& record = myVarRecord();
  auto field = std::find_if(record.begin(), record.end(), [](const RecordField& f) { return f.key == "lastFrame"; });
  std::optional<int> frame = wholeNumber(*v);
  if (!frame || field == record.end() || *frame < field->check.lo || *frame > field->check.hi) return 0;
  return *frame;
}

}  // namespace game
