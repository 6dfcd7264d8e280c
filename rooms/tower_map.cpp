/*
 * Remembers which rooms have been entered and draws the menu's map from the room table. Recording
 * a visit reads the stored list through the same filter as any reader, adds the label and writes
 * the whole list again. Drawing takes the entered labels as an argument and does not touch the
 * store. It sets each room's look and name first, then lays a stroke for each joined pair whose
 * rooms are both placed. Strokes and arrowheads share a name prefix, by which the next drawing
 * finds and removes them.
 */
#include "rooms/tower_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rooms/room_table.h"
#include "runtime/runtime.h"

namespace game::rooms {

namespace {

constexpr const char* kLinePrefix = "link_";

// A room's box on the map: its hit shape (the pill), not the "You are here" under it.
rt::Rect boxOf(rt::DisplayObject& room) {
  rt::Clip* clip = room.asClip();
  return clip && clip->symbol().hitShape ? *clip->symbol().hitShape : room.localBounds();
}

rt::Point centreOf(rt::DisplayObject& room) {
  const rt::Rect b = boxOf(room);
  return {room.x + b.x + b.w / 2, room.y + b.y + b.h / 2};
}

// Where the line from `from` to `to` meets the edge of the box of `to` (half sizes hw, hh).
rt::Point edgeOf(rt::Point from, rt::Point to, double hw, double hh) {
  const double dx = from.x - to.x, dy = from.y - to.y;
  // The offset from the centre shrinks until it meets the nearer side: with dx 100, dy 20 and half
  // sizes 40 and 15, sx is 0.4 and sy 0.75, so the point lies 40 and 8 from the centre. The cap of
  // 1 leaves a start inside the box where it is.
  const double sx = dx == 0 ? 1e9 : hw / std::abs(dx), sy = dy == 0 ? 1e9 : hh / std::abs(dy);
  const double s = std::min({sx, sy, 1.0});
  return {to.x + dx * s, to.y + dy * s};
}

}  // namespace

std::set<std::string> visitedRooms(const rt::Store* store) {
  std::set<std::string> out;
  // No store, no such key and a value that is not a list all give an empty set.
  const auto value = store ? store->get(kVisitedKey) : std::nullopt;
  const rt::StoreList* list = value ? value->asList() : nullptr;
  if (!list) return out;
  for (const rt::StoreValue& v : *list)
    if (const std::string* label = v.asText(); label && roomByLabel(*label)) out.insert(*label);
  return out;
}

void recordVisit(rt::Store* store, std::string_view label) {
  if (!store || !roomByLabel(label)) return;
  std::set<std::string> rooms = visitedRooms(store);
  // A room already recorded ends here, so entering it again writes nothing.
  if (!rooms.insert(std::string(label)).second) return;
  rt::StoreList list;
  // In the room table's order, so the stored list does not depend on the order of play.
  for (const RoomInfo& r : kRooms)
    if (rooms.count(std::string(r.label))) list.emplace_back(std::string(r.label));
  store->set(kVisitedKey, std::move(list));
}

std::vector<MapLink> mapLinks() {
  std::vector<MapLink> out;
  auto leads = [](std::string_view from, std::string_view to) {
    const RoomInfo* r = roomByLabel(from);
    return r && (r->right == to || r->left == to);
  };
  for (const RoomInfo& r : kRooms)
    for (std::string_view to : {r.right, r.left}) {
      const bool back = leads(to, r.label);
      // Both directions are compared, so a two-way pair is added once, from the room that comes
      // first in the table.
      const bool listed = std::any_of(out.begin(), out.end(), [&](const MapLink& l) {
        return (l.from == r.label && l.to == to) || (l.from == to && l.to == r.label);
      });
      if (!listed) out.push_back({r.label, to, !back});
    }
  return out;
}

void TowerMap::draw(const std::string& here, const std::set<std::string>& visited) {
  // The lines of an earlier drawing go; new ones go beneath the rooms.
  std::vector<rt::DisplayObject*> old;
  for (const auto& c : children())
    if (c->name.rfind(kLinePrefix, 0) == 0) old.push_back(c.get());
  // Removal waits until the loop above is done, because removeChild() erases from the list that
  // loop walks.
  for (rt::DisplayObject* o : old) removeChild(o);

  for (const RoomInfo& r : kRooms) {
    rt::DisplayObject* room = child("room_" + std::string(r.label));
    if (!room) continue;
    const bool known = visited.count(std::string(r.label)) || r.label == here;
    if (rt::Clip* c = room->asClip()) c->gotoAndStop(r.label == here ? 3 : known ? 2 : 1);
    if (rt::DisplayObject* label = room->child("label"); label && label->asTextField())
      label->asTextField()->setText(known ? roomTitle(r) : kUnknownName);
  }

  const rt::Symbol* line = runtime()->library().find(kLineSymbol);
  const rt::Symbol* head = runtime()->library().find(kHeadSymbol);
  // Without both symbols the rooms are still marked and named, but no line is drawn.
  if (!line || !head) return;
  int n = 0;
  for (const MapLink& link : mapLinks()) {
    rt::DisplayObject* a = child("room_" + std::string(link.from));
    rt::DisplayObject* b = child("room_" + std::string(link.to));
    if (!a || !b) continue;
    const rt::Point p = centreOf(*a), q = centreOf(*b);
    const double angle = std::atan2(q.y - p.y, q.x - p.x) * 180 / std::numbers::pi;
    auto stroke = std::make_shared<rt::Clip>(*runtime(), *line);
    stroke->name = kLinePrefix + std::to_string(++n);
    stroke->x = p.x;
    stroke->y = p.y;
    // The distance becomes the horizontal scale, so the stroke ends at q only if its art is one
    // unit long: centres 30 and 40 apart give scale 50, turned about 53 degrees.
    stroke->scaleX = std::hypot(q.x - p.x, q.y - p.y);
    stroke->rotation = angle;
    stroke->mouseEnabled = false;
    addChildAt(stroke, 0);
    // The parent's frame entry enters only children placed by its symbol, so a clip added by hand
    // is entered here.
    stroke->enter();
    if (!link.oneWay) continue;
    // The arrowhead stands where the line meets the room it leads to.
    const rt::Rect box = boxOf(*b);
    const rt::Point tip = edgeOf(p, q, box.w / 2, box.h / 2);
    auto arrow = std::make_shared<rt::Clip>(*runtime(), *head);
    arrow->name = kLinePrefix + std::to_string(++n);
    arrow->x = tip.x;
    arrow->y = tip.y;
    arrow->rotation = angle;
    arrow->mouseEnabled = false;
    addChild(arrow);
    arrow->enter();
  }
}

void installTowerMap(rt::BehaviourRegistry& registry) {
  std::vector<std::string> needs;
  for (const RoomInfo& r : kRooms) {
    needs.push_back("room_" + std::string(r.label));
    needs.push_back("room_" + std::string(r.label) + ".label");
  }
  registry.add("TowerMap", rt::Behaviour{[](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                            return std::make_shared<TowerMap>(runtime, symbol);
                                          },
                                          needs});
}

}  // namespace game::rooms
