// What a value read back from the save record must be before it may reach its field. A value that
// fails its check is taken as missing: the field gets its initial value. A damaged or foreign
// record therefore never puts a number into the game that a loop, a frame jump or a conversion
// cannot take.
#pragma once

#include "state/item_count.h"

namespace game {

struct FieldCheck {
  enum class Kind {
    Unsaved,   // not in the record: a switch of the running program
    Any,       // any value of the field's type
    Fixed,     // a field that never changes: it keeps its initial value, the stored one is only compared
    Range,     // a whole number (or, for a number field, any number) from lo to hi
    RoomLabel, // "" or the frame label of a room (state/rooms.h)
    SpotList,  // the placeholder "" first, then spot numbers 1..hi; others and repeats are dropped
    ItemList,  // item numbers 1..kItemCount; others and repeats are dropped
    Digits,    // "" or decimal digits, lo to width of them, worth at most hi (the clock's texts)
    Live,      // a live object or handle: written empty, accepted in any form, never read back
  };
  Kind kind = Kind::Any;
  double lo = 0, hi = 0;
  int width = 0;
};

// The names the field lists use for their checks.
namespace check {
inline constexpr FieldCheck Unsaved{FieldCheck::Kind::Unsaved};
inline constexpr FieldCheck Saved{FieldCheck::Kind::Any};
inline constexpr FieldCheck Fixed{FieldCheck::Kind::Fixed};
inline constexpr FieldCheck RoomLabel{FieldCheck::Kind::RoomLabel};
inline constexpr FieldCheck ItemList{FieldCheck::Kind::ItemList};
inline constexpr FieldCheck Live{FieldCheck::Kind::Live};
constexpr FieldCheck Range(double lo, double hi) { return {FieldCheck::Kind::Range, lo, hi}; }
constexpr FieldCheck SpotList(int spots) { return {FieldCheck::Kind::SpotList, 1, double(spots)}; }
constexpr FieldCheck Digits(int fewest, int most, double largest) {
  return {FieldCheck::Kind::Digits, double(fewest), largest, most};
}
}  // namespace check


}  // namespace game
