#include "inventory/inventory.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "inventory/item_marks.h"
#include "state/item_count.h"
#include "state/my_var.h"

namespace inv {

using game::MyVar;

namespace {

// Index of item n in the inventory list, or -1.
int slotOf(int n) {
  const auto& list = MyVar::array;
  for (size_t k = 0; k < list.size(); ++k)
    if (game::isItem(list[k], n)) return static_cast<int>(k);
  return -1;
}

void removeItem(game::List& list, int n) {
  auto it = std::find_if(list.begin(), list.end(), [n](const game::ListItem& e) { return game::isItem(e, n); });
  if (it != list.end()) list.erase(it);
}

void showFrame(rt::DisplayObject* object, int frame) {
  if (rt::Clip* clip = rt::asClip(object)) clip->gotoAndStop(frame);
}

int shownFrame(rt::DisplayObject* object) {
  rt::Clip* clip = rt::asClip(object);
  return clip ? clip->currentFrame() : 0;
}

// The tick on a tile whose item has been used and stays held (item_marks.h), from its flag.
void showMark(rt::Clip& item, int n) {
  for (const ItemMark& mark : kItemMarks) {
    if (mark.item != n) continue;
    const bool* flag = MyVar::flag(mark.flag);
    showFrame(item.child("offered"), flag && *flag ? 2 : 1);
  }
}

}  // namespace

rt::Runtime* Inventory::runtime() const {
  rt::Clip* root = host_.inventoryRoot();
  return root ? root->runtime() : nullptr;
}

rt::Clip* Inventory::rootChild(const char* name) const {
  rt::Clip* root = host_.inventoryRoot();
  rt::DisplayObject* child = root ? root->child(name) : nullptr;
  return rt::asClip(child);
}

rt::DisplayObject* Inventory::content() const {
  rt::Clip* panel = rootChild("pannals");
  return panel ? panel->child("content") : nullptr;
}

rt::Clip* Inventory::itemClip(int n) const {
  rt::DisplayObject* strip = content();
  rt::DisplayObject* item = strip ? strip->child("md" + std::to_string(n)) : nullptr;
  return rt::asClip(item);
}

rt::Clip* Inventory::slotMarker(int k) const {
  rt::DisplayObject* strip = content();
  rt::DisplayObject* marker = strip ? strip->child("nn" + std::to_string(k)) : nullptr;
  return rt::asClip(marker);
}

void Inventory::resetFields() {
  anothermov.reset();
  ans = 0;
  zm = 0;
  touchPoint = {};
}

game::Record Inventory::recordPart() {
  return {
      {"ans", &ans, game::check::Range(0, game::kItemCount), [this] { ans = 0; }},
      {"anothermov", game::LiveRef{&anothermov}, game::check::Live, [this] { anothermov.reset(); }},
  };
}

void Inventory::setCaption(int frame) {
  rt::Clip* caption = rootChild("ntxt");
  if (!caption) return;
  if (frame == 0) caption->gotoAndStop("end");
  else caption->gotoAndStop(frame);
}

// Every item clip back to its normal look; the press on an item also drops its glow, the removals
// that keep filters (PanelSpliceFun, panMdFun) do not.
void Inventory::allItemsNormal(bool dropGlow) {
  for (int n = 1; n <= MyVar::total; ++n) {
    rt::Clip* item = itemClip(n);
    if (!item) continue;
    item->gotoAndStop(1);
    if (dropGlow) item->glow.reset();
  }
}

void Inventory::filledMarkersNormal(size_t count) {
  for (size_t k = 0; k < count; ++k) showFrame(slotMarker(static_cast<int>(k)), 1);
}

// Each held item stands on the marker of its slot. A list longer than the strip's markers leaves
// the items past the last marker where they are: the scene gives markers for every item a player
// can hold at once.
void Inventory::layout() {
  const auto& list = MyVar::array;
  for (size_t k = 0; k < list.size(); ++k) {
    rt::Clip* item = itemClip(game::itemNumber(list[k]));
    rt::Clip* marker = slotMarker(static_cast<int>(k));
    if (!item) continue;
    if (!marker) {
      if (rt::Runtime* r = runtime()) r->trace("inventory: no slot marker nn" + std::to_string(k));
      continue;
    }
    item->x = marker->x;
    item->y = marker->y;
    showMark(*item, game::itemNumber(list[k]));
  }
}

void Inventory::inventrys() {
  for (int n = 1; n <= MyVar::total; ++n) {
    rt::Clip* item = itemClip(n);
    if (!item) continue;
    item->setProp("id", n);
    item->buttonMode = true;
    item->tabEnabled = false;
    // The press arms once: a second set-up of the same clip adds nothing.
    if (item->hasListener(rt::EventType::Press)) continue;
    item->on(rt::EventType::Press, [this](rt::Event& e) {
      if (auto target = e.currentTarget.lock()) pannalscontentclicks(*target);
    });
  }
}

void Inventory::restore() {
  setCaption(0);
  inventrys();
  layout();
  armArrows();
}

void Inventory::pannalscontentclicks(rt::DisplayObject& x) {
  host_.playSound("Button");
  anothermov.reset(&x);
  // The clip's name is md<N>.
  ans = x.name.size() > 2 ? std::atoi(x.name.c_str() + 2) : 0;
  x.alpha = 1;
  const int id = x.propInt("id", ans);
  const int slot = slotOf(id);

  if (shownFrame(&x) == 2) {
    showFrame(&x, 1);
    setCaption(0);
    if (slot >= 0) showFrame(slotMarker(slot), 1);
    allItemsNormal(true);
  } else {
    allItemsNormal(true);
    filledMarkersNormal(MyVar::array.size());
    showFrame(&x, 2);
    setCaption(id);
    if (slot >= 0) showFrame(slotMarker(slot), 2);
  }

  // An inspectable item's first press with the inspection panel closed opens the panel on its
  // frame instead; the caption and the lit slot stay.
  rt::Clip* panel = rootChild("panel");
  if (!panel || panel->currentFrame() != 1) return;
  const auto& inspectable = MyVar::InwArr;
  for (size_t i = 1; i < inspectable.size(); ++i) {
    if (!game::isItem(inspectable[i], id)) continue;
    const int frame = static_cast<int>(i) + 1;
    // A panel without that item's frame (scene data behind the item table) leaves it selected.
    if (panel->totalFrames() < frame) {
      if (rt::Runtime* r = runtime()) r->trace("inventory: inspection panel has no frame " + std::to_string(frame));
      return;
    }
    showFrame(&x, 1);
    x.glow.reset();
    panel->gotoAndStop(frame);
    return;
  }
}

void Inventory::coomonremo() {
  host_.playSound("Button");
  rt::DisplayObject* used = anothermov.get();
  showFrame(used, 1);
  if (rt::Clip* called = rootChild("called")) called->x = kOffStage;
  setCaption(0);
  const size_t filled = MyVar::array.size();
  if (used) {
    removeItem(MyVar::array, used->propInt("id", ans));
    used->x = kOffStage;
  } else if (rt::Runtime* r = runtime()) {
    r->trace("inventory: coomonremo with no item pressed");
  }
  layout();
  allItemsNormal(true);
  filledMarkersNormal(filled);
  setCaption(0);
}

void Inventory::PanelSpliceFun(int n) {
  if (rt::Clip* item = itemClip(n)) item->x = kOffStage;
  const size_t filled = MyVar::array.size();
  removeItem(MyVar::array, n);
  allItemsNormal(false);
  filledMarkersNormal(filled);
  // The caption names held items only: an inspected item consumed by its own reward (or by a
  // lock) takes its caption with it. A caption of another item stays, as everywhere else.
  if (rt::Clip* caption = rootChild("ntxt"); caption && caption->currentFrame() == n) setCaption(0);
}

void Inventory::panMdFun() {
  allItemsNormal(false);
  filledMarkersNormal(MyVar::array.size());
}

void Inventory::loopFun() {
  if (!MyVar::array.empty()) layout();
}

void Inventory::funloop() {
  layout();
  if (MyVar::array.empty()) return;
  rt::Clip* newest = itemClip(game::itemNumber(MyVar::array.front()));
  rt::Runtime* r = runtime();
  if (!newest || !r) {
    host_.EnabledFunc();
    return;
  }
  newest->setScale(0.8);
  r->tweens().to(*newest, 0.5, rt::TweenTo{}.scale(1), rt::Ease::BounceOut, [this] { host_.EnabledFunc(); });
}

void Inventory::allremovedfuns() {
  host_.stopPlayClock();
  host_.markGameFinished();
  for (int n = 1; n <= MyVar::total; ++n) {
    rt::Clip* item = itemClip(n);
    if (!item) continue;
    item->buttonMode = false;
    item->offAll(rt::EventType::Press);
  }
}

void Inventory::MarrSpliceFun(int list, int n) {
  game::FieldRef ref = MyVar::field("MArr" + std::to_string(list));
  game::List** spots = std::get_if<game::List*>(&ref);
  if (!spots) return;
  // Index 0 holds the placeholder and is never compared.
  auto& l = **spots;
  for (size_t i = 1; i < l.size(); ++i) {
    if (game::isItem(l[i], n)) {
      l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// ---- Scrolling -------------------------------------------------------------------------------

void Inventory::armArrows() {
  rt::Clip* panel = rootChild("pannals");
  rt::DisplayObject* strip = content();
  if (!panel || !strip) return;
  rt::DisplayObject* up = panel->child("Up_Arr");
  rt::DisplayObject* down = panel->child("Down_Arr");
  if (up && strip->y > kLowestScroll) {
    up->buttonMode = true;
    up->tabEnabled = false;
    if (!up->hasListener(rt::EventType::Press)) up->on(rt::EventType::Press, [this](rt::Event&) { upArrow(); });
  }
  if (down && strip->y <= 0) {
    down->buttonMode = true;
    down->tabEnabled = false;
    if (!down->hasListener(rt::EventType::Tap)) down->on(rt::EventType::Tap, [this](rt::Event&) { downArrow(); });
  }
}

void Inventory::upArrow() {
  rt::DisplayObject* strip = content();
  if (strip && strip->y > kLowestScroll) scroll(-kPage);
}

void Inventory::downArrow() {
  rt::DisplayObject* strip = content();
  if (strip && strip->y < 0) scroll(kPage);
}

void Inventory::scroll(double by) {
  rt::DisplayObject* strip = content();
  rt::Runtime* r = runtime();
  if (!strip || !r) return;
  host_.DisabledFunc();
  panMdFun();
  r->tweens().to(*strip, 1.0, rt::TweenTo{}.pos(strip->x, strip->y + by), rt::Ease::QuadOut, [this] {
    host_.EnabledFunc();
    armArrows();
  });
}

// ---- The pick-up animation ----------------------------------------------------------------------
// 0-0.3 s the item grows to the middle of the room over its burst; 0.3-0.6 s the burst bounces;
// a 100 ms pause; 0.7-1.1 s the flight to slot 0; 1.1-1.6 s the landing bounce, then input is free.

void Inventory::subtakeInv(rt::DisplayObject* clip, int n) {
  rt::Runtime* r = runtime();
  rt::Clip* item = itemClip(n);
  rt::Clip* called = rootChild("called");
  rt::Clip* drops = rootChild("drops");
  rt::DisplayObject* strip = content();
  if (clip) clip->visible = false;
  if (!r || !item || !called || !drops || !strip) {
    // No strip to fly to (an item number outside the table, or not on a room screen): the item
    // still goes into the list, so nothing a player picked up is lost.
    if (r) r->trace("inventory: pick-up of item " + std::to_string(n) + " without its inventory clips");
    if (item || (n >= 1 && n <= MyVar::total)) {
      removeItem(MyVar::array, n);
      MyVar::array.insert(MyVar::array.begin(), n);
    }
    return;
  }
  host_.DisabledFunc();
  host_.playSound("object");
  // An item is held once: a second pick-up of the same number moves it to the front.
  removeItem(MyVar::array, n);
  MyVar::array.insert(MyVar::array.begin(), n);
  allItemsNormal(true);
  filledMarkersNormal(MyVar::array.size());
  item->y = 74.2;

  const rt::Clip* root = host_.inventoryRoot();
  touchPoint = root->globalToLocal(r->pointer());
  const rt::Point at = touchPoint;
  called->alpha = 1;
  called->visible = true;
  called->gotoAndStop(n);
  called->x = at.x;
  called->y = at.y;
  called->setScale(0);
  drops->x = kCentreX;
  drops->y = kCentreY;
  drops->alpha = 0;
  drops->setScale(1.2);

  r->tweens().to(*strip, 0.2, rt::TweenTo{}.pos(strip->x, 0));
  r->tweens().to(*drops, 0.3, rt::TweenTo{}.fade(0.7), rt::Ease::QuadOut, [this] { joinStep(); });
  r->tweens().to(*called, 0.3, rt::TweenTo{}.pos(kCentreX, kCentreY).scale(1.5), rt::Ease::QuadOut,
                 [this] { joinStep(); });
}

void Inventory::joinStep() {
  if (++zm < 2) return;
  zm = 0;
  rt::Clip* called = rootChild("called");
  rt::Clip* drops = rootChild("drops");
  rt::Runtime* r = runtime();
  if (!called || !drops || !r) return;
  drops->x = called->x;
  drops->y = called->y;
  drops->setScale(1.2);
  r->tweens().to(*drops, 0.3, rt::TweenTo{}.fade(1).scale(1), rt::Ease::BounceOut, [this] {
    if (rt::Runtime* rr = runtime()) rr->setTimeout(100, [this] { flight(); });
  });
}

void Inventory::flight() {
  rt::Clip* called = rootChild("called");
  rt::Clip* drops = rootChild("drops");
  rt::Runtime* r = runtime();
  if (!called || !drops || !r) return;
  drops->x = kOffStage;
  host_.DisabledFunc();
  r->tweens().to(*called, 0.4, rt::TweenTo{}.path(kSlotX, kSlotY).scale(0.4), rt::Ease::SineIn,
                 [this] { finish(); });
}

void Inventory::finish() {
  if (rt::Clip* called = rootChild("called")) {
    called->glow.reset();
    called->x = kOffStage;
    called->setScale(1);
  }
  if (rt::Clip* drops = rootChild("drops")) drops->x = kOffStage;
  funloop();
}

}  // namespace inv
