#include "puzzles/final_door.h"

#include "state/my_var.h"

namespace game::puzzles {

using game::MyVar;

FinalDoor::FinalDoor(rt::Runtime& runtime, const rt::Symbol& symbol, FinalDoorHost& host)
    : rt::Clip(runtime, symbol), host_(host) {
  addFrameScript(1, [this] {
    stop();
    if (MyVar::open14) {
      gotoAndStop("end");
    } else if (MyVar::gold_hitted) {
      // Set before the animation starts, so a door built again meanwhile shows itself open and
      // never ends the game twice.
      MyVar::open14 = true;
      gotoAndPlay(kFirstOpeningFrame);
    }
  });
  addFrameScript(kEndFrame, [this] { stop(); });
  addFrameScript(kFirstOpeningFrame, [] { MyVar::open14 = true; });
  addFrameScript(kLockFrame, [this] {
    host_.DisabledFunc();
    host_.hideLeftButton();
  });
  addFrameScript(kLastFrame, [this] {
    stop();
    host_.EnabledFunc();
    host_.allremovedfuns();
    host_.toEndPage();
  });
}

}  // namespace game::puzzles
