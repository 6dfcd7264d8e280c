// Every row of the hotspot table played in the whole game, headless, with real touches: one
// script a row, written from the row's parameters, so a new row is tested by being in the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/script/runner.h"
#include "composition/subsystems.h"
#include "inventory/answer.h"
#include "hotspots/hotspot_table.h"
#include "platform/disk_files.h"
#include "platform/user_folders.h"
#include "rooms/room_table.h"
#include "rooms/scene_index.h"
#include "runtime/scene_loader.h"
#include "shell/game.h"

namespace game::hotspots {
namespace {

struct Place {
  int list = 0;   // n of MyVar.MArr<n> of the room
  int spots = 0;  // its spot count
  int spot = 0;   // 0: the room view
  std::string neighbour;  // a room next to it
};

Place placeOf(std::string_view name) {
  static const rt::SymbolLibrary lib = [] {
    Game game(rt::Services{}, game::installSubsystems);
    return platform::loadScenes(platform::scenesFolder(), game.behaviours());
  }();
  const auto places = rooms::findInstance(lib, "Ads", name);
  if (places.size() != 1) return {};
  const rooms::SpotListInfo* list = rooms::spotListInfo(places[0].room->spotList);
  return {list->list, list->spotCount, places[0].spot, std::string(places[0].room->left)};
}

std::string var(std::string_view flag) { return "MyVar." + std::string(flag); }

std::string spotList(const Place& p, int without) {
  std::string out = "[\"\"";
  for (int k = 1; k <= p.spots; ++k)
    if (k != without) out += ", " + std::to_string(k);
  return out + "]";
}

// Timeline frames run at 30 a second; a little over, so the frame has surely been entered.
int msForFrames(int frames) { return frames * 34 + 20; }

class Script {
 public:
  explicit Script(const HotspotRow& row) : row_(row), place_(placeOf(row.name)) {
    line("launch ads=none");
    line("wait 13000");
    line("press @play_btn");
    line("tap @next_btn");
    // The study lies behind the passage; the drum's spot is listed only late in the game.
    if (row.name != "tools_hitted") line("set MyVar.tools_hitted true");
    line("set MyVar.MArr3 [\"\", 1, 2, 3, 4, 5, 6, 7, 8]");
  }
  Script& line(const std::string& l) {
    text_ << l << "\n";
    return *this;
  }
  Script& expect(const std::string& what) { return line("expect " + what); }
  Script& at(const std::string& child, const std::string& what) {
    return expect("@" + std::string(row_.name) + (child.empty() ? "" : "." + child) + "." + what);
  }
  Script& open() { return line("open " + std::string(row_.name)); }
  // The spot is listed again, and the room entered anew to list it, so it can be reopened after
  // its retirement.
  Script& reopenRetired() {
    if (place_.spot) {
      // The gold's use opens the final door on the next entry to its room and ends the game; a
      // door already open stands aside, so the spot can be looked at again.
      if (std::string(row_.name) == "gold_hitted") line("set MyVar.open14 true");
      line("set MyVar.MArr" + std::to_string(place_.list) + " " + spotList(place_, 0));
      line("goto " + place_.neighbour);
    }
    return open();
  }
  // The reward is taken: its flag, the item in slot 0, the spot retired if the row says so.
  Script& takeReward(const std::string& heldAfter) {
    at("pt1", "visible true");
    line("press @" + std::string(row_.name) + ".pt1");
    line("wait 2500");
    expect("var " + var(row_.rewardFlag) + " true");
    expect("inventory " + heldAfter);
    if (row_.retire) expect("var MyVar.MArr" + std::to_string(place_.list) + " " + spotList(place_, row_.retire));
    return *this;
  }
  Script& rewardGoneOnReopen() {
    reopenRetired();
    at("", "label end");
    return at("pt1", "visible false");
  }
  std::string text() const { return text_.str(); }
  const Place& place() const { return place_; }

