// escape-script's `swipe` and `hold`: a drag between two points of the stage and a long press on
// one, for what has no name to aim at.
#include <algorithm>
#include <cmath>

#include "app/script/commands.h"
#include "app/script/script.h"

namespace {

using script::Args;
using script::Context;
using script::ScriptError;

// Registers two gestures aimed at raw stage points. Both check all their numbers before the
// pointer goes down, so a bad argument never leaves a finger on the stage, and both lift it at the
// last point.
void registerGestureCommands() {
  script::addCommand("swipe", "swipe X Y X Y [MS]", [](Context& ctx, const Args& a) {
    a.expectCount(4, 5);
    const rt::Point from{a.number(0), a.number(1)}, to{a.number(2), a.number(3)};
    const double ms = a.size() == 5 ? a.number(4) : 250;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(ms >= 0 && ms <= 60000)) throw ScriptError("'swipe': MS takes 0 to 60000");
    for (rt::Point p : {from, to})
      if (!(p.x >= 0 && p.x < rt::kStageWidth && p.y >= 0 && p.y < rt::kStageHeight))
        throw ScriptError("'swipe': both points must lie on the stage");
    ctx.pointerDown(from);
    // Even 0 ms gives one step, so a move to the end point always comes before the release. With 4
    // steps t runs 0.25, 0.5, 0.75, 1.
    const int steps = std::max(1, static_cast<int>(std::lround(ms / rt::kTickMs)));
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      ctx.pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    ctx.pointerUp(to);
  });
  script::addCommand("hold", "hold X Y MS", [](Context& ctx, const Args& a) {
    a.expectCount(3, 3);
    const rt::Point p{a.number(0), a.number(1)};
    const double ms = a.number(2);
    if (!(ms >= 0 && ms <= 60000)) throw ScriptError("'hold': MS takes 0 to 60000");
    if (!(p.x >= 0 && p.x < rt::kStageWidth && p.y >= 0 && p.y < rt::kStageHeight))
      throw ScriptError("'hold': the point must lie on the stage");
    ctx.pointerDown(p);
    // The clock runs while the pointer is down, which is what makes this a long press.
    ctx.wait(ms);
    ctx.pointerUp(p);
  });
}

}  // namespace

void script::addGestureCommands() { registerGestureCommands(); }
