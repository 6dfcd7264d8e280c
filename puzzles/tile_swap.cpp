/*
 * Plays a puzzle in stages, each on a stopped frame: spend the axe, fill the sockets with toys,
 * swap tile pictures into order, take the reward. Frame scripts arm the taps; the handlers set
 * MyVar flags and move the timeline, and those flags let a clip built anew skip finished stages.
 * During a swap temp and secondclip hold the two tiles and correctCount counts finished tweens;
 * input stays locked until endFun has cleared them.
 */
#include "puzzles/tile_swap.h"

#include <algorithm>

#include "inventory/answer.h"
#include "puzzles/not_used.h"
#include "runtime/runtime.h"
#include "state/my_var.h"

namespace game::puzzles {


Socket::Socket(rt::Runtime& runtime, const rt::Symbol& symbol) : rt::Clip(runtime, symbol) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] {
    stop();
    // Reaching frame 2 is what tells the owner a socket is filled, so the last toy moves the
    // puzzle on without a test in mc2_fun1.
    if (auto* owner = dynamic_cast<SocketOwner*>(parent())) owner->checks();
  });
}

TileSwap::TileSwap(rt::Runtime& runtime, const rt::Symbol& symbol, SwapPiecesHost& host)
    : rt::Clip(runtime, symbol), host_(host) {
  addFrameScript(1, [this] {
    stop();
    if (MyVar::axe_hitted) return gotoAndStop("s1");
    rt::armButton(part("mc"), rt::EventType::Tap, [this] { mc_fun1(); });
  });
  addFrameScript(2, [this] { host_.DisabledFunc(); });
  addFrameScript(3, [this] { host_.EnabledFunc(); });
  addFrameScript(4, [this] {
    stop();
    if (allToysPlaced()) return gotoAndStop("s3");
    rt::armButton(part("mc1"), rt::EventType::Tap, [this] { mc1_fun1(); });
  });
  addFrameScript(5, [this] {
    stop();
    if (allToysPlaced()) return gotoAndStop("s3");
    for (int i = 1; i <= kTiles; ++i) {
      bool* placed = swap_pieces::numberedFlag("toy", i);
      rt::Clip* socket = part("s" + std::to_string(i));
      // Frame 2 makes the socket call checks(). At least one toy is still missing here, as tested
      // above, so that call does not move the puzzle on.
      if (placed && *placed && socket) socket->gotoAndStop(2);
    }
    rt::armButton(part("mc2"), rt::EventType::Tap, [this] { mc2_fun1(); });
  });
  addFrameScript(6, [this] {
    stop();
    // Index 0 is padding because tiles count from 1: tile 2 starts on picture 3 and tile 3 on
    // picture 2.
    frmArr = {0, 1, 3, 2, 4};
    // The tiles stand in a row: only neighbours swap.
    nextArr = {{}, {2}, {1, 3}, {2, 4}, {3}};
    correctCount = 0;
    glow = rt::Glow{rt::Color{255, 255, 255, 255}, 10, 1};
    if (MyVar::puzzlesolved1) return gotoAndStop("end");
    lovefun();
  });
  addFrameScript(7, [this] { host_.DisabledFunc(); });
  addFrameScript(10, [this] { host_.EnabledFunc(); });
  addFrameScript(11, [this] {
    // Has to be read before stop(), which ends the playing it asks about.
    const bool played = isPlaying();  // reached from the success animation, not from "s3"
    stop();
    // Built anew on a solved puzzle, the tiles would show their first picture each: they show
    // the pictures in the order that solved it.
    for (int i = 1; i <= kTiles; ++i)
      if (rt::Clip* t = tile(i)) t->gotoAndStop(kSolved[i]);
    rt::Clip* reward = part("pt1");
    if (!reward) return;
    if (MyVar::magnut_taken) {
      reward->visible = false;
      return;
    }
    rt::armButton(reward, rt::EventType::Press, [this] { pt1_fun_2(); });
    if (!played) return;
    // The magnet comes up out of its compartment rather than simply being there.
    const double s = reward->scaleX;
    // The placed scale is saved first so the tween ends on it: a scale of 1 drops to 0.4 and grows
    // back to 1.
    reward->setScale(s * 0.4);
    runtime_->tweens().to(*reward, 0.35, rt::TweenTo{}.scale(s), rt::Ease::BounceOut);
  });
}

rt::Clip* TileSwap::part(const std::string& childName) const {
  rt::DisplayObject* o = child(childName);
  return rt::asClip(o);
}

bool TileSwap::allToysPlaced() {
  for (int i = 1; i <= kTiles; ++i) {
    bool* placed = swap_pieces::numberedFlag("toy", i);
    if (!placed || !*placed) return false;
  }
  return true;
}

void TileSwap::checks() {
  if (allToysPlaced()) gotoAndStop("s3");
}

void TileSwap::mc_fun1() {
  if (!swap_pieces::isSelected(host_, kAxeItem)) return answerNotUsed(host_, *this, part("mc"), kRopeNeeds);
  rt::disarmButton(part("mc"), rt::EventType::Tap);
  MyVar::axe_hitted = true;
  swap_pieces::useSelected(host_, kAxeItem);
  gotoAndPlay(2);
}

void TileSwap::mc1_fun1() { gotoAndStop(5); }

void TileSwap::mc2_fun1() {
  for (const Toy& toy : kToys) {
    if (!swap_pieces::isSelected(host_, toy.item)) continue;
    // The flag must be set before the socket goes to frame 2, since the socket's script calls
    // checks(), which reads the flags.
    if (bool* flag = swap_pieces::numberedFlag("toy", toy.socket)) *flag = true;
    swap_pieces::useSelected(host_, toy.item);
    if (rt::Clip* socket = part("s" + std::to_string(toy.socket))) socket->gotoAndStop(2);
    return;
  }
  answerNotUsed(host_, *this, part("mc2"), kTrayNeeds);
}

