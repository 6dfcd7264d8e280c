/*
 * Turns taps and drags into the puzzle's progress. In the assembly a press on a piece makes
 * down_fun attach two stage listeners; enter_fun then moves the piece and tests its target frame
 * by frame, and the drag ends in snapIn or in up_fun, which both drop the listeners and let
 * checkfun count. The clips carry the working state as properties, num, dx, dy and ind on a piece
 * and hit on its picture, so Fun must have run before a press.
 */
#include "puzzles/five_piece.h"

#include "puzzles/not_used.h"
#include "runtime/runtime.h"
#include "state/my_var.h"

namespace game::puzzles {


FivePiece::FivePiece(rt::Runtime& runtime, const rt::Symbol& symbol, SwapPiecesHost& host)
    : rt::Clip(runtime, symbol), host_(host) {
  addFrameScript(1, [this] {
    stop();
    if (allPlaced()) return gotoAndStop("end1");
    // The clip may be built again after some pieces went in, so the sockets are redrawn from the
    // flags.
    for (int i = 1; i <= kPieces; ++i) {
      bool* placed = swap_pieces::numberedFlag("pz", i);
      rt::Clip* socket = part("s" + std::to_string(i));
      if (placed && *placed && socket) socket->gotoAndStop(2);
    }
    rt::armButton(part("mc2"), rt::EventType::Tap, [this] { mc2_fun1(); });
  });
  addFrameScript(2, [this] {
    stop();
    dragged = false;
    if (MyVar::open9) return gotoAndStop("end");
    Fun();
  });
  addFrameScript(3, [this] { stop(); });
}

FivePiece::~FivePiece() { detachStage(); }

rt::Clip* FivePiece::part(const std::string& childName) const {
  rt::DisplayObject* o = child(childName);
  return rt::asClip(o);
}

bool FivePiece::allPlaced() {
  for (int i = 1; i <= kPieces; ++i) {
    bool* placed = swap_pieces::numberedFlag("pz", i);
    if (!placed || !*placed) return false;
  }
  return true;
}

void FivePiece::checks() {
  if (allPlaced()) gotoAndStop("end1");
}

// The first selected item of the range wins and the method returns, so one tap places at most one
// piece. With item 41 selected, i is 3 (39 + 3 - 1), so the third pz flag is set and s3 goes to
// frame 2.
void FivePiece::mc2_fun1() {
  for (int i = 1; i <= kPieces; ++i) {
    const int item = kFirstPiece + i - 1;
    if (!swap_pieces::isSelected(host_, item)) continue;
    if (bool* flag = swap_pieces::numberedFlag("pz", i)) *flag = true;
    swap_pieces::useSelected(host_, item);
    if (rt::Clip* socket = part("s" + std::to_string(i))) socket->gotoAndStop(2);
    return;
  }
  answerNotUsed(host_, *this, part("mc2"), kTrayNeeds);
}

void FivePiece::Fun() {
  for (int i = 1; i <= kPieces; ++i) {
    const std::string n = std::to_string(i);
    if (rt::Clip* picture = part("m" + n)) {
      picture->visible = false;
      picture->setProp("hit", false);
    }
    if (rt::Clip* target = part("hit" + n)) target->setScale(kTargetScale);
    rt::Clip* piece = part("d" + n);
    if (!piece) continue;
    piece->setProp("num", i);
    // Home position and depth are noted before a drag can change them; up_fun puts the piece back
    // from these.
    piece->setProp("dx", piece->x);
    piece->setProp("dy", piece->y);
    piece->setProp("ind", childIndex(piece));
    piece->mouseChildren = false;
    rt::armButton(piece, rt::EventType::Press, [this, piece] { down_fun(*piece); });
  }
}

void FivePiece::down_fun(rt::Clip& piece) {
  // A second touch-down with no release between (a touch screen's lost up) leaves no piece stranded.
  if (rt::Clip* held = clip.get(); dragged && held && held != &piece) {
    setChildIndex(held, held->propInt("ind", childIndex(held)));
    held->x = held->propNumber("dx", held->x);
    held->y = held->propNumber("dy", held->y);
  }
  clip.reset(&piece);
  setChildIndex(&piece, numChildren() - 1);
  dragged = true;
  rt::DisplayObject& stage = runtime_->stage();
  // The stage keeps its listeners beyond this clip; the clip takes them away when it goes.
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  auto with = [self](void (FivePiece::*step)()) {
    return [self, step](rt::Event&) {
      if (auto alive = self.lock()) (static_cast<FivePiece*>(alive.get())->*step)();
    };
  };
  // A listener id of 0 means not attached, so a second press during a drag adds no second pair.
  if (!releaseListener_) releaseListener_ = stage.on(rt::EventType::StageRelease, with(&FivePiece::up_fun));
  if (!frameListener_) frameListener_ = stage.on(rt::EventType::EnterFrame, with(&FivePiece::enter_fun));
}

void FivePiece::enter_fun() {
  rt::Clip* piece = clip.get();
  if (!piece) return detachStage();
  if (dragged) {
    // Towards the finger, in the units the piece is placed in.
    const rt::Point finger = globalToLocal(runtime_->pointer());
    // A fifth of the remaining distance each frame: 100 units off, the piece moves 20, then 16,
    // then 12.8 while the finger rests.
    piece->x += (finger.x - piece->x) * kFollow;
    piece->y += (finger.y - piece->y) * kFollow;
  }
  const int num = piece->propInt("num");
  rt::Clip* target = part("hit" + std::to_string(num));
  if (target && piece->hitTestObject(*target)) snapIn(*piece, num);
}

void FivePiece::snapIn(rt::Clip& piece, int num) {
  if (rt::Clip* picture = part("m" + std::to_string(num))) {
    picture->visible = true;
    picture->setProp("hit", true);
  }
  piece.visible = false;
  setChildIndex(&piece, piece.propInt("ind", childIndex(&piece)));
  // With the listeners gone, the release that follows does not reach up_fun, so the placed piece
  // is not sent home.
  detachStage();
  checkfun();
}

void FivePiece::up_fun() {
  if (dragged) {
    dragged = false;
    if (rt::Clip* piece = clip.get()) {
      setChildIndex(piece, piece->propInt("ind", childIndex(piece)));
      piece->x = piece->propNumber("dx", piece->x);
      piece->y = piece->propNumber("dy", piece->y);
    }
    detachStage();
  }
  checkfun();
}

// Counts pictures, not pieces: the hit property is false from Fun and true from snapIn. A missing
// picture is not counted, so the puzzle needs all five to finish.
void FivePiece::checkfun() {
  int count = 0;
  for (int i = 1; i <= kPieces; ++i)
    if (rt::Clip* picture = part("m" + std::to_string(i)); picture && picture->propInt("hit")) ++count;
  if (count < kPieces) return;
  detachRelease();
  MyVar::open9 = true;
  gotoAndStop("end");
}

void FivePiece::detachRelease() {
  if (releaseListener_ && runtime_) runtime_->stage().off(rt::EventType::StageRelease, releaseListener_);
  releaseListener_ = 0;
}

// Both ids go back to 0, so a repeated call does nothing and the next press can attach again.
void FivePiece::detachStage() {
  detachRelease();
  if (frameListener_ && runtime_) runtime_->stage().off(rt::EventType::EnterFrame, frameListener_);
  frameListener_ = 0;
}

}  // namespace game::puzzles
