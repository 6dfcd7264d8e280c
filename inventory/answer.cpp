/*
 * Plays the reactions to a move that achieves nothing: a shake, a puff and a line of text that
 * fades, with answerNotUsed choosing among them. The shake and the line are chains of tweens, each
 * started by the end of the one before. They hold their object through rt::Ref and look at it
 * again before going on, so a chain ends quietly once its object is gone or has no runtime.
 */
#include "inventory/answer.h"

#include <string>

#include "inventory/item_table.h"
#include "runtime/display_object.h"
#include "runtime/runtime.h"
#include "runtime/tweens.h"

namespace inv {

namespace {

constexpr const char* kHomeX = "answerHomeX";
// From a home of 100 the x runs 109, 92, 106, 96, 100 in a quarter of a second; the closing 0 is
// what brings the target back to rest.
constexpr double kShakeSteps[] = {9, -8, 6, -4, 0};  // offsets from home, one short tween each
constexpr double kShakeStepSeconds = 0.05;
constexpr double kLineShownSeconds = 1.8;
constexpr double kLineFadeSeconds = 0.5;

void shakeFrom(rt::Ref<rt::DisplayObject> target, size_t step) {
  rt::DisplayObject* o = target.get();
  if (!o || !o->runtime() || step >= std::size(kShakeSteps)) return;
  const double home = o->propNumber(kHomeX, o->x);
  o->runtime()->tweens().to(*o, kShakeStepSeconds, rt::TweenTo{}.pos(home + kShakeSteps[step], o->y),
                            rt::Ease::Linear, [target, step] { shakeFrom(target, step + 1); });
}

}  // namespace

void shake(rt::DisplayObject& target) {
  // The first shake keeps where it rests, so a tap in the middle of a shake does not move it.
  if (!target.hasProp(kHomeX)) target.setProp(kHomeX, target.x);
  shakeFrom(rt::Ref<rt::DisplayObject>(&target), 0);
}

void puff(rt::DisplayObject& cloud) {
  if (!cloud.runtime()) return;
  cloud.alpha = 0.9;
  cloud.setScale(0.6);
  cloud.runtime()->tweens().to(cloud, 0.6, rt::TweenTo{}.scale(1.25).fade(0), rt::Ease::QuadOut);
}

bool say(rt::DisplayObject& view, std::string_view line) {
  rt::DisplayObject* strip = view.child("say");
  rt::TextField* text = strip ? strip->childAs<rt::TextField>("line") : nullptr;
  if (!text || !strip->runtime()) return false;
  text->setText(std::string(line));
  strip->alpha = 1;
  // Shown for a while, then faded: a later line takes the strip's alpha over and starts anew.
  rt::Ref<rt::DisplayObject> held(strip);
  // The alpha is already 1, so this tween changes nothing to the eye and serves as the waiting
  // time before the fade.
  strip->runtime()->tweens().to(*strip, kLineShownSeconds, rt::TweenTo{}.fade(1), rt::Ease::Linear, [held] {
    if (rt::DisplayObject* s = held.get(); s && s->runtime())
      s->runtime()->tweens().to(*s, kLineFadeSeconds, rt::TweenTo{}.fade(0), rt::Ease::Linear);
  });
  return true;
}

bool anyItemSelected(const std::function<rt::Clip*(int)>& itemClip) {
  // Frame 2 is the selected look of an item clip.
  for (const inv::Item& item : inv::kItems)
    if (rt::Clip* md = itemClip(item.number); md && md->currentFrame() == 2) return true;
  return false;
}

bool answerNotUsed(rt::DisplayObject* shaken, rt::DisplayObject* cloud, rt::DisplayObject* view, bool wrongItem,
                   std::string_view needs) {
  // With nothing selected and words to show, only the line appears. With no words either, the
  // shake is the whole answer and the result is true, as no line was due.
  if (wrongItem || needs.empty())
    if (shaken) shake(*shaken);
  if (wrongItem && cloud) puff(*cloud);
  const std::string_view line = wrongItem ? kDoesNotFit : needs;
  if (line.empty()) return true;
  return view && say(*view, line);
}

}  // namespace inv
