/*
 * Turns a press made while input is locked into a visible answer. The constructor subscribes to
 * the stage's presses, and answer() drops those that come without the lock; for the rest it puts a
 * ring at the point, built on first need and then reused, and dims the strip. The destructor takes
 * back the subscription and the ring.
 */
#include "shell/busy_sign.h"

#include <memory>

namespace game {

BusySign::BusySign(rt::Runtime& runtime, rt::Clip& root) : runtime_(runtime), root_(root) {
  rt::DisplayObject& stage = runtime.stage();
  stage_.reset(&stage);
  listener_ = stage.on(rt::EventType::StagePress, [this](rt::Event& e) { answer(e.stageX, e.stageY); });
}

BusySign::~BusySign() {
  rt::DisplayObject* stage = stage_.get();
  if (!stage) return;
  stage->off(rt::EventType::StagePress, listener_);
  if (rt::Clip* ring = ring_.get(); ring && ring->parent() == stage) stage->removeChild(ring);
}

void BusySign::answer(double x, double y) {
  rt::DisplayObject* stage = stage_.get();
  if (!stage || !runtime_.inputLocked()) return;
  ++shown_;
  // The ring stands above the whole game, on the stage, and takes no touch itself.
  rt::Clip* ring = ring_.get();
  // With no such symbol in the library the ring stays null, and the strip still dims.
  if (!ring) {
    if (const rt::Symbol* symbol = runtime_.library().find(kRingSymbol)) {
      auto made = std::make_shared<rt::Clip>(runtime_, *symbol);
      made->name = "busysign";
      made->mouseEnabled = false;
      made->mouseChildren = false;
      stage->addChild(made);
      made->enter();
      ring_.reset(made.get());
      ring = made.get();
    }
  }
  if (ring) {
    ring->x = x;
    ring->y = y;
    // The last tween left a reused ring at scale 1.3 and alpha 0, so without this reset it would
    // stay unseen.
    ring->scaleX = ring->scaleY = 0.6;
    ring->alpha = 1;
    ring->visible = true;
    rt::TweenTo grow;
    grow.scale(1.3).fade(0);
    runtime_.tweens().to(*ring, kRingSeconds, grow, rt::Ease::Linear);
  }
  if (rt::DisplayObject* strip = root_.child("pannals")) {
    strip->alpha = kDimAlpha;
    rt::TweenTo back;
    back.fade(1);
    runtime_.tweens().to(*strip, kDimSeconds, back, rt::Ease::QuadOut);
  }
}

}  // namespace game
