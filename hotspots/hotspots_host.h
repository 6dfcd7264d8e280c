// What the hotspots need from the rest of the game: the flags, the inventory's operations, the
// input lock, and the spot controller that holds a close-up view. The game's install fills it
// from GameContext; the tests use a small fake.
#pragma once
#include <string_view>

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace game::hotspots {

class HotspotsHost {
 public:
  virtual ~HotspotsHost() = default;

  // A flag of the game state by its name; false (and a trace line) for an unknown name.
  virtual bool flag(std::string_view name) const = 0;
  virtual void setFlag(std::string_view name) = 0;

  // The inventory item child md<n>, or nullptr; item n is selected when it shows frame 2.
  virtual rt::Clip* itemClip(int n) = 0;
  // Whether any item is selected: a target tapped with the wrong one says so. A host without
  // targets (the inspection panel's clue) may leave it.
  virtual bool anyItemSelected() { return false; }
  virtual void coomonremo() = 0;
  virtual void subtakeInv(rt::DisplayObject* clip, int n) = 0;

  virtual void DisabledFunc() = 0;  // input lock on
  virtual void EnabledFunc() = 0;   // input lock off

  // The spot controller `controller` (a hotspot's parent's parent): retire spot k; close the
  // open spot. Nothing happens when `controller` is not a spot controller.
  virtual void arrSpliceFun(rt::DisplayObject* controller, int k) = 0;
  virtual void endFun(rt::DisplayObject* controller) = 0;

  // The root, moved to a room by the passage.
  virtual rt::Clip* root() = 0;
  virtual void trace(std::string_view line) = 0;
};

}  // namespace game::hotspots
