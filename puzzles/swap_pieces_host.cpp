/*
 * Steps for puzzles that spend inventory items: selection is read from the item's frame, flags are
 * found by a name built from parts, and spots are retired through the display tree.
 */
#include "puzzles/swap_pieces_host.h"

#include "rooms/spot_controller.h"
#include "runtime/runtime.h"
#include "state/my_var.h"

namespace game::puzzles::swap_pieces {

bool isSelected(SwapPiecesHost& host, int n) {
  rt::Clip* item = host.itemClip(n);
  return item && item->currentFrame() == 2;
}

void useSelected(SwapPiecesHost& host, int n) {
  if (rt::Clip* item = host.itemClip(n)) item->gotoAndStop(1);
  host.coomonremo();
}

void retireSpot(rt::Clip& puzzle, int k) {
  rt::DisplayObject* view = puzzle.parent();
  auto* controller = view ? dynamic_cast<rooms::SpotController*>(view->parent()) : nullptr;
  if (!controller) {
    if (rt::Runtime* r = puzzle.runtime())
      r->trace("puzzle '" + puzzle.name + "' (" + puzzle.symbol().name + ") stands in no close-up view of a spot "
               "controller: spot " + std::to_string(k) + " cannot be retired");
    return;
  }
  controller->arrSpliceFun(k);
}

bool* numberedFlag(const char* prefix, int i, const char* suffix) {
  // The parts "pz", 3 and "_taken" give "pz3_taken". The result is a pointer, so callers can set
  // the flag as well as read it.
  return MyVar::flag(std::string(prefix) + std::to_string(i) + suffix);
}

}  // namespace game::puzzles::swap_pieces
