// escape-script's commands for moving about the building as a player does: `goto ROOM` presses
// the arrows (and taps the passage into the study), `open NAME` walks to the spot or room view
// that holds a named instance and opens it, `open spot ROOM K` opens a spot by its number, and
// `expect room ROOM` checks where the player stands. Everything is found from the loaded scene
// data and touched where it is drawn, so the scripts follow the scenes when a room is redrawn.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/script/commands.h"
#include "app/script/script.h"
#include "rooms/room_table.h"
#include "rooms/scene_index.h"
#include "runtime/display_object.h"

namespace {

using script::Args;
using script::Context;
using script::ScriptError;
using namespace game::rooms;

// The instance whose button leads into the study, and that button.
constexpr const char* kPassage = "passage";
constexpr const char* kPassageButton = "but";

std::string label(const RoomInfo& room) { return std::string(room.label); }

rt::Clip& rootClip(Context& ctx) {
  rt::Clip* root = ctx.rt().root();
  if (!root) throw ScriptError("no game is running: 'launch' first");
  return *root;
}

const RoomInfo& roomNamed(const std::string& name) {
  const RoomInfo* room = roomByLabel(name);
  if (!room) {
    std::string all;
    for (const RoomInfo& r : kRooms) all += (all.empty() ? "" : ", ") + label(r);
    throw ScriptError("no room '" + name + "' (the rooms are " + all + ")");
  }
  return *room;
}

std::string whereTheRootIs(Context& ctx) {
  rt::Clip& root = rootClip(ctx);
  std::string seen = "root frame " + std::to_string(root.currentFrame());
  if (std::string l = root.currentLabel(); !l.empty()) seen += " (" + l + ")";
  return seen;
}

const RoomInfo* roomShown(Context& ctx) { return roomByFrame(rootClip(ctx).currentFrame()); }

const RoomInfo& requireRoom(Context& ctx, const std::string& toDo) {
  const RoomInfo* room = roomShown(ctx);
  if (!room) ctx.fail("a room on the screen to " + toDo, whereTheRootIs(ctx));
  return *room;
}

// Can a player see it: on the stage, it and every parent visible, and some of it on the screen.
bool shown(const rt::DisplayObject* o) {
  if (!o || !o->onStage()) return false;
  for (const rt::DisplayObject* p = o; p; p = p->parent())
    if (!p->visible) return false;
  return o->stageBounds().intersects({0, 0, rt::kStageWidth, rt::kStageHeight});
}

// Closes the open spot, if any, with the room's own down button.
void closeSpot(Context& ctx, const RoomInfo& room) {
  const std::string path = "root.downclip.Down_btn";
  if (!shown(ctx.find(path))) return;
  ctx.tap(path);
  if (shown(ctx.find(path)))
    ctx.fail("the open spot of " + label(room) + " closed by its down button", "the down button still shown");
}

struct Step {
  bool right;
  const RoomInfo* to;
};

// The fewest arrow presses from one room to another; nullopt when no arrows lead there.
std::optional<std::vector<Step>> arrowPath(const RoomInfo& from, const RoomInfo& to) {
  std::map<const RoomInfo*, std::pair<const RoomInfo*, bool>> cameFrom;  // room -> (previous, by right)
  std::deque<const RoomInfo*> queue{&from};
  cameFrom[&from] = {nullptr, false};
  while (!queue.empty()) {
    const RoomInfo* at = queue.front();
    queue.pop_front();
    if (at == &to) break;
    for (bool right : {true, false}) {
      const RoomInfo* next = roomByLabel(right ? at->right : at->left);
      if (!next || cameFrom.count(next)) continue;
      cameFrom[next] = {at, right};
      queue.push_back(next);
    }
  }
  if (!cameFrom.count(&to)) return std::nullopt;
  std::vector<Step> steps;
  for (const RoomInfo* at = &to; at != &from; at = cameFrom[at].first) steps.push_back({cameFrom[at].second, at});
  std::reverse(steps.begin(), steps.end());
  return steps;
}

void pressArrow(Context& ctx, const RoomInfo& in, const Step& step) {
  const std::string path = step.right ? "root.Right_btn" : "root.Left_btn";
  const std::string arrow = step.right ? "the right arrow" : "the left arrow";
  if (!shown(ctx.find(path))) ctx.fail(arrow + " shown in " + label(in), "it hidden");
  // The arrows move on the touch-down; the finger then lifts where it was.
  const rt::Point p = ctx.touchPoint(path);
  ctx.pointerDown(p);
  ctx.pointerUp(p);
  const RoomInfo* now = roomShown(ctx);
  if (now != step.to)
    ctx.fail("room " + label(*step.to) + " after pressing " + arrow + " in " + label(in), whereTheRootIs(ctx));
}

void walk(Context& ctx, const RoomInfo& from, const std::vector<Step>& steps) {
  const RoomInfo* at = &from;
  for (const Step& step : steps) {
    pressArrow(ctx, *at, step);
    at = step.to;
  }
}

// Into a room no arrow leads to: walk to the nearest room view holding the passage and tap it.
void throughThePassage(Context& ctx, const RoomInfo& from, const RoomInfo& to) {
  const std::string rootName = rootClip(ctx).symbol().name;
  const RoomInfo* best = nullptr;
  std::vector<Step> bestPath;
  for (const InstancePlace& place : findInstance(ctx.rt().library(), rootName, kPassage)) {
    if (place.spot != 0) continue;  // a passage is only ever taken with no spot open
    auto path = arrowPath(from, *place.room);
    if (path && (!best || path->size() < bestPath.size())) best = place.room, bestPath = *path;
  }
  if (!best)
    ctx.fail("a way into " + label(to), "no arrow leads there and no room view holds the " + std::string(kPassage));
  walk(ctx, from, bestPath);
  rt::DisplayObject* passage = ctx.find("@" + std::string(kPassage));
  rt::DisplayObject* button = passage ? passage->child(kPassageButton) : nullptr;
  if (!shown(button))
    ctx.fail("the " + std::string(kPassage) + " of " + label(*best) + " shown, the way into " + label(to),
             passage ? "it closed" : "no " + std::string(kPassage) + " in the room");
  ctx.tap("@" + std::string(kPassage) + "." + kPassageButton);
  if (roomShown(ctx) != &to)
    ctx.fail("room " + label(to) + " after taking the " + std::string(kPassage) + " in " + label(*best),
             whereTheRootIs(ctx));
}

void gotoRoom(Context& ctx, const RoomInfo& to) {
  const RoomInfo& from = requireRoom(ctx, "walk to " + label(to));
  closeSpot(ctx, from);
  if (&from == &to) return;
  if (auto path = arrowPath(from, to)) walk(ctx, from, *path);
  else throughThePassage(ctx, from, to);
}

// Leaves the room and comes back, so that everything in its view is built anew.
void enterAnew(Context& ctx, const RoomInfo& room) {
  const RoomInfo& from = requireRoom(ctx, "enter " + label(room));
  if (&from != &room) return gotoRoom(ctx, room);
  closeSpot(ctx, room);
  const RoomInfo* out = roomByLabel(room.left);
  pressArrow(ctx, room, {false, out});
  gotoRoom(ctx, room);
}

void openSpot(Context& ctx, const RoomInfo& room, int k, const std::string& why) {
  gotoRoom(ctx, room);
  const std::string spot = "root.downclip.dor.d" + std::to_string(k);
  const std::string view = "root.downclip.dor.m" + std::to_string(k);
  ctx.tap(spot);
  rt::DisplayObject* m = ctx.find(view);
  rt::Clip* clip = rt::asClip(m);
  if (!clip || clip->currentFrame() != 2)
    ctx.fail("spot " + std::to_string(k) + " of " + label(room) + " open" + why,
             "it closed after tapping its hit area (not in MArr" + std::to_string(room.spotList) +
                 ", or hidden under something)");
}

std::string describe(const InstancePlace& p) {
  return label(*p.room) + (p.spot ? " spot " + std::to_string(p.spot) : " room view");
}

void registerRoomCommands() {
  using script::addCommand;

  addCommand("goto", "goto ROOM", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    gotoRoom(ctx, roomNamed(a.at(0)));
  });