void TileSwap::lovefun() {
  for (int i = 1; i <= kTiles; ++i) {
    rt::Clip* t = tile(i);
    if (!t) continue;
    t->gotoAndStop(frmArr[static_cast<size_t>(i)]);
    // The number belongs to the tile's place in the row, not to its picture, and is the index into
    // nextArr. With dx and dy, the home position, it stays fixed through every swap.
    t->setProp("num", i);
    t->setProp("dx", t->x);
    t->setProp("dy", t->y);
    t->setProp("select", false);
    t->mouseChildren = false;
    rt::armButton(t, rt::EventType::Tap, [this, t] { funs(*t); });
  }
}

void TileSwap::funs(rt::Clip& tapped) {
  clip.reset(&tapped);
  // Tapping a chosen tile again does nothing; the choice is not dropped.
  if (tapped.propInt("select")) return;
  rt::Clip* first = temp.get();
  if (!first) {
    temp.reset(&tapped);
    tapped.setProp("select", true);
    tapped.glow = glow;
    return;
  }
  // A second tile is held only while a swap runs, so a third tap cannot disturb it.
  if (secondclip) return;
  // With tile 2 chosen first the neighbours are 1 and 3, so a tap on 4 is refused.
  const auto& neighbours = nextArr.at(static_cast<size_t>(first->propInt("num")));
  if (std::find(neighbours.begin(), neighbours.end(), tapped.propInt("num")) == neighbours.end()) {
    // Only a neighbour swaps, and the selection holds: the far tile shakes its refusal.
    inv::shake(tapped);
    return;
  }
  secondclip.reset(&tapped);
  tapped.glow = glow;
  tapped.setProp("select", true);
  startSwap(*first, tapped);
}

void TileSwap::startSwap(rt::Clip& first, rt::Clip& second) {
  // Both pictures are noted before the tiles move, for endFun to exchange.
  first.setProp("fm", first.currentFrame());
  second.setProp("fm", second.currentFrame());
  host_.DisabledFunc();
  // The tweens hold only a weak reference, so one that finishes after the puzzle is gone does
  // nothing.
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  auto done = [self] {
    if (auto alive = self.lock()) static_cast<TileSwap*>(alive.get())->endFun();
  };
  rt::Tweens& tweens = runtime_->tweens();
  tweens.to(first, kSwapSeconds, rt::TweenTo{}.pos(second.x, second.y), rt::Ease::QuadOut, done);
  tweens.to(second, kSwapSeconds, rt::TweenTo{}.pos(first.x, first.y), rt::Ease::QuadOut, done);
}

void TileSwap::endFun() {
  // Both tweens report here: the first raises the count to 1 and returns, the second reaches 2 and
  // finishes the swap.
  if (++correctCount < 2) return;
  rt::Clip* first = temp.get();
  rt::Clip* second = secondclip.get();
  for (rt::Clip* t : {first, second}) {
    if (!t) continue;
    // Each tile goes back to its home position, so its number and neighbours still match where it
    // stands.
    t->x = t->propNumber("dx", t->x);
    t->y = t->propNumber("dy", t->y);
    t->glow.reset();
    t->setProp("select", false);
  }
  // The pictures change places; the tiles stay where they are.
  if (first && second) {
    // Tile 2 on picture 3 and tile 3 on picture 2 end up showing 2 and 3.
    const int firstFrame = first->propInt("fm", first->currentFrame());
    first->gotoAndStop(second->propInt("fm", second->currentFrame()));
    second->gotoAndStop(firstFrame);
  }
  temp.reset();
  secondclip.reset();
  correctCount = 0;
  // Unlocking comes before checkFun, which locks again when the puzzle is solved; the other way
  // round, that lock would be lost at once.
  host_.EnabledFunc();
  checkFun();
}

void TileSwap::checkFun() {
  for (int i = 1; i <= kTiles; ++i) {
    rt::Clip* t = tile(i);
    if (!t || t->currentFrame() != kSolved[i]) return;
  }
  // The right order alone does not solve the puzzle: without this flag the tiles stay armed and
  // nothing is recorded.
  if (!MyVar::vall2_hitted) return;
  for (int i = 1; i <= kTiles; ++i) rt::disarmButton(tile(i), rt::EventType::Tap);
  // Recorded before the delay, so leaving the room during it still leaves the puzzle solved.
  MyVar::puzzlesolved1 = true;
  host_.MarrSpliceFun3(kHarpSpot);
  host_.funloop();
  host_.DisabledFunc();
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  // Copied out of the puzzle because the timeout may need to unlock input after the puzzle is
  // gone; the host itself must still exist then.
  SwapPiecesHost* host = &host_;
  runtime_->setTimeout(kSuccessDelayMs, [self, host] {
    auto alive = self.lock();
    // Gone with its room in the meantime: the lock it raised must not outlive it.
    if (!alive || !alive->onStage()) return host->EnabledFunc();
    static_cast<TileSwap*>(alive.get())->gotoAndPlay("ss");
  });
}

void TileSwap::pt1_fun_2() {
  rt::Clip* reward = part("pt1");
  MyVar::magnut_taken = true;
  rt::disarmButton(reward, rt::EventType::Press);
  host_.subtakeInv(reward, kRewardItem);
  // The reward is the only pick-up here, so its spot retires at once, with no check for others.
  swap_pieces::retireSpot(*this, kRetireSpot);
}

}  // namespace game::puzzles
