// The shell's fields reached by their names as text (for building test states and for dumps), and
// the shell's part of the save record with the two operations that write and read the whole record.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/services/store.h"
#include "state/save_record.h"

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

// The 24 keys of the record that come from the shell, each with the field it is read back into.
Record adsRecord(Ads& ads);

// The longest play the clock is trusted to have counted: over three years of seconds, far below
// where the score (7 a second) would overflow.
inline constexpr int kLongestPlaySeconds = 100'000'000;

// Writes the whole record (MyVar's and the shell's keys) and flushes, only once a game has been
// entered (`once`). Keys the game does not know stay in the store.
void saveFun(Ads& ads, rt::Store& store);
// Reads the whole record back into MyVar and the shell, each value checked; what was missing or
// damaged goes to the trace. The switches of the running program keep their values.
void loadFun(Ads& ads, rt::Store& store);

}  // namespace game