  addCommand("open", "open NAME", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    const std::string& name = a.at(0);
    const std::vector<InstancePlace> places =
        findInstance(ctx.rt().library(), rootClip(ctx).symbol().name, name);
    if (places.empty()) throw ScriptError("open: nothing named '" + name + "' stands in a room or a spot");
    if (places.size() > 1) {
      std::string all;
      for (const InstancePlace& p : places) all += (all.empty() ? "" : ", ") + describe(p);
      throw ScriptError("open: '" + name + "' stands in more than one place (" + all + ")");
    }
    const InstancePlace& place = places.front();
    if (place.spot == 0) enterAnew(ctx, *place.room);
    else openSpot(ctx, *place.room, place.spot, " (it holds " + name + ")");
  });

  addCommand("open spot", "open spot ROOM K", [](Context& ctx, const Args& a) {
    a.expectCount(2, 2);
    const RoomInfo& room = roomNamed(a.at(0));
    const int k = a.integer(1);
    const int spots = spotListInfo(room.spotList)->spotCount;
    if (k < 1 || k > spots)
      throw ScriptError("open spot: room " + label(room) + " has spots 1 to " + std::to_string(spots));
    openSpot(ctx, room, k, "");
  });

  addCommand("expect room", "expect room ROOM", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    const RoomInfo& want = roomNamed(a.at(0));
    if (roomShown(ctx) != &want) ctx.fail("room " + label(want), whereTheRootIs(ctx));
  });
}

}  // namespace

void script::addRoomCommands() { registerRoomCommands(); }
