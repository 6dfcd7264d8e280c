#include "puzzles/fruit_offering.h"

#include <string>

#include "puzzles/not_used.h"

namespace game::puzzles {

const std::vector<Offering>& offerings() {
  static const std::vector<Offering> all = {
      {67, "furit1_hitted", 2, 18, 19},
      {59, "furit2_hitted", 20, 36, 37},
      {61, "furit3_hitted", 38, 53, 54},
      {62, "furit4_hitted", 55, 73, 74},
  };
  return all;
}

FruitOffering::FruitOffering(rt::Runtime& runtime, const rt::Symbol& symbol, PieceHost& host)
    : rt::Clip(runtime, symbol), host_(host) {
  // The bowl is never disarmed: during a segment the input lock keeps it from hearing taps.
  addFrameScript(1, [this] {
    stop();
    showPlaces();
    rt::armButton(child("mc"), rt::EventType::Tap, [this] { mc_fun1(); });
  });
  for (const Offering& o : offerings()) {
    addFrameScript(o.lockFrame, [this] { host_.DisabledFunc(); });
    addFrameScript(o.releaseFrame, [this, item = o.item] {
      host_.EnabledFunc();
      itemLook(host_, item, std::nullopt, 1.0);
    });
    // Back on frame 1, the offering's place on the rim shows it accepted.
    addFrameScript(o.backFrame, [this] { gotoAndStop(1); });
  }
}

// Each offering has its place on the bowl's rim, empty until it is made, so the player sees how
// many the star lock still waits for.
void FruitOffering::showPlaces() {
  int i = 0;
  for (const Offering& o : offerings()) {
    rt::DisplayObject* found = child("place" + std::to_string(++i));
    if (rt::Clip* place = rt::asClip(found)) place->gotoAndStop(flagSet(o.flag) ? 2 : 1);
  }
}

void FruitOffering::mc_fun1() {
  for (const Offering& o : offerings()) {
    if (!itemSelected(host_, o.item)) continue;
    // The offering stays in its slot, unseen while its segment plays; the star chart's lock takes
    // the four once it opens. Offered again, it plays its segment again and counts once.
    setFlag(o.flag);
    itemLook(host_, o.item, 1, 0.0);
    host_.loopFun();  // its tile in the strip shows the offered mark from now on
    host_.playSound("object");
    gotoAndPlay(o.lockFrame);
    return;
  }
  answerNotUsed(host_, *this, child("mc"), kOfferingNeeds);
}

}  // namespace game::puzzles
