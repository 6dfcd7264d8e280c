// The rooms' view of the game state in MyVar. The shell derives from it and adds its own
// operations (the root, the arrow targets, sound, the first-entry setup, the rate button).
#pragma once
#include "rooms/rooms_host.h"

namespace game::rooms {

class MyVarRoomsHost : public RoomsHost {
 public:
  std::vector<int> spotList(int n) const override;
  void setSpotList(int n, const std::vector<int>& spots) override;
  int topCount() const override;
  void setTopCount(int k) override;
  bool hitClip() const override;
  void setHitClip(bool open) override;
  void setDownNum(int value) override;
  void setZoomCount(const std::string& label) override;
  void setLastFrame(int frame) override;
  int heldItemCount() const override;
};

}  // namespace game::rooms
