#include "shell/ads_fields.h"

#include <type_traits>
#include <utility>

#include "shell/ads.h"
#include "shell/record_repair.h"

namespace game {

namespace {

// What the save record makes of a field (the last column of shell/ads_field_list.h).
struct NotSaved {};
struct LiveValue {};
template <class V>
struct Checked {
  FieldCheck check;
  V whenMissing;  // the value a record without the key gives
};
template <class V>
Checked(FieldCheck, V) -> Checked<V>;

template <class T>
void addRow(Record&, const char*, T*, NotSaved) {}
// A live object or handle: written empty and never read back. An object reference is emptied on
// load, so the game makes it anew before its next use.
template <class T>
void addRow(Record& record, const char* key, T* field, LiveValue) {
  if constexpr (std::is_same_v<T, ObjectRef>) record.push_back({key, LiveRef{field}, check::Live, [field] { field->reset(); }});
  else record.push_back({key, LiveRef{}, check::Live, {}});
}
template <class T, class V>
void addRow(Record& record, const char* key, T* field, Checked<V> saved) {
  record.push_back({key, field, saved.check, [field, value = saved.whenMissing] { *field = value; }});
}

// Every field of a kind the lookup can hold: the values, not the timers, objects and points.
template <class T>
void addNamed(std::vector<AdsField>& fields, const char* name, T* field) {
  if constexpr (std::is_constructible_v<AdsFieldRef, T*>) fields.push_back({name, field});
}

}  // namespace

std::vector<AdsField> adsFields(Ads& a) {
  std::vector<AdsField> fields;
#define ADS_NAMED(type, name, init, newGame, record) addNamed(fields, #name, &a.name);
  ADS_FIELDS(ADS_NAMED)
#undef ADS_NAMED
  return fields;
}

AdsFieldRef adsField(Ads& ads, std::string_view name) {
  for (const AdsField& f : adsFields(ads))
    if (name == f.name) return f.ref;
  return {};
}

Record adsRecord(Ads& a) {
  using check::Digits;
  using check::Fixed;
  using check::Live;
  using check::Range;
  using check::Saved;
  Record record;
#define ADS_RECORD(type, name, init, newGame, saved) addRow(record, #name, &a.name, saved);
  ADS_FIELDS(ADS_RECORD)
#undef ADS_RECORD
  // The inventory's fields, kept by the inventory.
  const Record inventory = a.context().ports.inventory->recordPart();
  record.insert(record.end(), inventory.begin(), inventory.end());
  // Keys that no field holds. Three live ones that are always empty; values that only travel with
  // the record (`arr` is the shell's list `dummyarry`).
  const rt::StoreValue zero = std::int32_t{0};
  const rt::StoreValue emptyList = rt::StoreList{};
  for (const char* key : {"cleartimer", "sizingMc", "dummymovieclip"}) record.push_back({key, LiveRef{}, Live, {}});
  const std::pair<const char*, rt::StoreValue> constants[] = {
      {"pFrame", std::string()}, {"clueArr", rt::StoreList{std::string()}}, {"backArray", emptyList},
      {"puzzlearry", emptyList}, {"arr", emptyList}, {"ksk", zero}, {"objectTaken", zero}, {"gesec", zero},
      {"sub", zero}, {"mm", zero}};
  for (const auto& [key, value] : constants) record.push_back({key, Constant{value}, Fixed, {}});
  return record;
}

void saveFun(Ads& ads, rt::Store& store) {
  if (!ads.once) return;
  writeRecord(store, myVarRecord());
  writeRecord(store, adsRecord(ads));
  store.flush();
}

void loadFun(Ads& ads, rt::Store& store) {
  LoadReport report;
  readRecord(store, myVarRecord(), report);
  readRecord(store, adsRecord(ads), report);
  // What the record lost and its other fields imply is rebuilt from them.
  GameContext& context = ads.context();
  if (!report.unusable.empty() && context.runtime) {
    const RepairData data = repairData(context.ports, context.itemLinks, context.runtime->library(), ads.symbol().name);
    for (const std::string& problem : data.problems) context.trace("save record: " + problem);
    repairRecord(data, store, report);
  }
  for (const std::string& line : report.traceLines()) context.trace(line);
}

}  // namespace game
