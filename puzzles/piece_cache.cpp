/*
 * Runs the iron box from closed lid to empty. The frame scripts arm the taps, mc_fun1 spends the
 * magnet and plays the opening, and pt_fun_2 hands out one piece per press. Progress lives in
 * MyVar flags, so a clip built anew jumps to "end" and hides what was taken.
 */
#include "puzzles/piece_cache.h"

#include "puzzles/not_used.h"
#include "state/my_var.h"

namespace game::puzzles {


PieceCache::PieceCache(rt::Runtime& runtime, const rt::Symbol& symbol, SwapPiecesHost& host)
    : rt::Clip(runtime, symbol), host_(host) {
  addFrameScript(1, [this] {
    stop();
    if (MyVar::magnut_hitted) return gotoAndStop("end");
    rt::armButton(part("mc"), rt::EventType::Tap, [this] { mc_fun1(); });
  });
  addFrameScript(2, [this] { host_.DisabledFunc(); });
  addFrameScript(kUnlockFrame, [this] { host_.EnabledFunc(); });
  addFrameScript(kUnlockFrame + 1, [this] {
    stop();
    for (int i = 1; i <= kPieces; ++i) {
      rt::Clip* piece = part("pt" + std::to_string(i));
      bool* taken = swap_pieces::numberedFlag("pz", i, "_taken");
      if (!piece || !taken) continue;
      if (*taken) piece->visible = false;
      else rt::armButton(piece, rt::EventType::Press, [this, i] { pt_fun_2(i); });
    }
  });
}

rt::Clip* PieceCache::part(const std::string& childName) const {
  rt::DisplayObject* o = child(childName);
  return rt::asClip(o);
}

bool PieceCache::allTaken() {
  for (int i = 1; i <= kPieces; ++i) {
    bool* taken = swap_pieces::numberedFlag("pz", i, "_taken");
    // A flag that MyVar lacks counts as not taken, so the spot is then not retired.
    if (!taken || !*taken) return false;
  }
  return true;
}

void PieceCache::mc_fun1() {
  if (!swap_pieces::isSelected(host_, kMagnetItem)) return answerNotUsed(host_, *this, part("mc"), kLidNeeds);
  rt::disarmButton(part("mc"), rt::EventType::Tap);
  MyVar::magnut_hitted = true;
  swap_pieces::useSelected(host_, kMagnetItem);
  gotoAndPlay(2);
}

void PieceCache::pt_fun_2(int i) {
  rt::Clip* piece = part("pt" + std::to_string(i));
  if (bool* taken = swap_pieces::numberedFlag("pz", i, "_taken")) *taken = true;
  rt::disarmButton(piece, rt::EventType::Press);
  // Pieces count from 1, so pt3 gives item 39 + 3 - 1 = 41. The flag is set above so that allTaken
  // counts this press too.
  host_.subtakeInv(piece, kFirstPiece + i - 1);
  if (allTaken()) swap_pieces::retireSpot(*this, kRetireSpot);
}

}  // namespace game::puzzles
