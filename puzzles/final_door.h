// The final door of the observatory. It has no target of its own: each time it is built it reads
// the flags. Once the anvil has taken the last item (`gold_hitted`) it opens, under the input lock,
// and its last frame ends the game on the end page. Opened once (`open14`), it stays open.
//
// Timeline: 1 closed (tests the flags), 2 "end" (open), 3 `open14` again, 4 the lock goes on and
// the left arrow goes, 5..78 the opening, 79 the lock off, the end of play, the end page.
#pragma once
#include "runtime/display_object.h"

namespace game::puzzles {

// What the door needs from the game shell.
class FinalDoorHost {
 public:
  virtual ~FinalDoorHost() = default;
  virtual void DisabledFunc() = 0;
  virtual void EnabledFunc() = 0;
  virtual void hideLeftButton() = 0;
  // `allremovedfuns`: the play clock stops, the game counts as finished, the items stop reacting.
  virtual void allremovedfuns() = 0;
  virtual void toEndPage() = 0;  // the root to "finalpages"
};

class FinalDoor : public rt::Clip {
 public:
  static constexpr int kEndFrame = 2, kFirstOpeningFrame = 3, kLockFrame = 4, kLastFrame = 79;
  FinalDoor(rt::Runtime& runtime, const rt::Symbol& symbol, FinalDoorHost& host);

 private:
  FinalDoorHost& host_;
};

}  // namespace game::puzzles
