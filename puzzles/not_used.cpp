/*
 * Hands a tap that did not fit to inv::answerNotUsed, with the target, its "puff" child and the
 * close-up view; when that returns false, a trace line names the piece instead.
 */
#include "puzzles/not_used.h"

#include <string>

#include "inventory/answer.h"
#include "runtime/runtime.h"

namespace game::puzzles {

void answerNotUsed(PuzzleHost& host, rt::DisplayObject& piece, rt::DisplayObject* target, std::string_view needs) {
  const bool wrongItem = inv::anyItemSelected([&host](int n) { return host.itemClip(n); });
  rt::DisplayObject* cloud = target ? target->child("puff") : nullptr;
  if (inv::answerNotUsed(target, cloud, piece.parent(), wrongItem, needs)) return;
  if (rt::Runtime* r = piece.runtime())
    r->trace("'" + piece.name + "': its close-up has no answer strip 'say' for a move that did not fit");
}

}  // namespace game::puzzles
