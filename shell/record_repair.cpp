/*
 * Mends a loaded record in place: it reads and writes the static fields of MyVar by name, so the
 * record must already be loaded into them. Lost flags are inferred first, then the inventory and
 * the spot lists are computed from the flags. Both steps work on the same item chain, which
 * repairData prepares by giving each spot change a definite list. The inference trusts only fields
 * that were kept or flags it has already decided, while the later rebuilding takes the flags as
 * they then stand.
 */
#include "shell/record_repair.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "state/my_var.h"

namespace game {

namespace {

bool isProgressFlag(std::string_view name) {
  return name.ends_with("_taken") || name.ends_with("_hitted") || name.starts_with("open") ||
         name.starts_with("puzzlesolved");
}

// A name that is no flag counts as unset.
bool flagSet(const std::string& name) {
  const bool* f = MyVar::flag(name);
  return f && *f;
}

using Item = InventoryPort::Item;

const Item* itemByFlag(const RepairData& data, std::string_view flag) {
  auto it = std::find_if(data.items.begin(), data.items.end(), [&](const Item& i) { return i.flag == flag; });
  return it == data.items.end() ? nullptr : &*it;
}

const Item* itemByNumber(const RepairData& data, int number) {
  auto it = std::find_if(data.items.begin(), data.items.end(), [&](const Item& i) { return i.number == number; });
  return it == data.items.end() ? nullptr : &*it;
}

// An empty condition is never met; all_of alone would call it met and so use up or retire things
// from the start.
bool allSet(const AllFlags& when) { return !when.empty() && std::all_of(when.begin(), when.end(), flagSet); }

std::string spotListKey(int n) { return "MArr" + std::to_string(n); }

// Gives nullptr for a name whose field is not a list, so callers must test the result.
List* listField(const std::string& key) {
  FieldRef ref = MyVar::field(key);
  List** list = std::get_if<List*>(&ref);
  return list ? *list : nullptr;
}

// The numbers of a list from index `from`.
std::vector<int> numbersOf(const List& list, size_t from) {
  // Entries that are not integers are skipped. Spot lists carry an empty string at index 0, so
  // they are read from 1, and the inventory from 0.
  std::vector<int> out;
  for (size_t i = from; i < list.size(); ++i)
    if (const int* n = std::get_if<int>(&list[i])) out.push_back(*n);
  return out;
}

// What a field holds at the start of a game, read without disturbing what it holds now.
std::vector<int> initialSpots(int n) {
  const std::string key = spotListKey(n);
  List* field = listField(key);
  if (!field) return {};
  const auto& fields = MyVar::fields();
  auto info = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return key == f.name; });
  if (info == fields.end()) return {};
  // The reset works on the live field, so its contents are copied out first and put back once the
  // starting numbers have been read.
  const List now = *field;
  info->reset();
  std::vector<int> initial = numbersOf(*field, 1);
  *field = now;
  return initial;
}

// Each item's distinct conditions for leaving the inventory for good (`until` empty), and for
// being held elsewhere for a while.
struct Spends {
  std::map<int, std::vector<AllFlags>> forGood;
  std::map<int, std::vector<ItemSpend>> forAWhile;
};

Spends spendsByItem(const RepairData& data) {
  Spends out;
  for (const ItemLink& link : data.links)
    for (const ItemSpend& s : link.spends) {
      // A spend with an `until` is temporary and must not reach the list of final uses, which
      // would remove the item for good.
      if (!s.until.empty()) {
        out.forAWhile[s.item].push_back(s);
        continue;
      }
      auto& conditions = out.forGood[s.item];
      if (std::find(conditions.begin(), conditions.end(), s.when) == conditions.end()) conditions.push_back(s.when);
    }
  return out;
}

// One fully met condition is enough to remove the item for good. A temporary spend counts only
// between its two conditions: with `when` {A} and `until` {B}, the item is out while A alone is
// set and back once B is set too.
bool outOfInventory(int item, const Spends& spends) {
  if (auto it = spends.forGood.find(item);
      it != spends.forGood.end() && std::any_of(it->second.begin(), it->second.end(), allSet))
    return true;
  auto it = spends.forAWhile.find(item);
  return it != spends.forAWhile.end() && std::any_of(it->second.begin(), it->second.end(), [](const ItemSpend& s) {
           return allSet(s.when) && !allSet(s.until);
         });
}

