// The whole game, headless, standing in the room of a puzzle: the items a test gives fly into the
// strip as their pick-ups would, presses and taps go through the runtime's hit test, and a spot is
// opened and closed with its own hit area and the room's down button.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/inventory.h"
#include "inventory/item_table.h"
#include "rooms/spot_controller.h"
#include "state/my_var.h"
#include "tests/shell/shell_run.h"

namespace swap_pieces_test {

// From a press on a pick-up to the end of the landing bounce, with some to spare.
inline constexpr double kPickUpMs = 1700;

class PuzzleRun : public ::testing::Test {
 protected:
  void SetUp() override { run.toMain(); }

  inv::Inventory& inventory() { return *run.shell().context().inventory; }

  void give(int n) {
    *game::MyVar::flag(inv::itemByNumber(n)->flag) = true;
    inventory().subtakeInv(nullptr, n);
    run.wait(kPickUpMs);
  }
  // A press on the item in the strip (it must be on the first page).
  void select(int n) { press(*inventory().itemClip(n)); }
  bool selected(int n) { return inventory().itemClip(n)->currentFrame() == 2; }
  std::vector<int> held() {
    std::vector<int> out;
    for (const auto& e : game::MyVar::array) out.push_back(game::itemNumber(e, -1));
    return out;
  }
  static std::vector<int> spots(const game::List& list) {
    std::vector<int> out;
    for (size_t i = 1; i < list.size(); ++i) out.push_back(game::itemNumber(list[i], -1));
    return out;
  }

  // Walks into the room (as its arrows would) and opens spot k with a tap on its hit area.
  void openSpot(const std::string& room, int k) {
    if (run.label() != room) run.runtime->root()->gotoAndStop(room);
    run.press("downclip.dor.d" + std::to_string(k));
    ASSERT_EQ(run.clip("downclip.dor.m" + std::to_string(k)).currentFrame(), 2) << "spot " << k << " of " << room;
  }
  void closeSpot() { run.press("downclip.Down_btn"); }

  // Real input at an object's middle.
  static rt::Point centre(const rt::DisplayObject& o) {
    const rt::Rect b = o.stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  void press(const rt::DisplayObject& o) { touch(centre(o)); }
  void touch(rt::Point p) {
    run.runtime->pointerDown(p.x, p.y);
    run.runtime->tick();
    run.runtime->pointerUp(p.x, p.y);
    run.runtime->tick();
  }
  void wait(double ms) { run.wait(ms); }
  bool locked() const { return run.runtime->inputLocked(); }

  shelltest::ShellRun run;
};

}  // namespace swap_pieces_test
