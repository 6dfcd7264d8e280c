#include "shell/ads_fields.h"

#include "shell/ads.h"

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

}  // namespace game
