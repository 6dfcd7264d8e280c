/*
 * Finds an item's caption, picture and colour from its number or from its pick-up flag. The rows
 * stand in one constant array, and a row's position is the key for lookup by number: item n must
 * stand at index n - 1, and nothing here compares that index with the number written in the row. A
 * row moved or put in the middle would make lookup by number hand out the wrong item, while lookup
 * by flag, which searches the rows, would still find the right one. Both lookups return pointers
 * into the array, so callers own nothing and may keep them for the whole run.
 */
#include "inventory/item_table.h"

namespace inv {

// One item a line, in number order.
const std::array<Item, kItemCount> kItems = {{
    {1, "stone_taken", "Round Stone", "noto:rock", "#9aa3ad"},
    {2, "bone_taken", "Small Bone", "noto:bone", "#efe4c8"},
    {3, "bone2_taken", "Jawbone", "art/item_jawbone.svg", "#e2d2a8"},
    {4, "nife_taken", "Knife", "noto:kitchen-knife", "#cfd8e2"},
    {5, "pipe_taken", "Pipe", "art/item_pipe.svg", "#8e9bab"},
    {6, "leaf_taken", "Big Leaf", "noto:leaf-fluttering-in-wind", "#6cc04a"},
    {7, "stick_taken", "Stick", "art/item_stick.svg", "#b07a45"},
    {8, "bent_taken", "Bent Pipe", "art/item_bent_pipe.svg", "#b8c2cc"},
    {9, "villu_taken", "Bow", "noto:bow-and-arrow", "#d09050"},
    {10, "a1_taken", "Crowbar", "art/item_crowbar.svg", "#d65c53"},
    {11, "a2_taken", "Hatchet", "noto:axe", "#c8ced6"},
    {12, "tool1_taken", "Wrench", "noto:wrench", "#8fb0d0"},
    {13, "pot_taken", "Cooking Pot", "noto:pot-of-food", "#a08a74"},
    {14, "rolar_taken", "Rolling Pin", "art/item_rolling_pin.svg", "#e0b47c"},
    {15, "sharp_taken", "Chisel", "art/item_chisel.svg", "#c0c8c0"},
    {16, "kerosin_taken", "Kerosene Can", "art/item_kerosene_can.svg", "#dd6049"},
    {17, "piece_taken", "Wood Plank", "art/item_plank.svg", "#c89058"},
    {18, "wood_taken", "Log", "noto:wood", "#a67c52"},
    {19, "st2_taken", "Split Twig", "art/item_twig.svg", "#d8b070"},
    {20, "fire_taken", "Torch", "art/item_torch.svg", "#ff8c2e"},
    {21, "p1_taken", "Locked Box", "art/item_locked_box.svg", "#9e8267"},
    {22, "vilaku_taken", "Oil Lamp", "noto:diya-lamp", "#e8b84a"},
    {23, "p2_taken", "Small Key", "noto:key", "#c8a060"},
    {24, "hammer_taken", "Hammer", "noto:hammer", "#7a8ea8"},
    {25, "h1_taken", "Tin Box", "art/item_tin_box.svg", "#768593"},
    {26, "sts_taken", "Screwdriver", "noto:screwdriver", "#f0c030"},
    {27, "tools_taken", "Spanner", "art/item_spanner.svg", "#e0a048"},
    {28, "tools2_taken", "Hand Saw", "noto:carpentry-saw", "#b0bcc8"},
    {29, "tools3_taken", "Drill", "art/item_drill.svg", "#e06a2a"},
    {30, "toy1_taken", "Toy Car", "noto:racing-car", "#e55252"},
    {31, "toy2_taken", "Rubber Duck", "art/item_rubber_duck.svg", "#ffd21e"},
    {32, "tools4_taken", "Pickaxe", "noto:pick", "#9aa0a6"},
    {33, "toy3_taken", "Spinning Top", "art/item_spinning_top.svg", "#4ab0e8"},
    {34, "tools5_taken", "Clamp", "noto:clamp", "#5ac08a"},
    {35, "toy4_taken", "Toy Robot", "noto:robot", "#a8b8c8"},
    {36, "vaal_taken", "Scabbard", "art/item_scabbard.svg", "#a6825d"},
    {37, "vaal2_taken", "Sword", "noto:dagger", "#d8e0ea"},
    {38, "magnut_taken", "Magnet", "noto:magnet", "#e45757"},
    {39, "pz1_taken", "Puzzle Piece 1", "art/puzzle_piece1.svg", "#e85050"},
    {40, "pz2_taken", "Puzzle Piece 2", "art/puzzle_piece2.svg", "#f0a030"},
    {41, "pz3_taken", "Puzzle Piece 3", "art/puzzle_piece3.svg", "#e8e040"},
    {42, "pz4_taken", "Puzzle Piece 4", "art/puzzle_piece4.svg", "#50c860"},
    {43, "pz5_taken", "Puzzle Piece 5", "art/puzzle_piece5.svg", "#5090f0"},
    {44, "tools6_taken", "Cog Wheel", "noto:gear", "#c0a060"},
    {45, "print_taken", "Picture Frame", "noto:framed-picture", "#c08850"},
    {46, "Aram_taken", "Nails", "art/item_nails.svg", "#a0a8b4"},
    {47, "key_taken", "Key", "noto:old-key", "#f0c840"},
    {48, "coin_taken", "Coins", "noto:coin", "#f0c020"},
    {49, "cutter_taken", "Bolt Cutter", "art/item_bolt_cutter.svg", "#d45e5e"},
    {50, "angle_taken", "Fishing Reel", "art/item_fishing_reel.svg", "#60a0c0"},
    {51, "kuchi_taken", "Bamboo Pole", "art/item_bamboo_pole.svg", "#a0c850"},
    {52, "needle_taken", "Needle", "noto:sewing-needle", "#d0d8e0"},
    {53, "gunny_taken", "Sack", "art/item_sack.svg", "#b89a68"},
    {54, "oil_taken", "Oil Can", "art/item_oil_can.svg", "#60b060"},
    {55, "vandu_taken", "Beetle", "noto:beetle", "#40b8a0"},
    {56, "opener_taken", "Corkscrew", "art/item_corkscrew.svg", "#c0a080"},
    {57, "wire_taken", "Wire Coil", "art/item_wire_coil.svg", "#d08040"},
    {58, "kokki_taken", "Fishing Hook", "noto:hook", "#a0b0c0"},
    {59, "rose_taken", "Rose", "noto:rose", "#eb4960"},
    {60, "rr_taken", "Rope", "noto:knot", "#c8a46a"},
    {61, "coconut_taken", "Coconut", "noto:coconut", "#a18060"},
    {62, "banana_taken", "Bananas", "noto:banana", "#f0d030"},
    {63, "red_taken", "Red Bag", "noto:backpack", "#e05959"},
    {64, "tire_taken", "Tire Iron", "art/item_tire_iron.svg", "#9098a0"},
    {65, "sets_taken", "Gear Set", "art/item_gear_set.svg", "#c8b070"},
    {66, "bolls_taken", "Balls", "noto:pool-8-ball", "#40a0e0"},
    {67, "egg_taken", "Egg", "noto:egg", "#f4ecd8"},
    {68, "blade_taken", "Razor Blade", "noto:razor", "#c8d4e0"},
    {69, "kambi_taken", "Metal Rod", "art/item_metal_rod.svg", "#8898a8"},
    {70, "bend_taken", "Bent Hook", "art/item_bent_hook.svg", "#b0a090"},
    {71, "hint_taken", "Clue Note", "noto:scroll", "#f0e0b0"},
    {72, "gold_taken", "Gold Bar", "art/item_gold_bar.svg", "#f8c828"},
}};

// Reads the row straight from its position, without a search. Callers must be ready for null,
// since the recipes use 0 for a step that needs no item, and 0 has no row.
const Item* itemByNumber(int number) {
  // The upper bound is the constant that also sizes the array, so the check and the table grow
  // together. Raising kItemCount without adding a row still compiles, though: the array then ends
  // in a blank row with number 0, and this check lets its number through.
  if (number < 1 || number > kItemCount) return nullptr;
  // Numbers start at 1 and indexes at 0, so the knife, item 4, is kItems[3]. The range check has
  // to come first: for number 0 the subtraction gives -1, which the cast would turn into a huge
  // index, and operator[] need not check it.
  return &kItems[static_cast<size_t>(number - 1)];
}

// Goes through the rows in number order and stops at the first match, so a flag has to be unique
// in the table: a second row with the same flag could not be reached from here.
const Item* itemByFlag(std::string_view flag) {
  // The comparison is by content, over the whole length and case-sensitive: "bone2_taken" passes
  // over "bone_taken" in row 2 and stops at row 3.
  for (const Item& item : kItems)
    if (item.flag == flag) return &item;
  // Flags set by using an item, such as "nife4_hitted", end up here too, because the table holds
  // pick-up flags alone.
  return nullptr;
}

}  // namespace inv
