// Items that stay in the strip after a use the player has to see as done: the offerings laid in
// the telescope's bowl, which the star chart's lock takes later. The tile of each carries a child
// `offered` (scenes/inventory) that shows a tick on its frame 2 once the item's flag is set, so an
// accepted offering never reads as a refused one. scenes/tools/make_inventory.py reads this table.
#pragma once

namespace inv {

struct ItemMark {
  int item;
  const char* flag;
};

inline constexpr ItemMark kItemMarks[] = {
    {67, "furit1_hitted"},
    {59, "furit2_hitted"},
    {61, "furit3_hitted"},
    {62, "furit4_hitted"},
};

}  // namespace inv