std::string joined(const std::vector<int>& numbers) {
  std::string s;
  for (int n : numbers) s += (s.empty() ? "" : " ") + std::to_string(n);
  return s.empty() ? "none" : s;
}

// The item numbers a stored list names, in its order: a hint of the order of a damaged inventory.
std::vector<int> storedOrder(const rt::Store& store) {
  std::vector<int> out;
  std::optional<rt::StoreValue> v = store.get("array");
  const rt::StoreList* list = v ? v->asList() : nullptr;
  if (!list) return out;
  for (const rt::StoreValue& e : *list) {
    // A number stored as floating point is taken only if finite, whole and no larger in size than
    // kItemCount, which also keeps the cast in range: 3.0 gives 3, 3.5 is dropped.
    if (const auto* i = e.asInt()) out.push_back(int{*i});
    else if (const auto* d = e.asNumber(); d && std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) <= kItemCount)
      out.push_back(static_cast<int>(*d));
  }
  return out;
}

// Works out the progress flags the record lost from the fields it kept.
class FlagInference {
 public:
  // Takes a snapshot of the evidence. A lost inventory or spot list is left out, since its present
  // contents are not what the player had and would prove nothing.
  FlagInference(const RepairData& data, const std::set<std::string>& unusable)
      : data_(data), spends_(spendsByItem(data)) {
    arrayKnown_ = !unusable.count("array");
    if (arrayKnown_)
      for (int n : numbersOf(MyVar::array, 0)) inArray_.insert(n);
    for (int n = 1; n <= 8; ++n)
      if (!unusable.count(spotListKey(n)))
        if (const List* l = listField(spotListKey(n))) {
          knownLists_[n] = numbersOf(*l, 1);
          initialLists_[n] = initialSpots(n);
        }
    // Other lost fields, and names that are no flag, are not inferred here.
    for (const std::string& key : unusable)
      if (isProgressFlag(key) && MyVar::flag(key)) unknown_.insert(key);
  }

  // Sets every lost flag that the kept fields show to be set, and notes each in `report`.
  void run(LoadReport& report) {
    // Passes repeat because a flag decided in one can be the missing evidence for another, even
    // one earlier in the set. Each further pass needs a newly decided flag, so the loop ends.
    for (bool changed = true; changed;) {
      changed = false;
      for (const std::string& f : unknown_) {
        if (decided_.count(f)) continue;
        const std::string why = evidenceFor(f);
        if (why.empty()) continue;
        *MyVar::flag(f) = true;
        decided_.insert(f);
        report.rebuilt(f, "rebuilt as set: " + why);
        changed = true;
      }
    }
  }

 private:
  // A lost flag still holds a value, but that value says nothing until the inference has decided
  // it.
  bool known(const std::string& f) const { return !unknown_.count(f) || decided_.count(f); }
  bool knownSet(const std::string& f) const { return known(f) && flagSet(f); }
  bool othersKnownSet(const AllFlags& when, const std::string& f) const {
    return std::all_of(when.begin(), when.end(), [&](const std::string& g) { return g == f || knownSet(g); });
  }
  bool conditionKnownMet(const AllFlags& when) const {
    return !when.empty() && std::all_of(when.begin(), when.end(), [&](const std::string& g) { return knownSet(g); });
  }

