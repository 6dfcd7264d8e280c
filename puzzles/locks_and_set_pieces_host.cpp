/*
 * Small steps over the inventory strip, the named flags and the room's display tree. Selection and
 * looks go through the clips the host returns, flags are looked up by name in MyVar, and
 * putItemFirst edits MyVar::array directly. A lookup that finds nothing reads as unselected or
 * unset, or leaves the step undone.
 */
#include "puzzles/locks_and_set_pieces_host.h"

#include <algorithm>

#include "rooms/spot_controller.h"
#include "state/my_var.h"

namespace game::puzzles {

bool itemSelected(PieceHost& host, int n) {
  rt::Clip* item = host.itemClip(n);
  return item && item->currentFrame() == 2;
}

void itemLook(PieceHost& host, int n, std::optional<int> frame, std::optional<double> alpha) {
  rt::Clip* item = host.itemClip(n);
  if (!item) return;
  if (frame) item->gotoAndStop(*frame);
  if (alpha) item->alpha = *alpha;
}

bool flagSet(const char* name) {
  const bool* flag = MyVar::flag(name);
  return flag && *flag;
}

void setFlag(const char* name) {
  if (bool* flag = MyVar::flag(name)) *flag = true;
}

bool allSet(const std::vector<const char*>& names) {
  return std::all_of(names.begin(), names.end(), [](const char* n) { return flagSet(n); });
}

void putItemFirst(int n) {
  auto& list = MyVar::array;
  // Each entry for n goes before the insert, so exactly one remains: 4 put first in 3, 4, 7 gives
  // 4, 3, 7. Only the list changes here.
  list.erase(std::remove_if(list.begin(), list.end(), [n](const ListItem& e) { return isItem(e, n); }), list.end());
  list.insert(list.begin(), ListItem(std::in_place_type<int>, n));
}

rooms::SpotController* controllerOf(const rt::DisplayObject& piece) {
  rt::DisplayObject* view = piece.parent();
  return view ? dynamic_cast<rooms::SpotController*>(view->parent()) : nullptr;
}

void showRoomDownButton(const rt::DisplayObject& piece, bool shown) {
  rooms::SpotController* dor = controllerOf(piece);
  rt::DisplayObject* downClip = dor ? dor->parent() : nullptr;
  if (rt::DisplayObject* down = downClip ? downClip->child("Down_btn") : nullptr) down->visible = shown;
}

}  // namespace game::puzzles
