#include "shell/ads_fields.h"

#include "shell/ads.h"
#include "shell/record_repair.h"

namespace game {

std::vector<AdsField> adsFields(Ads& a) {
  return {{"once", &a.once},
          {"gametimeStart", &a.gametimeStart},
          {"gametimePause", &a.gametimePause},
          {"gameStatus", &a.gameStatus},
          {"timedeactive", &a.timedeactive},
          {"adStatus", &a.adStatus},
          {"ef_mut", &a.ef_mut},
          {"timeCnt", &a.timeCnt},
          {"timerunss", &a.timerunss},
          {"min", &a.min},
          {"sec", &a.sec},
          {"score", &a.score},
          {"bgSndObj", &a.bgSndObj},
          {"Rstr", &a.Rstr},
          {"Tstr", &a.Tstr},
          {"hasWifi", &a.hasWifi},
          {"hasMobile", &a.hasMobile},
          {"subSoundObj", &a.subSoundObj},
          {"ans", &a.ans},
          {"zm", &a.zm}};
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
  const rt::StoreValue zero = std::int32_t{0};
  const rt::StoreValue emptyList = rt::StoreList{};
  return {
      // The countdown runs down from 300 and starts again at 300 as it reaches 0, so a saved one
      // holds 1 to 300; without one, a continued game counts from 300 as a new one does, not from
      // 0, which would start a break in its first second.
      {"timeCnt", &a.timeCnt, Range(1, 300), [&a] { a.timeCnt = 300; }},
      {"gameStatus", &a.gameStatus, Saved, [&a] { a.gameStatus = false; }},
      {"timerunss", &a.timerunss, Range(0, kLongestPlaySeconds), [&a] { a.timerunss = 0; }},
      {"min", &a.min, Digits(2, 9, kLongestPlaySeconds / 60), [&a] { a.min.clear(); }},
      {"sec", &a.sec, Digits(2, 2, 59), [&a] { a.sec.clear(); }},
      {"score", &a.score, Range(0, 7.0 * kLongestPlaySeconds), [&a] { a.score = 0; }},
      {"ans", &a.ans, Range(0, kItemCount), [&a] { a.ans = 0; }},
      // Live objects and handles: the pressed item, the music, the last effect, the clock's timer
      // and three that are always empty. The game makes each anew before its next use.
      {"anothermov", LiveRef{&a.anothermov}, Live, [&a] { a.anothermov.reset(); }},
      {"bgSndObj", LiveRef{}, Live, {}},
      {"subSoundObj", LiveRef{}, Live, {}},
      {"gid", LiveRef{}, Live, {}},
      {"cleartimer", LiveRef{}, Live, {}},
      {"sizingMc", LiveRef{}, Live, {}},
      {"dummymovieclip", LiveRef{}, Live, {}},
      // Values that only travel with the record; `arr` is the shell's list `dummyarry`.
      {"pFrame", Constant{std::string()}, Fixed, {}},
      {"clueArr", Constant{rt::StoreList{std::string()}}, Fixed, {}},
      {"backArray", Constant{emptyList}, Fixed, {}},
      {"puzzlearry", Constant{emptyList}, Fixed, {}},
      {"arr", Constant{emptyList}, Fixed, {}},
      {"ksk", Constant{zero}, Fixed, {}},
      {"objectTaken", Constant{zero}, Fixed, {}},
      {"gesec", Constant{zero}, Fixed, {}},
      {"sub", Constant{zero}, Fixed, {}},
      {"mm", Constant{zero}, Fixed, {}},
  };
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