  // Returns the reason for the trace, or an empty string when nothing shows that the flag was set;
  // the flag then keeps its present value.
  std::string evidenceFor(const std::string& f) const {
    // Its item's pick-up: the item is held, or one of its uses is done.
    if (const Item* item = itemByFlag(data_, f)) {
      const int n = item->number;
      if (arrayKnown_ && inArray_.count(n)) return "item " + std::to_string(n) + " is in the inventory";
      // The condition need not be met in full here: for a use that needs g and h, g known to be
      // set already shows that the item was picked up.
      if (auto it = spends_.forGood.find(n); it != spends_.forGood.end())
        for (const AllFlags& when : it->second)
          for (const std::string& g : when)
            if (knownSet(g)) return "item " + std::to_string(n) + " has been used (" + g + ")";
    }
    // A use that finishes an item: the item was picked up and is gone, and nothing else took it.
    if (arrayKnown_)
      for (const auto& [n, conditions] : spends_.forGood) {
        const Item* item = itemByNumber(data_, n);
        // Only an item known to be picked up and now absent needs an explanation.
        if (!item || inArray_.count(n) || !knownSet(std::string(item->flag))) continue;
        // A final use already known to be complete explains the absence, so it says nothing about
        // this flag.
        if (std::any_of(conditions.begin(), conditions.end(), [&](const AllFlags& c) { return conditionKnownMet(c); }))
          continue;
        // Held by a set piece for a while, or it may be: that explains its absence as well.
        if (auto held = spends_.forAWhile.find(n); held != spends_.forAWhile.end() &&
            std::any_of(held->second.begin(), held->second.end(), [&](const ItemSpend& s) {
              // An undecided flag counts as set in `when` and as not met in `until`, so doubt
              // favours the item being held elsewhere and nothing is inferred.
              return std::all_of(s.when.begin(), s.when.end(), [&](const std::string& g) { return !known(g) || flagSet(g); }) &&
                     !conditionKnownMet(s.until);
            }))
          continue;
        // The flag must be the last open part of the condition: for {f, g}, g has to be known set
        // before the absence points to f.
        for (const AllFlags& when : conditions)
          if (std::find(when.begin(), when.end(), f) != when.end() && othersKnownSet(when, f))
            return "item " + std::to_string(n) + " was picked up and has left the inventory";
      }
    // A spot it retires is gone from a list that would hold it, or one it adds is there.
    for (const ItemLink& link : data_.links)
      for (const SpotChange& c : link.spots) {
        auto list = knownLists_.find(c.list);
        // A change says nothing about this flag if its list was lost, if it does not depend on the
        // flag, or if another flag it needs is not known to be set.
        if (list == knownLists_.end() || std::find(c.when.begin(), c.when.end(), f) == c.when.end() ||
            !othersKnownSet(c.when, f))
          continue;
        const bool listed = std::count(list->second.begin(), list->second.end(), c.spot) > 0;
        const std::string where = "spot " + std::to_string(c.spot) + " of " + spotListKey(c.list);
        // A spot that was listed from the start would be there without the addition, so it is no
        // evidence.
        if (c.adds && listed && !std::count(initialLists_.at(c.list).begin(), initialLists_.at(c.list).end(), c.spot))
          return where + " has been added";
        if (!c.adds && !listed && wouldBeListed(c, f)) return where + " has been retired";
      }
    return "";
  }

  // Whether the spot of `change` would still be listed were it not retired by `change`: it is
  // there at the start or has been added, and no other retirement already met took it.
  bool wouldBeListed(const SpotChange& change, const std::string& f) const {
    // For example, if the list starts with 1 and 2 and now lacks 2, a change retiring 2 is the
    // evidence, unless another retirement of 2 is already known to be met.
    const std::vector<int>& initial = initialLists_.at(change.list);
    bool there = std::count(initial.begin(), initial.end(), change.spot) > 0;
    for (const ItemLink& link : data_.links)
      for (const SpotChange& c : link.spots) {
        if (c.list != change.list || c.spot != change.spot || &c == &change) continue;
        if (c.adds && conditionKnownMet(c.when)) there = true;
        // A rival retirement that depends on the same flag is passed over: it would point to that
        // flag as well, not explain the absence without it.
        if (!c.adds && std::find(c.when.begin(), c.when.end(), f) == c.when.end() && conditionKnownMet(c.when))
          return false;
      }
    return there;
  }

  // Held by reference, so the data must outlive this object.
  const RepairData& data_;
  Spends spends_;
  bool arrayKnown_ = false;
  std::set<int> inArray_;
  std::map<int, std::vector<int>> knownLists_, initialLists_;
  std::set<std::string> unknown_, decided_;
};

}  // namespace

