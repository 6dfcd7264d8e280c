// The sign that the game is busy: a touch that the input lock swallows (during a pick-up's
// flight, a scroll of the strip, an animation) gets a ring at the pointer and a brief dim of the
// inventory strip, never silence. It only shows; the lock, its rules and its times are untouched.
#pragma once
#include "runtime/display_object.h"
#include "runtime/runtime.h"

namespace game {

class BusySign {
 public:
  static constexpr const char* kRingSymbol = "busy_ring";
  static constexpr double kRingSeconds = 0.6;
  static constexpr double kDimAlpha = 0.55;  // the strip's alpha at the touch
  static constexpr double kDimSeconds = 0.4;

  // Listens to the stage of `runtime` for presses; `root`, whose strip it dims, owns the sign.
  BusySign(rt::Runtime& runtime, rt::Clip& root);
  ~BusySign();
  BusySign(const BusySign&) = delete;
  BusySign& operator=(const BusySign&) = delete;

  int shown() const { return shown_; }  // how many times it has answered a touch

 private:
  void answer(double x, double y);
  rt::Runtime& runtime_;
  rt::Clip& root_;
  rt::Ref<rt::DisplayObject> stage_;
  rt::Ref<rt::Clip> ring_;
  rt::ListenerId listener_ = 0;
  int shown_ = 0;
};

}  // namespace game
