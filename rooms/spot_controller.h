// A room's spots. The down-button clip `downclip` holds the room's down button `Down_btn` and its
// spot controller `dor`; the controller holds the hit areas d1..dS and the close-up views m1..mS.
//
// A hit area shows frame 1 while its spot can be opened and frame 2 otherwise. A close-up view is
// closed on frame 1 and open on frame 2, where it holds the spot's hotspots and puzzles as direct
// children: they reach the controller as their parent's parent. Which spots can still be opened
// is the room's spot list in the game state, so it outlives the room and goes into the save.
#pragma once
#include <map>
#include <memory>

#include "rooms/room_table.h"
#include "rooms/rooms_host.h"
#include "runtime/display_object.h"
#include "runtime/symbol.h"

namespace game::rooms {

class SpotController : public rt::Clip {
 public:
  SpotController(rt::Runtime& runtime, const rt::Symbol& symbol, RoomsHost& host,
                 const RoomInfo& room, const SpotListInfo& list);

  // List the spots: hit-area looks and handlers from the spot list.
  void MoveFun1();
  // Re-open check: open spot TopCount if it is in the list.
  void TopcountFun();
  // Tap on a hit area.
  void m_fun1(rt::Event& event);
  // Raise the open close-up view above the other children and show it open.
  void setFun();
  // Close the open spot and list again.
  void endFun();
  // Retire spot k: it leaves the list and its hit area stops opening anything.
  void arrSpliceFun(int k);
  // Make spot k available and list again.
  void addObjFun(int k);

  rt::Ref<rt::Clip> mclip;  // the close-up view opened last
  rt::Ref<rt::Clip> dclip;  // its hit area

  const RoomInfo& room() const { return room_; }
  const SpotListInfo& listInfo() const { return list_; }

 private:
  rt::Clip* hitArea(int k) const;
  rt::Clip* view(int k) const;
  void openSpot(rt::Clip* area, rt::Clip* closeUp, int k);
  void setNavigation(bool arrowsShown);
  // After entry: an open spot recorded that this room could not reopen is forgotten.
  void settleSavedSpot();

  RoomsHost& host_;
  const RoomInfo& room_;
  const SpotListInfo& list_;
  std::map<int, rt::ListenerId> armed_;  // spot -> m_fun1 listener on its hit area
};

class DownClip : public rt::Clip {
 public:
  DownClip(rt::Runtime& runtime, const rt::Symbol& symbol, RoomsHost& host);
  // Tap on the room's down button: close the open spot.
  void dfun(rt::Event& event);

 private:
  RoomsHost& host_;
};

}  // namespace game::rooms
