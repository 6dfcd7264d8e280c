/*
 * Keeps the fixed table of the game's touchable spots and state displays, and derives from a row
 * what its clip must look like. Small compile-time builders each start from an empty row and fill
 * the fields their kind uses; wrappers such as `variant` and `needs` take a finished row and
 * return a changed copy. Lookups then hand out views of the one constant table. The last frame,
 * behaviour name and required children are worked out from the row's kind, form and numbers, so a
 * changed row changes the answers with it.
 */
#include "hotspots/hotspot_table.h"

#include <array>

namespace game::hotspots {

namespace {

// The knife (item 4) serves seven targets; the crowbar (item 10) two. Whichever of a group is
// used last takes the item away.
constexpr std::array<std::string_view, 7> kKnifeGroup{
    "nife1_hitted", "nife2_hitted", "nife3_hitted", "nife4_hitted",
    "nife5_hitted", "nife6_hitted", "nife7_hitted"};
// Rows keep a span over these arrays, not a copy, so the arrays must live as long as the table. A
// group may name flags that have no row here: of the knife's seven, only `nife3_hitted`,
// `nife5_hitted` and `nife7_hitted` have one.
constexpr std::array<std::string_view, 2> kCrowbarGroup{"a1_hitted", "a2_hitted"};

constexpr HotspotRow base(std::string_view name, Kind kind, std::string_view flag) {
  // The braces put every field a builder does not set at its default. `neededChildren` relies on
  // this when it tests for a zero reward or an empty `hide1`.
  HotspotRow r{};
  r.name = name;
  r.kind = kind;
  r.flag = flag;
  return r;
}

// The flag doubles as the row's name, so `rowByName` finds a target by its flag. A reward of 0
// means none. The four numbers are plain ints, so the compiler will not notice `retire` and
// `unlock` swapped: `stone_hitted` has 5 and 28, and swapping them would move its end frame from
// 29 to 6.
constexpr HotspotRow useItem(std::string_view flag, int item, int reward, std::string_view taken, int retire,
                             int unlock) {
  HotspotRow r = base(flag, Kind::UseItem, flag);
  r.item = item;
  r.reward = reward;
  r.rewardFlag = taken;
  r.retire = retire;
  r.unlock = unlock;
  return r;
}

// Group and target are overwritten even when left out of the call, so a second `variant` around
// the same row would reset them to no group and "mc". The target is the child `neededChildren`
// asks for on frame 1: "mc2" for `nife3_hitted`, "mc" for `nife7_hitted`.
constexpr HotspotRow variant(HotspotRow r, Variant v, std::span<const std::string_view> group = {},
                             std::string_view target = "mc") {
  r.variant = v;
  r.group = group;
  r.target = target;
  return r;
}

constexpr HotspotRow needs(HotspotRow r, std::string_view words) {
  r.needs = words;
  return r;
}

// Touches a field no other builder sets, so it can wrap `needs` or be wrapped by it. The two
// `ClosesSpot` rows use it.
constexpr HotspotRow afterwards(HotspotRow r, std::string_view words) {
  r.afterwards = words;
  return r;
}

// Mind the order of arguments: `unlock` comes second here but last in `useItem`.
constexpr HotspotRow opener(std::string_view flag, int unlock, int reward, std::string_view taken, int retire) {
  // `unlock` also chooses the kind. `open1` passes 5, so it is animated and ends on frame 6;
  // `open4` passes 0, so it is instant and ends on frame 2.
  HotspotRow r = base(flag, unlock ? Kind::AnimatedOpener : Kind::InstantOpener, flag);
  r.reward = reward;
  r.rewardFlag = taken;
  r.retire = retire;
  r.unlock = unlock;
  return r;
}

// One flag serves as name, state and reward flag, since taking the item is all that can happen to
// such a spot.
constexpr HotspotRow pickUp(std::string_view taken, int item, int retire = 0) {
  HotspotRow r = base(taken, Kind::PickUp, taken);
  r.reward = item;
  r.rewardFlag = taken;
  r.retire = retire;
  return r;
}

// The name is separate from the flag because the flag is often another row's name: `show_open1`
// follows `open1`. Optional arguments go by position, so a skipped one needs `{}`:
// `show_key_hitted` leaves `hide1` empty and sets `hide2`, and therefore needs "pt2" but no "pt1".
constexpr HotspotRow display(std::string_view name, std::string_view flag, DisplayForm form,
                             std::string_view label, std::string_view hide1 = {}, std::string_view hide2 = {},
                             std::string_view flag2 = {}) {
  HotspotRow r = base(name, Kind::Display, flag);
  r.form = form;
  r.label = label;
  r.hide1 = hide1;
  r.hide2 = hide2;
  r.flag2 = flag2;
  return r;
}

constexpr HotspotRow picture(std::string_view name, std::string_view taken) {
  HotspotRow r = base(name, Kind::Picture, taken);
  r.hide1 = taken;
  return r;
}

using enum DisplayForm;

// Item numbers link the rows into chains: `open1` gives item 1, `stone_hitted` turns 1 into 2,
// `jass_hitted` 2 into 3, and `bone2_hitted` takes 3 and gives 4, the knife. Renumbering an item
// means changing each row that gives or wants it. Names must stay unique, because lookup stops at
// the first match.
const std::array kRows{
    // Use-item targets: the item is removed, the reward lies on "end".
    needs(useItem("stone_hitted", 1, 2, "bone_taken", 5, 28),
          "Something round and heavy would sit in this hollow."),
    needs(useItem("jass_hitted", 2, 3, "bone2_taken", 4, 22),
          "A short, narrow notch: something small and hard would fit."),
    needs(useItem("pipe_hitted", 5, 8, "bent_taken", 4, 4),
          "The globe has lost its axle: something long and hollow would do."),
    needs(useItem("k3_hitted", 12, 69, "kambi_taken", 4, 14),
          "A big nut holds the map's frame shut. It needs turning."),
    needs(useItem("rolar_hitted", 14, 15, "sharp_taken", 5, 14),
          "Two brackets wait for something long and round."),
    needs(useItem("hammer_hitted", 24, 25, "h1_taken", 3, 3),
          "A nail sticks up from the seat. It wants a good knock."),
    needs(useItem("tools2_hitted", 28, 30, "toy1_taken", 1, 18),
          "A wooden peg jams the lid. It could be cut through."),
    needs(useItem("tools3_hitted", 29, 31, "toy2_taken", 6, 5),
          "A plate with a marked spot and no hole yet."),
    needs(useItem("tools4_hitted", 32, 33, "toy3_taken", 1, 16),
          "The lid is wedged with a block of plaster. It wants breaking."),
    needs(useItem("tools5_hitted", 34, 35, "toy4_taken", 1, 27),
          "The frame has come apart. Something could hold it together."),
    needs(useItem("needle_hitted", 52, 53, "gunny_taken", 1, 19),
          "A loose stitch in the canvas. Something fine could pick it."),
    needs(useItem("gunny_hitted", 53, 54, "oil_taken", 5, 15),
          "Grain trickles from the spout. Something could catch it."),
    needs(useItem("oil_hitted", 54, 55, "vandu_taken", 1, 8),
          "The gears are stiff with rust and will not turn."),
    needs(useItem("vandu_hitted", 55, 56, "opener_taken", 2, 3),
          "A small hollow in the base, the shape of some little creature."),
    needs(useItem("opener_hitted", 56, 57, "wire_taken", 2, 11),
          "A cork seals the tube. It will not come out by hand."),
    needs(useItem("kokki_hitted", 58, 59, "rose_taken", 6, 3),
          "A line hangs from the rung, with nothing at its end."),
    needs(useItem("rr_hitted", 60, 61, "coconut_taken", 2, 8),
          "A pulley above the stove, with nothing running over it."),
    // Use-item targets of the other variants.
    needs(variant(useItem("bone2_hitted", 3, 4, "nife_taken", 2, 27), Variant::ItemStays),
          "The little door has a catch with teeth. Something toothed would fit."),
    needs(variant(useItem("nife3_hitted", 4, 6, "leaf_taken", 8, 10), Variant::Shared, kKnifeGroup, "mc2"),
          "A thin slot under the plate, as narrow as a blade."),
    needs(variant(useItem("nife5_hitted", 4, 17, "piece_taken", 6, 20), Variant::Shared, kKnifeGroup, "mc2"),
          "The door is frozen shut. Something thin could chip the ice."),
    needs(variant(useItem("nife7_hitted", 4, 64, "tire_taken", 1, 8), Variant::Shared, kKnifeGroup),
          "The canvas is loose at one edge. Something sharp could cut it free."),
    needs(variant(useItem("a1_hitted", 10, 12, "tool1_taken", 2, 13), Variant::Shared, kCrowbarGroup),
          "A board is nailed across the shelf. It wants prising off."),
    needs(variant(useItem("a2_hitted", 10, 13, "pot_taken", 4, 10), Variant::Shared, kCrowbarGroup),
          "The lid is stuck fast. It wants levering up."),
    needs(variant(useItem("vall2_hitted", 37, 0, {}, 0, 14), Variant::NoReward),
          "An empty bracket, long and straight, beside the strings."),
    afterwards(needs(variant(useItem("tools_hitted", 27, 0, {}, 1, 9), Variant::ClosesSpot),
                     "A big bolt holds the bookshelf to the wall."),
               "The bookshelf swings aside: a stairway leads up to the study."),
    afterwards(needs(variant(useItem("gold_hitted", 72, 0, {}, 3, 7), Variant::ClosesSpot),
                     "A hollow in the anvil's face, the shape of a bar."),
               "Far off, a heavy bolt slides back: the observatory's great door is free."),
    // Openers: no item needed.
    opener("open1", 5, 1, "stone_taken", 7),
    opener("open3", 7, 14, "rolar_taken", 0),
    opener("open4", 0, 22, "vilaku_taken", 6),
    opener("open6", 9, 28, "tools2_taken", 0),
    opener("open7", 0, 32, "tools4_taken", 2),
    opener("open11", 10, 52, "needle_taken", 8),
    opener("open12", 0, 62, "banana_taken", 3),
    // Pick-ups lying ready.
    pickUp("wood_taken", 18),
    pickUp("st2_taken", 19),
    pickUp("sts_taken", 26),
    pickUp("tools3_taken", 29),
    pickUp("tools5_taken", 34),
    pickUp("vaal_taken", 36),
    pickUp("Aram_taken", 46),
    pickUp("cutter_taken", 49),
    pickUp("kuchi_taken", 51),
    pickUp("rr_taken", 60),
    pickUp("red_taken", 63),
    pickUp("bolls_taken", 66),
    pickUp("egg_taken", 67, 7),
    // State displays with the picture of a reward.
    display("show_pipe_hitted", "pipe_hitted", TwoStates, "end", "bent_taken"),
    display("show_hammer_hitted", "hammer_hitted", TwoStates, "end", "h1_taken"),
    display("show_tools2_hitted", "tools2_hitted", TwoStates, "end", "toy1_taken"),
    display("show_tools3_hitted", "tools3_hitted", TwoStates, "end", "toy2_taken"),
    display("show_rr_hitted", "rr_hitted", TwoStates, "end", "coconut_taken"),
    display("show_k3_hitted", "k3_hitted", TwoStates, "end", "kambi_taken"),
    display("show_rolar_hitted", "rolar_hitted", TwoStates, "end", "sharp_taken"),
    display("show_vandu_hitted", "vandu_hitted", TwoStates, "end", "opener_taken"),
    display("show_a1_hitted", "a1_hitted", TwoStates, "end", "tool1_taken"),
    display("show_a2_hitted", "a2_hitted", TwoStates, "end", "pot_taken"),
    display("show_open1", "open1", TwoStates, "end", "stone_taken"),
    display("show_open4", "open4", TwoStates, "end", "vilaku_taken"),
    display("show_bone1_hitted", "bone1_hitted", TwoStates, "end", "bone2_taken"),
    display("show_fire_hitted", "fire_hitted", TwoStates, "end", "p1_taken"),
    display("show_puzzlesolved2", "puzzlesolved2", TwoStates, "end", "tools6_taken"),
    display("show_puzzlesolved4", "puzzlesolved4", TwoStates, "end", "blade_taken"),
    display("show_puzzlesolved5", "puzzlesolved5", TwoStates, "end", "gold_taken"),
    // State displays of the other forms.
    display("show_vall2_hitted", "vall2_hitted", TwoStates, "end"),
    display("show_nife7_hitted", "nife7_hitted", TwoStates, "end"),
    display("show_pipe_taken", "pipe_taken", TwoStates, "end"),
    display("show_bend_hitted", "bend_hitted", TwoStates, "s1"),
    display("show_coin_hitted", "coin_hitted", TwoStates, "s1"),
    display("show_key_hitted", "key_hitted", TwoStates, "end", {}, "coin_taken"),
    display("show_open2", "open2", TwoPictures, "end", "a1_taken", "a2_taken"),
    display("show_cutter_hitted", "cutter_hitted", ThreeStates, "s1", "angle_taken", {}, "puzzlesolved3"),
    display("show_axe_hitted", "axe_hitted", ThreeStates, "s1", "magnut_taken", {}, "puzzlesolved1"),
    display("show_oil_hitted", "oil_hitted", ChildSwitch, {}),
    // Pictures of pick-ups elsewhere.
    picture("pic_toy3_taken", "toy3_taken"),
    picture("pic_leaf_taken", "leaf_taken"),
    picture("pic_bone_taken", "bone_taken"),
    picture("pic_needle_taken", "needle_taken"),
    picture("pic_nife_taken", "nife_taken"),
    picture("pic_rose_taken", "rose_taken"),
    // The way into the study, and the clue shown with item 71.
    base("passage", Kind::Passage, "tools_hitted"),
    base("clue", Kind::Clue, "open13"),
};

}  // namespace

// A view of the table in its written order; nothing is copied, and it stays valid while the
// program runs.
std::span<const HotspotRow> hotspotRows() { return kRows; }

// Matches the row's name exactly, not its flag. The pointer leads into the table itself, so
// callers must not free it, and must expect null for an unknown name.
const HotspotRow* rowByName(std::string_view name) {
  for (const HotspotRow& row : kRows)
    if (row.name == name) return &row;
  return nullptr;
}

// Frames count from 1, and the end frame shows the finished state. No case falls to a default, so
// a compiler that checks enum switches can point out a new `Kind` left out here; until then it
// would get 1.
int endFrame(const HotspotRow& row) {
  switch (row.kind) {
    case Kind::UseItem:
    // The finished state sits one frame past `unlock`: `jass_hitted` with 22 ends on frame 23.
    case Kind::AnimatedOpener: return row.unlock + 1;
    case Kind::InstantOpener: return 2;
    case Kind::Passage: return 3;
    case Kind::Display:
      if (row.form == DisplayForm::ThreeStates) return 4;
      // This form needs no further frames: its one frame holds the child "dd" that
      // `neededChildren` asks for.
      if (row.form == DisplayForm::ChildSwitch) return 1;
      return 3;
    case Kind::PickUp:
    case Kind::Picture:
    case Kind::Clue: return 1;
  }
  return 1;
}

// The end frame is also the last, so the two figures are equal; a clip with frames after its end
// state would need them told apart.
int frameCount(const HotspotRow& row) { return endFrame(row); }

// These names do not always repeat the enumerator (`UseItem` gives "UseItemTarget", `Clue` gives
// "ClueMarker"), so renaming one side does not carry over to the other.
std::string_view behaviourOf(Kind kind) {
  switch (kind) {
    case Kind::UseItem: return "UseItemTarget";
    case Kind::InstantOpener: return "InstantOpener";
    case Kind::AnimatedOpener: return "AnimatedOpener";
    case Kind::PickUp: return "PickUp";
    case Kind::Display: return "StateDisplay";
    case Kind::Picture: return "PickUpPicture";
    case Kind::Passage: return "Passage";
    case Kind::Clue: return "ClueMarker";
  }
  return "";
}

// Pairs each child's name with the frame it is needed on. `nife3_hitted`, with `unlock` 10, gives
// "mc2" on 1 and "pt1" on 11.
std::vector<NeededChild> neededChildren(const HotspotRow& row) {
  std::vector<NeededChild> out;
  const int end = endFrame(row);
  switch (row.kind) {
    case Kind::UseItem:
      out.push_back({row.target, 1});
      // A target without a reward, such as `vall2_hitted`, has nothing to show at the end and asks
      // only for its target child.
      if (row.reward) out.push_back({"pt1", end});
      break;
    case Kind::InstantOpener:
    case Kind::AnimatedOpener:
      out.push_back({"mc", 1});
      // Asked for without a test of the reward, as every opener in the table has one; an opener
      // with reward 0 would still need "pt1".
      out.push_back({"pt1", end});
      break;
    case Kind::PickUp:
    case Kind::Picture: out.push_back({"pt1", 1}); break;
    case Kind::Passage: out.push_back({"but", end}); break;
    case Kind::Display:
      if (row.form == DisplayForm::ChildSwitch) out.push_back({"dd", 1});
      // The two pictures are tested separately: `show_open2` needs both on frame 3, while
      // `show_vall2_hitted` needs neither and gets an empty list.
      if (!row.hide1.empty()) out.push_back({"pt1", end});
      if (!row.hide2.empty()) out.push_back({"pt2", end});
      break;
    case Kind::Clue: break;
  }
  return out;
}

}  // namespace game::hotspots
