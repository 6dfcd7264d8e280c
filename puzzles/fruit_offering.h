// The fruit offering: a bowl that takes any of four offerings (the egg, the rose, the coconut,
// the bananas). An offering is accepted with a chime and a short segment; its place on the rim
// fills and stays filled, and the offering stays in the inventory, its tile marked as offered.
// Offering one twice plays its segment again and changes nothing else. The four flags are what
// the star chart's four-dial lock waits for; it takes the four when it opens. Anything else is
// refused as every target refuses a wrong item.
#pragma once
#include <vector>

#include "puzzles/locks_and_set_pieces_host.h"
#include "runtime/display_object.h"

namespace game::puzzles {

struct Offering {
  int item;
  const char* flag;
  int lockFrame, releaseFrame, backFrame;  // segment: input lock, release, back to frame 1
};

// What the bowl says to a tap that brings no offering.
inline constexpr const char* kOfferingNeeds = "Four outlines on the rim wait for offerings.";

// In the order a tap tests them.
const std::vector<Offering>& offerings();

class FruitOffering : public rt::Clip {
 public:
  FruitOffering(rt::Runtime& runtime, const rt::Symbol& symbol, PieceHost& host);
  void mc_fun1();  // tap on the bowl
  void showPlaces();  // fills the rim places of the offerings made

 private:
  PieceHost& host_;
};

}  // namespace game::puzzles
