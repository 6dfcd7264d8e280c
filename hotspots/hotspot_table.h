// The room hotspots as data: one row per clip of the rooms that reacts to the player or shows how
// far the game has gone. A row is found by its instance name, which is the flag it sets (targets,
// openers, pick-ups) or `show_`/`pic_` and the first flag it shows (displays, pictures). The kinds
// in kinds.h read their parameters from here; nothing about one particular hotspot is in code.
#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace game::hotspots {

enum class Kind {
  UseItem,         // a selected item is used on `mc` (or `mc2`); reward `pt1` on "end"
  InstantOpener,   // a tap on `mc` opens it at once; reward `pt1` on "end" (frame 2)
  AnimatedOpener,  // as the instant opener, with an animation from frame 2 to the unlock frame
  PickUp,          // `pt1` lies ready on frame 1
  Display,         // shows elsewhere how far an interaction has gone; never armed
  Picture,         // a picture of a pick-up, `pt1` hidden once it is taken; never armed
  Passage,         // the library's way into the study, button `but` on "end"
  Clue,            // sets open13 whenever it is shown
};

// How a use-item target treats its item and its spot.
enum class Variant {
  Plain,       // the item is removed; reward
  NoReward,    // the item is removed; nothing to pick up
  ClosesSpot,  // the item is removed; the target retires its spot and shuts the close-up itself
  ItemStays,   // the item stays in the inventory for a later use
  Shared,      // one item for a group of targets: the last of the group removes it
};

// The forms of a state display.
enum class DisplayForm {
  None,
  TwoStates,    // flag -> label frame 3; optional pt1 (hidden by hide1) or pt2 (hidden by hide2)
  TwoPictures,  // flag -> "end" frame 3; pt1 hidden by hide1, pt2 by hide2
  ThreeStates,  // flag -> "s1" frame 3; there flag2 -> "end" frame 4; there pt1 hidden by hide1
  ChildSwitch,  // child dd visible exactly when flag is set
};

struct HotspotRow {
  std::string_view name;  // instance name in the scenes
  Kind kind;
  std::string_view flag;  // the flag it sets (H, O or T) or the flag it shows first (F, F1)
  int item = 0;           // item N that must be selected (use-item targets)
  int reward = 0;         // item P handed out by pt1 (targets, openers, pick-ups)
  std::string_view rewardFlag;  // T, the reward's taken flag
  int retire = 0;         // spot the finishing step retires; 0 for none
  int unlock = 0;         // unlock frame U of the animated kinds; "end" is U+1
  Variant variant = Variant::Plain;
  std::string_view target = "mc";  // the child tapped: mc, or mc2 for two knife targets
  std::span<const std::string_view> group;  // Shared: every flag of the item's group
  DisplayForm form = DisplayForm::None;
  std::string_view label;  // Display: the label frame the flag moves it to ("end" or "s1")
  std::string_view flag2;  // ThreeStates: the flag that moves it on from "s1" to "end"
  std::string_view hide1;  // pt1 hidden when this flag is set (displays, pictures: the T)
  std::string_view hide2;  // pt2 hidden when this flag is set
  // Use-item targets: what a player is told on a tap with nothing selected, in words that point at
  // the kind of thing wanted without naming the item.
  std::string_view needs;
  // Targets that shut their own close-up: what the player is told in the room once it has shut,
  // where the step's effect lies out of sight.
  std::string_view afterwards;
};

// Every row, in the order of the tables they come from.
std::span<const HotspotRow> hotspotRows();
// The row of that instance name, or nullptr.
const HotspotRow* rowByName(std::string_view name);

// The frames a row's clip needs: its last frame (the one labelled "end", or the display's label
// frame) and the number of frames of its symbol.
int endFrame(const HotspotRow& row);
int frameCount(const HotspotRow& row);
// The behaviour class that runs the row's kind.
std::string_view behaviourOf(Kind kind);
// The children the row's clip must hold, with the frame each must stand on.
struct NeededChild {
  std::string_view name;
  int frame;
};
std::vector<NeededChild> neededChildren(const HotspotRow& row);

}  // namespace game::hotspots