// The inventory and rooms ports must be set before this is called, as both are used without a
// test.
RepairData repairData(const Ports& ports, const std::vector<ItemLink>& links, const rt::SymbolLibrary& library,
                      const std::string& rootSymbol) {
  RepairData data;
  data.items = ports.inventory->items();
  // Links and changes are copied, since placing them alters them and the caller's chain stays as
  // it was.
  for (ItemLink link : links) {
    std::vector<SpotChange> placed;
    for (SpotChange c : link.spots) {
      if (c.list == 0) {
        const std::set<int> lists = ports.rooms->spotListsHolding(library, rootSymbol, link.source);
        // With no room or several there is no single list to choose, so the change is dropped and
        // noted as a problem.
        if (lists.size() != 1) {
          data.problems.push_back(link.source + " retires or adds spot " + std::to_string(c.spot) + " but stands in " +
                                  std::to_string(lists.size()) + " rooms' close-up views");
          continue;
        }
        c.list = *lists.begin();
      }
      placed.push_back(c);
    }
    link.spots = std::move(placed);
    data.links.push_back(std::move(link));
  }
  return data;
}

std::vector<int> impliedInventory(const RepairData& data, const std::vector<int>& order) {
  const auto spends = spendsByItem(data);
  std::set<int> held;
  for (const Item& item : data.items)
    if (flagSet(std::string(item.flag)) && !outOfInventory(item.number, spends)) held.insert(item.number);
  std::vector<int> out;
  // Erasing succeeds once per held item, which drops both strangers and repeats from the order.
  // With 2, 3, 5 and 8 held and the order 5, 9, 3, 5, the result is 5, 3, then 8, 2.
  for (int n : order)
    if (held.erase(n)) out.push_back(n);
  out.insert(out.end(), held.rbegin(), held.rend());
  return out;
}

// All additions come before all retirements, so a spot that was added and later retired ends up
// gone whatever the order of the links. Starting from 1 and 2, adding 3 and retiring 1 leaves 2,
// 3.
std::vector<int> impliedSpots(const RepairData& data, int n) {
  std::vector<int> spots = initialSpots(n);
  for (const ItemLink& link : data.links)
    for (const SpotChange& c : link.spots)
      if (c.list == n && c.adds && allSet(c.when) && !std::count(spots.begin(), spots.end(), c.spot))
        spots.push_back(c.spot);
  for (const ItemLink& link : data.links)
    for (const SpotChange& c : link.spots)
      if (c.list == n && !c.adds && allSet(c.when)) spots.erase(std::remove(spots.begin(), spots.end(), c.spot), spots.end());
  return spots;
}

void repairRecord(const RepairData& data, const rt::Store& store, LoadReport& report) {
  const std::set<std::string> unusable(report.unusable.begin(), report.unusable.end());
  // The flags first: the inventory and the spot lists are rebuilt from them.
  FlagInference(data, unusable).run(report);

  if (unusable.count("array")) {
    const std::vector<int> held = impliedInventory(data, storedOrder(store));
    MyVar::array.assign(held.begin(), held.end());
    // An empty result with nothing stored under the key is simply a new game's inventory, so it is
    // not reported.
    if (!held.empty() || store.get("array"))
      report.rebuilt("array", "rebuilt from the flags as the items picked up and not used up: " + joined(held));
  }
  for (int n = 1; n <= 8; ++n) {
    const std::string key = spotListKey(n);
    List* field = listField(key);
    if (!unusable.count(key) || !field) continue;
    const std::vector<int> spots = impliedSpots(data, n);
    if (spots == numbersOf(*field, 1) && !store.get(key)) continue;  // a missing list, as at the start
    // Index 0 gets the empty string again, because every reader here takes the spots from index 1.
    field->assign(1, std::string());
    field->insert(field->end(), spots.begin(), spots.end());
    report.rebuilt(key, "rebuilt from the flags as \"\", " + joined(spots));
  }
}

}  // namespace game