 private:
  const HotspotRow& row_;
  Place place_;
  std::ostringstream text_;
};

// The tap's own ticks already play one frame: an animation with frames left shows the lock.
void lockedDuringAnimation(Script& s, int unlock) {
  if (unlock > 3) s.expect("locked true");
}

// Where a use-item script writes the game's state before its taps, after the tap with nothing
// selected and after the one with the wrong item.
struct AnswerDumps {
  std::filesystem::path before, none, wrong;
};

AnswerDumps answerDumps(const HotspotRow& r, bool lastOfGroup) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hotspot_answers";
  std::filesystem::create_directories(dir);
  const std::string stem = std::string(r.name) + (lastOfGroup ? "_last" : "");
  return {dir / (stem + "_before.json"), dir / (stem + "_none.json"), dir / (stem + "_wrong.json")};
}

// A use of a target. `lastOfGroup`: the other flags of a shared item's group are set first.
std::string useItemScript(const HotspotRow& r, bool lastOfGroup) {
  Script s(r);
  const int n = r.item;
  const int wrong = n == 72 ? 70 : 72;  // items that open no inspection panel
  const std::string name(r.name), md = "@md" + std::to_string(n), tgt = std::string(r.target);
  if (lastOfGroup)
    for (std::string_view f : r.group)
      if (f != r.flag) s.line("set " + var(f) + " true");
  s.line("give " + std::to_string(wrong)).line("wait 2500").line("give " + std::to_string(n)).line("wait 2500");
  const AnswerDumps dumps = answerDumps(r, lastOfGroup);
  s.open().at("", "frame 1").line("dump " + dumps.before.string());
  // No item, then the wrong one: the target answers, nothing else happens and the selection stays.
  s.line("tap @" + name + "." + tgt).expect("var " + var(r.flag) + " false").at("", "frame 1");
  // The door beside the plate looks touchable: a tap on it gives the plate's words, and opens nothing.
  if (r.reward) {
    const std::string strip = "root.downclip.dor.m" + std::to_string(s.place().spot) + ".say.line";
    s.line("tap @" + name + "." + name + "_door").expect(strip + ".text \"" + std::string(r.needs) + "\"");
    s.expect("var " + var(r.flag) + " false").at("", "frame 1");
  }
  s.line("dump " + dumps.none.string());
  s.line("select " + std::to_string(wrong)).line("tap @" + name + "." + tgt);
  s.expect("var " + var(r.flag) + " false").expect("@md" + std::to_string(wrong) + ".frame 2").at("", "frame 1");
  s.line("dump " + dumps.wrong.string());
  // The right item: the flag, the item's fate, the lock from frame 2 to the unlock frame.
  s.line("select " + std::to_string(n)).line("tap @" + name + "." + tgt);
  s.expect("var " + var(r.flag) + " true");
  lockedDuringAnimation(s, r.unlock);
  const bool stays = r.variant == Variant::ItemStays || (r.variant == Variant::Shared && !lastOfGroup);
  const std::string held = stays ? std::to_string(n) + " " + std::to_string(wrong) : std::to_string(wrong);
  s.expect("inventory " + held);
  if (stays) s.expect(md + ".alpha 0").expect(md + ".frame 1");
  s.line("wait " + std::to_string(msForFrames(r.unlock - 2)));
  s.expect("locked false");
  if (stays) s.expect(md + ".alpha 1");
  if (r.variant == Variant::ClosesSpot) {
    // Retired and shut by itself: the close-up is closed, the room's arrows are back.
    s.expect("missing @" + name).expect("root.Left_btn.visible true");
    s.expect("root.downclip.dor.m" + std::to_string(r.retire) + ".frame 1").expect("var MyVar.TopCount 0");
    s.expect("var MyVar.MArr" + std::to_string(s.place().list) + " " + spotList(s.place(), r.retire));
    s.reopenRetired().at("", "label end");
    return s.text();
  }
  s.line("wait " + std::to_string(msForFrames(1)));  // "end" is the frame after the unlock frame
  s.at("", "label end");
  if (r.variant == Variant::NoReward) {
    s.open().at("", "label end");
    return s.text();
  }
  // Reopened before the pick-up: the finished picture at once, the reward armed.
  s.open().at("", "label end").at("pt1", "visible true");
  s.takeReward(std::to_string(r.reward) + " " + held);
  s.rewardGoneOnReopen();
  return s.text();
}

std::string openerScript(const HotspotRow& r) {
  Script s(r);
  s.open().at("", "frame 1").line("tap @" + std::string(r.name) + ".mc");
  s.expect("var " + var(r.flag) + " true");
  if (r.kind == Kind::AnimatedOpener) {
    lockedDuringAnimation(s, r.unlock);
    s.line("wait " + std::to_string(msForFrames(r.unlock - 2)));
    s.expect("locked false");
    s.line("wait " + std::to_string(msForFrames(1)));  // "end" is the frame after the unlock frame
  }
  s.at("", "label end").open().at("", "label end");
  s.takeReward(std::to_string(r.reward)).rewardGoneOnReopen();
  return s.text();
}

std::string pickUpScript(const HotspotRow& r) {
  Script s(r);
  s.open().takeReward(std::to_string(r.reward));
  s.reopenRetired().at("pt1", "visible false");
  return s.text();
}

// A display or picture keeps its look while on screen, and shows the flags when built anew.
std::string displayScript(const HotspotRow& r) {
  Script s(r);
  auto setAndReopen = [&](std::string_view flag) { s.line("set " + var(flag) + " true").open(); };
  s.open();
  if (r.kind == Kind::Picture) {
    s.at("pt1", "visible true");
    setAndReopen(r.flag);
    s.at("pt1", "visible false");
    return s.text();
  }
  if (r.form == DisplayForm::ChildSwitch) {
    s.at("dd", "visible false").line("set " + var(r.flag) + " true").at("dd", "visible false");
    s.open().at("dd", "visible true");
    return s.text();
  }
  s.at("", "frame 1").line("set " + var(r.flag) + " true").at("", "frame 1");
  s.open().at("", "label " + std::string(r.label)).at("", "frame 3");
  if (r.form == DisplayForm::ThreeStates) {
    setAndReopen(r.flag2);
    s.at("", "label end").at("", "frame 4");
  }
  for (auto [child, flag] : {std::pair{"pt1", r.hide1}, std::pair{"pt2", r.hide2}}) {
    if (flag.empty()) continue;
    s.at(child, "visible true");
    setAndReopen(flag);
    s.at(child, "visible false");
  }
  return s.text();
}

struct RowCase {
  const HotspotRow* row;
  bool lastOfGroup;
};

std::vector<RowCase> cases() {
  std::vector<RowCase> out;
  for (const HotspotRow& r : hotspotRows()) {
    if (r.kind == Kind::Passage || r.kind == Kind::Clue) continue;  // played in the scenarios
    out.push_back({&r, false});
    if (r.variant == Variant::Shared) out.push_back({&r, true});
  }
  return out;
}

class RowInGame : public ::testing::TestWithParam<RowCase> {};

nlohmann::json readDump(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The object at a dotted path of names in a dump's display tree, or null.
const nlohmann::json* node(const nlohmann::json& tree, const std::string& path) {
  const nlohmann::json* at = &tree;
  std::istringstream parts(path);
  for (std::string part; std::getline(parts, part, '.');) {
    if (part == at->value("name", "")) continue;
    const nlohmann::json* next = nullptr;
    if (auto children = at->find("children"); children != at->end())
      for (const nlohmann::json& c : *children)
        if (c.value("name", "") == part) next = &c;
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

// The answers of a target to a tap with nothing and with the wrong item: its words, then "That
// doesn't fit here." with a puff; the game's state stays as it was, the inventory list included.
void checkAnswers(const HotspotRow& r, bool lastOfGroup) {
  const AnswerDumps files = answerDumps(r, lastOfGroup);
  const nlohmann::json before = readDump(files.before), none = readDump(files.none), wrong = readDump(files.wrong);
  EXPECT_EQ(before["MyVar"], none["MyVar"]) << "a tap with nothing selected changed the game's state";
  EXPECT_EQ(before["MyVar"], wrong["MyVar"]) << "a tap with the wrong item changed the game's state";
  const std::string view = "root.downclip.dor.m" + std::to_string(placeOf(r.name).spot);
  const std::string target = view + "." + std::string(r.name);
  for (const auto& [dump, line, puffs] : {std::tuple{&none, r.needs, false}, std::tuple{&wrong, inv::kDoesNotFit, true}}) {
    SCOPED_TRACE(dump == &none ? "nothing selected" : "the wrong item");
    const nlohmann::json* say = node((*dump)["tree"], view + ".say");
    const nlohmann::json* text = node((*dump)["tree"], view + ".say.line");
    const nlohmann::json* puff = node((*dump)["tree"], target + ".puff");
    ASSERT_TRUE(say && text && puff) << view << " lacks its answer strip, or the target its puff";
    EXPECT_EQ(text->value("text", ""), std::string(line));
    EXPECT_GT(say->value("alpha", 1.0), 0.9) << "the line is not shown";
    EXPECT_EQ(puff->value("alpha", 1.0) > 0, puffs);
  }
}

TEST_P(RowInGame, PlaysAsItsKindSays) {
  const HotspotRow& r = *GetParam().row;
  std::string text;
  switch (r.kind) {
    case Kind::UseItem: text = useItemScript(r, GetParam().lastOfGroup); break;
    case Kind::InstantOpener:
    case Kind::AnimatedOpener: text = openerScript(r); break;
    case Kind::PickUp: text = pickUpScript(r); break;
    default: text = displayScript(r); break;
  }
  const script::Outcome o = script::runScript(text, std::string(r.name) + ".escape");
  ASSERT_EQ(o.code, 0) << o.message << "\n--- the script:\n" << text;
  if (r.kind == Kind::UseItem) checkAnswers(r, GetParam().lastOfGroup);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, RowInGame, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<RowCase>& c) {
                           return std::string(c.param.row->name) + (c.param.lastOfGroup ? "_last" : "");
                         });

}  // namespace
}  // namespace game::hotspots
