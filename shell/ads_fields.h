// The shell's fields reached by their names as text, for building test states and for dumps.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

class Ads;

using AdsFieldRef = std::variant<std::monostate, bool*, int*, double*, std::string*>;

struct AdsField {
  const char* name;
  AdsFieldRef ref;
};

// Every named field of `ads` that carries state (not its timers or object references).
std::vector<AdsField> adsFields(Ads& ads);
AdsFieldRef adsField(Ads& ads, std::string_view name);

}  // namespace game
