#include "inventory/item_table.h"

namespace inv {

// One item a line, in number order; the scene generator reads these lines as they stand.
const std::array<Item, kItemCount> kItems = {{
    {1, "stone_taken", "Round Stone", "stone-sphere", "#9aa3ad"},
    {2, "bone_taken", "Small Bone", "broken-bone", "#efe4c8"},
    {3, "bone2_taken", "Jawbone", "jawbone", "#e2d2a8"},
    {4, "nife_taken", "Knife", "bowie-knife", "#cfd8e2"},
    {5, "pipe_taken", "Pipe", "straight-pipe", "#8e9bab"},
    {6, "leaf_taken", "Big Leaf", "maple-leaf", "#6cc04a"},
    {7, "stick_taken", "Stick", "wood-stick", "#b07a45"},
    {8, "bent_taken", "Bent Pipe", "lead-pipe", "#b8c2cc"},
    {9, "villu_taken", "Bow", "pocket-bow", "#d09050"},
    {10, "a1_taken", "Crowbar", "crowbar", "#d65c53"},
    {11, "a2_taken", "Hatchet", "wood-axe", "#c8ced6"},
    {12, "tool1_taken", "Wrench", "wrench", "#8fb0d0"},
    {13, "pot_taken", "Cooking Pot", "camp-cooking-pot", "#a08a74"},
    {14, "rolar_taken", "Rolling Pin", "dough-roller", "#e0b47c"},
    {15, "sharp_taken", "Chisel", "chisel", "#c0c8c0"},
    {16, "kerosin_taken", "Kerosene Can", "jerrycan", "#dd6049"},
    {17, "piece_taken", "Wood Plank", "wood-beam", "#c89058"},
    {18, "wood_taken", "Log", "log", "#a67c52"},
    {19, "st2_taken", "Split Twig", "tree-branch", "#d8b070"},
    {20, "fire_taken", "Torch", "torch", "#ff8c2e"},
    {21, "p1_taken", "Locked Box", "locked-box", "#9e8267"},
    {22, "vilaku_taken", "Oil Lamp", "old-lantern", "#e8b84a"},
    {23, "p2_taken", "Small Key", "skeleton-key", "#c8a060"},
    {24, "hammer_taken", "Hammer", "claw-hammer", "#7a8ea8"},
    {25, "h1_taken", "Strongbox", "strongbox", "#768593"},
    {26, "sts_taken", "Screwdriver", "screwdriver", "#f0c030"},
    {27, "tools_taken", "Spanner", "spanner", "#e0a048"},
    {28, "tools2_taken", "Hand Saw", "hand-saw", "#b0bcc8"},
    {29, "tools3_taken", "Drill", "needle-drill", "#e06a2a"},
    {30, "toy1_taken", "Toy Car", "race-car", "#e55252"},
    {31, "toy2_taken", "Rubber Duck", "plastic-duck", "#ffd21e"},
    {32, "tools4_taken", "Pickaxe", "war-pick", "#9aa0a6"},
    {33, "toy3_taken", "Spinning Top", "spinning-top", "#4ab0e8"},
    {34, "tools5_taken", "Clamp", "clamp", "#5ac08a"},
    {35, "toy4_taken", "Toy Robot", "vintage-robot", "#a8b8c8"},
    {36, "vaal_taken", "Scabbard", "scabbard", "#a6825d"},
    {37, "vaal2_taken", "Sword", "broadsword", "#d8e0ea"},
    {38, "magnut_taken", "Magnet", "magnet", "#e45757"},
    {39, "pz1_taken", "Puzzle Piece 1", "jigsaw-piece", "#e85050"},
    {40, "pz2_taken", "Puzzle Piece 2", "jigsaw-piece", "#f0a030"},
    {41, "pz3_taken", "Puzzle Piece 3", "jigsaw-piece", "#e8e040"},
    {42, "pz4_taken", "Puzzle Piece 4", "jigsaw-piece", "#50c860"},
    {43, "pz5_taken", "Puzzle Piece 5", "jigsaw-piece", "#5090f0"},
    {44, "tools6_taken", "Cog Wheel", "cog", "#c0a060"},
    {45, "print_taken", "Picture Frame", "wood-frame", "#c08850"},
    {46, "Aram_taken", "Nails", "nails", "#a0a8b4"},
    {47, "key_taken", "Key", "key", "#f0c840"},
    {48, "coin_taken", "Coins", "two-coins", "#f0c020"},
    {49, "cutter_taken", "Bolt Cutter", "bolt-cutter", "#d45e5e"},
    {50, "angle_taken", "Fishing Reel", "film-spool", "#60a0c0"},
    {51, "kuchi_taken", "Bamboo Pole", "bamboo", "#a0c850"},
    {52, "needle_taken", "Needle", "sewing-needle", "#d0d8e0"},
    {53, "gunny_taken", "Sack", "swap-bag", "#b89a68"},
    {54, "oil_taken", "Oil Can", "oil-can", "#60b060"},
    {55, "vandu_taken", "Beetle", "scarab-beetle", "#40b8a0"},
    {56, "opener_taken", "Corkscrew", "corkscrew", "#c0a080"},
    {57, "wire_taken", "Wire Coil", "wire-coil", "#d08040"},
    {58, "kokki_taken", "Fishing Hook", "fishing-hook", "#a0b0c0"},
    {59, "rose_taken", "Rose", "rose", "#eb4960"},
    {60, "rr_taken", "Rope", "knot", "#c8a46a"},
    {61, "coconut_taken", "Coconut", "coconuts", "#a18060"},
    {62, "banana_taken", "Bananas", "banana-bunch", "#f0d030"},
    {63, "red_taken", "Red Bag", "duffel-bag", "#e05959"},
    {64, "tire_taken", "Tire Iron", "tire-iron", "#9098a0"},
    {65, "sets_taken", "Gear Set", "gears", "#c8b070"},
    {66, "bolls_taken", "Balls", "marbles", "#40a0e0"},
    {67, "egg_taken", "Egg", "big-egg", "#f4ecd8"},
    {68, "blade_taken", "Razor Blade", "razor-blade", "#c8d4e0"},
    {69, "kambi_taken", "Metal Rod", "metal-bar", "#8898a8"},
    {70, "bend_taken", "Bent Hook", "hook", "#b0a090"},
    {71, "hint_taken", "Clue Note", "scroll-unfurled", "#f0e0b0"},
    {72, "gold_taken", "Gold Bar", "gold-bar", "#f8c828"},
}};

const Item* itemByNumber(int number) {
  if (number < 1 || number > kItemCount) return nullptr;
  return &kItems[static_cast<size_t>(number - 1)];
}

const Item* itemByFlag(std::string_view flag) {
  for (const Item& item : kItems)
    if (item.flag == flag) return &item;
  return nullptr;
}

}  // namespace inv
