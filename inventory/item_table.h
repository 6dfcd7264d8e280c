// The items of the game: number, pick-up flag, caption and picture.
//
// This table is the one place the items are written down. The scene generators read it through
// escape-tables to draw the inventory strip, the caption and the pick-up sprite, so a new caption or
// picture is made here and the scene files are generated again (scenes/tools/regenerate.py).
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "state/item_count.h"

namespace inv {

struct Item {
  int number;              // 1 to kItemCount: md<N>, caption frame N, pick-up sprite frame N
  std::string_view flag;   // the MyVar flag set by its pick-up (ends in _taken)
  std::string_view caption;
  // A colour picture of the Noto set ("noto:bone") or one of our own drawings in that style
  // ("art/item_pipe.svg"); the inventory tile, the caption and the pick-up sprite all show it.
  std::string_view picture;
  std::string_view colour; // #rrggbb, the item's main colour, for art that tints by item
};

using game::kItemCount;

extern const std::array<Item, kItemCount> kItems;

// The item with that number, or nothing for a number outside 1 to kItemCount.
const Item* itemByNumber(int number);
// The item whose pick-up sets `flag`, or nothing.
const Item* itemByFlag(std::string_view flag);

}  // namespace inv
