// The inventory: the strip of held items on the room screens, selection, removal, scrolling by
// pages and the pick-up animation that flies a new item into slot 0.
//
// Implemented here, each under the name the rest of the game calls it by:
//   [x] inventrys, the restore on first entry, the press on an item (select, deselect, inspect)
//   [x] coomonremo, PanelSpliceFun, panMdFun, loopFun, funloop, allremovedfuns
//   [x] MarrSpliceFun1..8 on the rooms' spot lists
//   [x] the arrows Up_Arr (press) and Down_Arr (tap), 347 units a page
//   [x] subtakeInv: grow, burst, pause, flight, landing bounce, all under the input lock
//
// The list of held items is MyVar.array (newest first). The inventory reaches the shell (the input
// lock, sound, the play clock) through InventoryHost, which inventory/install.cpp implements on the
// shell `Ads`; the shell reaches the inventory through its InventoryPort, implemented there too.
#pragma once
#include <string>

#include "runtime/display_object.h"
#include "runtime/runtime.h"
#include "state/save_record.h"

namespace inv {

// What the inventory needs from the game shell.
class InventoryHost {
 public:
  virtual ~InventoryHost() = default;
  // The root clip holding pannals, ntxt, called, drops and panel on the room screens.
  virtual rt::Clip* inventoryRoot() = 0;
  virtual void DisabledFunc() = 0;  // input lock on
  virtual void EnabledFunc() = 0;   // input lock off
  virtual void playSound(const std::string& asset) = 0;
  // The end of play at the final door: the play clock stops and the game counts as finished.
  virtual void stopPlayClock() = 0;
  virtual void markGameFinished() = 0;
};

class Inventory {
 public:
  // The stage point where the pick-up animation brings an item, and where it lands.
  static constexpr double kCentreX = 390, kCentreY = 200;
  static constexpr double kSlotX = 40, kSlotY = 81;  // slot 0 of the strip (scenes/inventory)
  static constexpr double kPage = 347;          // one scroll step: five slots
  // A player can hold up to 28 items at once, slots 0 to 27 on six pages. Up_Arr works while
  // content is above kLowestScroll, which lies 88 units short of the last page (-1735): the press
  // that reaches the last page is taken, the next one is not.
  static constexpr int kMostHeld = 28;
  static constexpr int kPages = (kMostHeld + 4) / 5;
  static constexpr double kLastPage = -(kPages - 1) * kPage;
  static constexpr double kLowestScroll = kLastPage + 88;
  static constexpr double kOffStage = -500;

  explicit Inventory(InventoryHost& host) : host_(host) {}

  // The inventory's own fields: the item clip pressed last and its number (both travel in the
  // save record, under these names), where the last pick-up was pressed, and the count of the
  // pick-up's opening tweens that have completed.
  rt::Ref<rt::DisplayObject> anothermov;
  int ans = 0;
  rt::Point touchPoint;
  int zm = 0;

  void resetFields();  // the fields above, for the shell's per-game reset
  // The inventory's part of the save record: "ans" (checked as an item number) and "anothermov"
  // (a live object: written empty, emptied on load).
  game::Record recordPart();

  // Set-up of the strip on the first room screen of a game.
  void inventrys();
  void restore();  // caption off, inventrys, layout of MyVar.array, the arrows armed

  // Selection and removal.
  void pannalscontentclicks(rt::DisplayObject& item);
  void coomonremo();
  void PanelSpliceFun(int n);
  void panMdFun();
  void loopFun();
  void funloop();
  void allremovedfuns();

  // Spot lists MArr1..MArr8: removes spot n from list k.
  void MarrSpliceFun(int list, int n);
  void MarrSpliceFun1(int n) { MarrSpliceFun(1, n); }
  void MarrSpliceFun2(int n) { MarrSpliceFun(2, n); }
  void MarrSpliceFun3(int n) { MarrSpliceFun(3, n); }
  void MarrSpliceFun4(int n) { MarrSpliceFun(4, n); }
  void MarrSpliceFun5(int n) { MarrSpliceFun(5, n); }
  void MarrSpliceFun6(int n) { MarrSpliceFun(6, n); }
  void MarrSpliceFun7(int n) { MarrSpliceFun(7, n); }
  void MarrSpliceFun8(int n) { MarrSpliceFun(8, n); }

  // Scrolling.
  void armArrows();
  void upArrow();
  void downArrow();

  // The pick-up: `clip` is the pick-up that was pressed (may be null), n the item number.
  void subtakeInv(rt::DisplayObject* clip, int n);

  // Lookups, for the shell, the hotspots and the tests.
  rt::DisplayObject* content() const;
  rt::Clip* itemClip(int n) const;    // md<n>
  rt::Clip* slotMarker(int k) const;  // nn<k>
  rt::Clip* rootChild(const char* name) const;

 private:
  void layout();
  void allItemsNormal(bool dropGlow);
  void filledMarkersNormal(size_t count);
  void setCaption(int frame);  // 0: the "end" frame
  void scroll(double by);
  void joinStep();
  void flight();
  void finish();
  rt::Runtime* runtime() const;

  InventoryHost& host_;
};

}  // namespace inv
