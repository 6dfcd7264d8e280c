// The behaviour classes of the hotspot kinds. Each class attaches its frame scripts when it is
// made and reads its row (flags, items, spot, unlock frame) from the table by its instance name
// when its first frame is entered, so one class serves every clip of its kind.
//
//   UseItemTarget   a selected item used on `mc`/`mc2`: plain, without reward, closes its spot,
//                   item stays, shared item (the knife group, the crowbar group)
//   InstantOpener   a tap opens it; reward on frame 2
//   AnimatedOpener  a tap plays the opening from frame 2 to the unlock frame; reward on "end"
//   PickUp          an item lying ready
//   StateDisplay    two states, two pictures, three states, child switch
//   PickUpPicture   a picture of a pick-up, hidden once it is taken
//   Passage         the button into the study once the bookshelf has moved
//   ClueMarker      sets open13 whenever its first frame is shown
#pragma once
#include <functional>
#include <memory>

#include "hotspots/hotspot_table.h"
#include "hotspots/hotspots_host.h"
#include "runtime/display_object.h"
#include "runtime/symbol.h"

namespace game::hotspots {

// Common to every kind: the row found by the instance name, arming of children, the reward.
class Hotspot : public rt::Clip {
 public:
  Hotspot(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host);
  // The row of this instance, or nullptr (with a trace line) for a name the table lacks.
  const HotspotRow* row();

 protected:
  rt::Clip* childClip(std::string_view name) const;
  void arm(std::string_view child, rt::EventType type, std::function<void()> handler);
  void disarm(std::string_view child, rt::EventType type);
  void hide(std::string_view child, std::string_view whenFlag);
  // The reveal frame of targets and openers: the reward hidden if taken, else armed for presses.
  void revealReward();
  // The press on the reward or pick-up `pt1`.
  void pt1_fun_2();
  // Retire the row's spot in the controller, the parent's parent.
  void retireSpot();
  rt::DisplayObject* controller() const;
  // A floor marker (display or picture) answers a tap with what it marks, in the room's answer
  // strip; it changes nothing and keeps no button look.
  void answerWhatItMarks();

  HotspotsHost& host_;

 private:
  const HotspotRow* row_ = nullptr;
  bool looked_ = false;
};

class UseItemTarget : public Hotspot {
 public:
  UseItemTarget(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host);
  // A target taken off the stage before its unlock frame gives the used item its look back.
  ~UseItemTarget() override;
  void mc_fun1();  // the tap on the target (`mc2_fun1` for the targets whose child is mc2)

 private:
  void answerNotUsed(const HotspotRow& r);
  void unlockFrame();
  void showHiddenItem();
  rt::Ref<rt::Clip> hiddenItem_;  // the used item, transparent until the unlock frame
};

class Opener : public Hotspot {
 public:
  Opener(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host, bool animated);
  void mc_fun1();

 private:
  bool animated_;
};

class PickUp : public Hotspot {
 public:
  PickUp(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host);
};

class StateDisplay : public Hotspot {
 public:
  StateDisplay(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host);
};

class PickUpPicture : public Hotspot {
 public:
  PickUpPicture(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host);
};

class Passage : public Hotspot {
 public:
  Passage(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host);
  void but_fun();

 private:
  void watchFlag();  // shown while its flag is still unset: opens, fading in, the moment it is set
  rt::ListenerId watching_ = 0;
};

class ClueMarker : public Hotspot {
 public:
  ClueMarker(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host);
};

// Room scenery that plays no part but looks as if it might: a tap gets a line in the room's
// answer strip, and nothing else happens. Its words are looked up by its instance name.
class Remark : public rt::Clip {
 public:
  Remark(rt::Runtime& runtime, const rt::Symbol& symbol);
  static std::string_view wordsFor(std::string_view name);  // empty for a name without words
};

// Registers every kind's class under its behaviour name, with the children it always needs.
void addHotspotBehaviours(rt::BehaviourRegistry& registry, std::shared_ptr<HotspotsHost> host);

}  // namespace game::hotspots
