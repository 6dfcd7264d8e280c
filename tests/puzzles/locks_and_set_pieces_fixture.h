// The whole game, headless, standing in a room with one spot open: the dial locks' and the set
// pieces' tests build the state a piece needs (items held, flags set), open its spot as a continued
// game would reopen it, and then play it with real touches.
#pragma once
#include <string>
#include <vector>

#include "inventory/inventory.h"
#include "inventory/item_table.h"
#include "tests/shell/shell_run.h"

namespace locks_test {

using game::MyVar;

class PieceTest : public ::testing::Test {
 protected:
  void SetUp() override { run.toMain(); }

  // Open spot k of `room` (its label): the room is entered anew with the spot as the open one,
  // the way a continued game reopens it; called again, everything in the spot is built anew.
  void openSpot(const std::string& room, int k) {
    game::Ads& ads = run.shell();
    ads.gotoAndStop(room == "main" ? "f1" : "main");
    MyVar::TopCount = k;
    MyVar::HitClip = false;
    ads.gotoAndStop(room);
    ASSERT_EQ(run.clip("downclip.dor.m" + std::to_string(k)).currentFrame(), 2) << room << " spot " << k;
    spot = "downclip.dor.m" + std::to_string(k);
  }
  // Items picked up as their pick-ups would (newest last in `items`, so it ends in slot 0).
  void hold(const std::vector<int>& items) {
    for (int n : items) {
      *MyVar::flag(inv::itemByNumber(n)->flag) = true;
      run.game->context().inventory->subtakeInv(nullptr, n);
      run.wait(1700);
    }
  }
  std::vector<int> held() const {
    std::vector<int> out;
    for (const auto& e : MyVar::array) out.push_back(game::itemNumber(e, -1));
    return out;
  }
  std::vector<int> spotList(int n) const {
    std::vector<int> out;
    const game::List& l = *std::get<game::List*>(MyVar::field("MArr" + std::to_string(n)));
    for (size_t i = 1; i < l.size(); ++i) out.push_back(game::itemNumber(l[i], -1));
    return out;
  }
  rt::Clip& md(int n) { return *run.game->context().inventory->itemClip(n); }
  // A press on item n in the strip (it must be on the first page).
  void select(int n) { run.press("pannals.content.md" + std::to_string(n)); }
  bool selected(int n) { return md(n).currentFrame() == 2; }

  // A tap on a child of the piece `piece` in the open spot, as a player's finger would.
  void tap(const std::string& piece, const std::string& child) { run.press(spot + "." + piece + "." + child); }
  rt::Clip& piece(const std::string& name) { return run.clip(spot + "." + name); }
  rt::DisplayObject* part(const std::string& name, const std::string& child) {
    return run.runtime->root()->find(spot + "." + name + "." + child);
  }
  bool flag(std::string_view name) { return *MyVar::flag(name); }
  bool locked() { return run.runtime->inputLocked(); }
  bool roomDownShown() { return run.at("downclip.Down_btn").visible; }

  shelltest::ShellRun run;
  std::string spot;
};

}  // namespace locks_test
