// escape-tables: prints the game's content tables as JSON on stdout — the items, the hotspot rows,
// the rooms and the items the inspection panel shows — exactly as the game is compiled with them.
// The scene generators (scenes/tools/) read this output, so the C++ tables stay the one place the
// content is written down and the generators never read C++ themselves.
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "hotspots/hotspot_table.h"
#include "inventory/item_marks.h"
#include "inventory/item_table.h"
#include "rooms/room_table.h"
#include "state/my_var.h"

namespace {

using nlohmann::ordered_json;
using game::hotspots::DisplayForm;
using game::hotspots::Kind;
using game::hotspots::Variant;

std::string kindName(Kind kind) {
  switch (kind) {
    case Kind::UseItem: return "UseItem";
    case Kind::InstantOpener: return "InstantOpener";
    case Kind::AnimatedOpener: return "AnimatedOpener";
    case Kind::PickUp: return "PickUp";
    case Kind::Display: return "Display";
    case Kind::Picture: return "Picture";
    case Kind::Passage: return "Passage";
    case Kind::Clue: return "Clue";
  }
  return "";
}

std::string variantName(Variant v) {
  switch (v) {
    case Variant::Plain: return "Plain";
    case Variant::NoReward: return "NoReward";
    case Variant::ClosesSpot: return "ClosesSpot";
    case Variant::ItemStays: return "ItemStays";
    case Variant::Shared: return "Shared";
  }
  return "";
}

std::string formName(DisplayForm form) {
  switch (form) {
    case DisplayForm::None: return "None";
    case DisplayForm::TwoStates: return "TwoStates";
    case DisplayForm::TwoPictures: return "TwoPictures";
    case DisplayForm::ThreeStates: return "ThreeStates";
    case DisplayForm::ChildSwitch: return "ChildSwitch";
  }
  return "";
}

std::string text(std::string_view s) { return std::string(s); }

ordered_json items() {
  ordered_json out = ordered_json::array();
  for (const inv::Item& item : inv::kItems)
    out.push_back({{"number", item.number}, {"flag", text(item.flag)}, {"caption", text(item.caption)},
                   {"picture", text(item.picture)}, {"colour", text(item.colour)}});
  return out;
}

ordered_json hotspots() {
  ordered_json out = ordered_json::array();
  for (const auto& row : game::hotspots::hotspotRows()) {
    ordered_json group = ordered_json::array();
    for (std::string_view flag : row.group) group.push_back(text(flag));
    out.push_back({{"name", text(row.name)}, {"kind", kindName(row.kind)}, {"flag", text(row.flag)},
                   {"item", row.item}, {"reward", row.reward}, {"rewardFlag", text(row.rewardFlag)},
                   {"retire", row.retire}, {"unlock", row.unlock}, {"variant", variantName(row.variant)},
                   {"target", text(row.target)}, {"group", group}, {"form", formName(row.form)},
                   {"label", text(row.label)}, {"flag2", text(row.flag2)}, {"hide1", text(row.hide1)},
                   {"hide2", text(row.hide2)}, {"needs", text(row.needs)}});
  }
  return out;
}

ordered_json rooms() {
  ordered_json out = ordered_json::array();
  for (const auto& room : game::rooms::kRooms)
    out.push_back({{"label", text(room.label)}, {"frame", room.frame}, {"right", text(room.right)},
                   {"left", text(room.left)}, {"spotList", room.spotList}, {"name", text(room.name)}});
  return out;
}

// The inventory's inspectable items, from the game state's list (index 0 is its placeholder).
ordered_json inspectable() {
  ordered_json out = ordered_json::array();
  const game::List& list = game::MyVar::InwArr;
  for (size_t i = 1; i < list.size(); ++i) out.push_back(game::itemNumber(list[i]));
  return out;
}

// The items whose tile shows a tick once used, with the flag that sets it.
ordered_json marks() {
  ordered_json out = ordered_json::array();
  for (const inv::ItemMark& mark : inv::kItemMarks) out.push_back({{"item", mark.item}, {"flag", text(mark.flag)}});
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    std::cerr << "usage: " << argv[0] << "\n"
              << "prints the game's items, hotspot rows, rooms, inspectable and marked items as JSON\n";
    return std::string(argv[1]) == "--help" ? 0 : 2;
  }
  ordered_json tables = {{"items", items()}, {"hotspots", hotspots()}, {"rooms", rooms()},
                         {"inspectable", inspectable()}, {"marks", marks()}};
  std::cout << tables.dump(1) << "\n";
  return std::cout.good() ? 0 : 1;
}
