// How many items the game has. Items are numbered 1 to kItemCount; inventory/item_table.cpp lists
// them, one a number. The count stands here, below the inventory, because the save record checks
// item numbers and counts them too.
#pragma once

namespace game {

inline constexpr int kItemCount = 72;

}  // namespace game
