/*
 * Runs the script of a room's frame and moves the root clip between rooms. enterRoom arms the
 * arrows and stores the room's two neighbours with the host as targets; a later press reads the
 * target back and sends the root to that frame label, whose own script enters the next room. No
 * current room is kept here, only the reference to the host.
 */
#include "rooms/navigation.h"

#include <string>

#include "runtime/button.h"
#include "runtime/display_object.h"
#include "state/item_count.h"

namespace game::rooms {

// A missing arrow, sign or text field, or a target that is no room's label, leaves the sign as it
// was.
void nameArrows(rt::Clip& root, const RoomInfo& room) {
  const std::pair<const char*, std::string_view> arrows[] = {{"Right_btn", room.right}, {"Left_btn", room.left}};
  for (const auto& [arrow, target] : arrows) {
    rt::DisplayObject* button = root.child(arrow);
    rt::DisplayObject* sign = button ? button->child("dest") : nullptr;
    const RoomInfo* to = roomByLabel(target);
    if (sign && sign->asTextField() && to) sign->asTextField()->setText(roomTitle(*to));
  }
}

// The handlers capture this object, so it must outlive them.
void Navigation::armArrows() {
  rt::Clip* root = host_.root();
  if (!root) return;
  // An arrow carries one press handler: arming it again replaces it, so a press never moves twice.
  rt::armButton(root->child("Right_btn"), rt::EventType::Press, [this](rt::Event& e) { Right_btnFun(e); });
  rt::armButton(root->child("Left_btn"), rt::EventType::Press, [this](rt::Event& e) { Left_btnFun(e); });
}

bool Navigation::enterRoom(int frame) {
  const RoomInfo* room = roomByFrame(frame);
  rt::Clip* root = host_.root();
  // Tested before anything is touched, so on failure the root is not even stopped.
  if (!room || !root) return false;
  root->stop();
  if (room->label == "main") {
    host_.wireRateButton();
    host_.firstEntrySetup();
  }
  // Above 0 a spot is open, and the spot controller hides the arrows for as long as its close-up
  // shows; showing them here would undo that.
  if (host_.topCount() <= 0) {
    for (const char* name : {"Right_btn", "Left_btn"})
      if (rt::DisplayObject* b = root->child(name)) b->visible = true;
  }
  armArrows();
  host_.setTargets(std::string(room->right), std::string(room->left));
  nameArrows(*root, *room);
  host_.setZoomCount(std::string(room->label));
  host_.setLastFrame(room->frame);
  // In the main room this is the second call. It relies on the setup doing its work once per game,
  // and covers a game whose first room is another one.
  host_.firstEntrySetup();
  return true;
}

// Sends the panel's clips back to frame 1. The two series count differently: md starts at 1 and
// runs to the item count, while nn starts at 0, so three held items mean nn0 to nn2.
void Navigation::deselect() {
  rt::Clip* root = host_.root();
  rt::DisplayObject* content = root ? root->find("pannals.content") : nullptr;
  if (!content) return;
  for (int n = 1; n <= game::kItemCount; ++n)
    if (rt::DisplayObject* md = content->child("md" + std::to_string(n)))
      if (rt::Clip* c = md->asClip()) c->gotoAndStop(1);
  const int held = host_.heldItemCount();
  for (int k = 0; k < held; ++k)
    if (rt::DisplayObject* nn = content->child("nn" + std::to_string(k)))
      if (rt::Clip* c = nn->asClip()) c->gotoAndStop(1);
}

void Navigation::Right_btnFun(rt::Event&) {
  rt::Clip* root = host_.root();
  if (!root) return;
  if (rt::DisplayObject* caption = root->child("ntxt"))
    if (rt::Clip* c = caption->asClip()) c->gotoAndStop("end");
  deselect();
  host_.playSound("Button");
  root->gotoAndStop(host_.rightTarget());
}

void Navigation::Left_btnFun(rt::Event&) {
  rt::Clip* root = host_.root();
  if (!root) return;
  host_.playSound("Button");
  root->gotoAndStop(host_.leftTarget());
}

void Navigation::Down_btnFun(rt::Event&) { host_.playSound("Button"); }

}  // namespace game::rooms
