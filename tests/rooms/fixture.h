// A small building for the rooms' tests: a root with the eight room frames, the arrows, a
// caption, an inventory strip, and in each room a down-button clip whose controller has the
// room's spot count. Hit areas stand in a row; close-up views are small boxes on their open
// frame, so that a test can reach a second hit area while a spot is open.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rooms/behaviours.h"
#include "rooms/navigation.h"
#include "rooms/room_table.h"
#include "rooms/spot_controller.h"
#include "runtime/runtime.h"
#include "state/item_count.h"

namespace rooms_test {

using namespace game::rooms;

// Plays the game state behind the rooms. Setters store what they are given in public fields for a
// test to read back, and getters return fields a test may fill beforehand, such as top, hit and
// held. The sounds, setups and rateWirings only pile up; reset() refills the spot lists and leaves
// the other fields alone.
struct FakeHost : RoomsHost {
  rt::Runtime* runtime = nullptr;
  // Keyed by list number. spotList() reads with at(), so a number that is not in the map throws,
  // while setSpotList() creates the entry.
  std::map<int, std::vector<int>> lists;
  int top = 0;
  bool hit = false;
  // Stays at -1 until setDownNum() is first called.
  int downNum = -1;
  std::string zoom;
  int lastFrame = 0;
  int held = 0;
  std::string rstr, tstr;
  std::vector<std::string> sounds;
  int setups = 0, rateWirings = 0;

  FakeHost() { reset(); }
  void reset() {
    for (const SpotListInfo& l : kSpotLists) {
      // Clearing first lets reset() run again without doubling the numbers.
      lists[l.list].clear();
      // The gap at 7 in list 3 matches the game state after MyVar::reset_fun, which
      // my_var_host_test finds as 1, 2, 3, 4, 5, 6, 8.
      for (int k = 1; k <= l.spotCount; ++k)
        if (!(l.list == 3 && k == 7)) lists[l.list].push_back(k);
    }
  }
  // Null until Game has built the runtime and set the pointer, because the host has to exist
  // before the runtime does.
  rt::Clip* root() override { return runtime ? runtime->root() : nullptr; }
  std::vector<int> spotList(int n) const override { return lists.at(n); }
  void setSpotList(int n, const std::vector<int>& s) override { lists[n] = s; }
  int topCount() const override { return top; }
  void setTopCount(int k) override { top = k; }
  bool hitClip() const override { return hit; }
  void setHitClip(bool h) override { hit = h; }
  void setDownNum(int v) override { downNum = v; }
  void setZoomCount(const std::string& l) override { zoom = l; }
  void setLastFrame(int f) override { lastFrame = f; }
  int heldItemCount() const override { return held; }
  std::string rightTarget() const override { return rstr; }
  std::string leftTarget() const override { return tstr; }
  void setTargets(const std::string& r, const std::string& l) override { rstr = r; tstr = l; }
  void playSound(const std::string& n) override { sounds.push_back(n); }
  void firstEntrySetup() override { ++setups; }
  void wireRateButton() override { ++rateWirings; }
};

// The frame range counts the parent's frames from 1, both ends included. Left at its default, the
// child stands on frame 1 only, so a child of a longer parent needs its own range.
inline rt::ChildSpec placed(std::string name, std::string symbol, double x, double y, int first = 1, int last = 1) {
  rt::ChildSpec c;
  c.name = std::move(name);
  c.symbol = std::move(symbol);
  c.x = x;
  c.y = y;
  c.firstFrame = first;
  c.lastFrame = last;
  return c;
}

// Gives art one empty list per frame, which drawBox relies on when it indexes by frame. Autoplay
// is off, so a clip stays on its frame until something moves it.
inline rt::Symbol symbolOf(std::string name, int frames, std::vector<rt::ChildSpec> children = {}) {
  rt::Symbol s;
  s.name = std::move(name);
  s.frames = frames;
  s.autoplay = false;
  s.children = std::move(children);
  s.art.resize(static_cast<size_t>(frames));
  return s;
}

// A box drawn on some frames of a symbol.
inline void drawBox(rt::SymbolLibrary& lib, rt::Symbol& s, rt::Rect box, int first, int last) {
  // The key joins the symbol's name and the first frame, so two ranges drawn on one symbol get
  // different keys: "view" drawn from frame 2 has the key "view2".
  rt::ArtSpec art;
  art.box = box;
  art.key = s.name + std::to_string(first);
  const rt::ArtId id = lib.addArt(art);
  // Frames count from 1 and art from 0. For first = 2 and last = 2 only art[1] gets the box, and
  // frame 1 stays empty.
  for (int f = first; f <= last; ++f) s.art[static_cast<size_t>(f - 1)].push_back(id);
}

inline rt::SymbolLibrary building() {
  rt::SymbolLibrary lib;
  auto box = [&](const std::string& name, int frames, rt::Rect r, std::map<std::string, int> labels = {}) {
    rt::Symbol s = symbolOf(name, frames);
    s.labels = std::move(labels);
    drawBox(lib, s, r, 1, frames);
    lib.add(std::move(s));
  };
  box("arrow", 1, {0, 0, 48, 72});
  box("down", 1, {0, 0, 56, 56});
  box("item", 2, {0, 0, 60, 60});
  // One frame more than there are items; the extra last one, labelled "end", is where the caption
  // stands once the selection is cleared.
  box("ntxt", game::kItemCount + 1, {0, 0, 200, 30}, {{"end", game::kItemCount + 1}});
  box("hitarea", 2, {0, 0, 50, 50});
  {
    rt::Symbol view = symbolOf("view", 2);
    drawBox(lib, view, {0, 0, 60, 40}, 2, 2);  // open only; leaves the other hit areas free
    lib.add(std::move(view));
  }
  std::vector<rt::ChildSpec> content;
  // Steps of 70 leave 10 between boxes 60 high. The slots nn0 to nn4 run from y 10 to 350 and md1
  // starts at 400 + 70 = 470, so a press in the middle of one box never falls on another.
  for (int n = 1; n <= game::kItemCount; ++n) content.push_back(placed("md" + std::to_string(n), "item", 10, 400 + n * 70));
  for (int k = 0; k < 5; ++k) content.push_back(placed("nn" + std::to_string(k), "item", 10, 10 + k * 70));
  lib.add(symbolOf("content", 1, content));
  lib.add(symbolOf("pannals", 1, {placed("content", "content", 0, 0)}));

  std::vector<rt::ChildSpec> rootChildren;
  for (const RoomInfo& room : kRooms) {
    // The result is used without a null check, so a room's spotList must be a number found in
    // kSpotLists.
    const int spots = spotListInfo(room.spotList)->spotCount;
    std::vector<rt::ChildSpec> dor;
    // Spot 1 starts at x 170 and ends at 220, and spot 2 starts at 240, so neighbours stay 20
    // apart. The views stand in the same columns from y 300 to 340, well below the hit areas at
    // 100 to 150.
    for (int k = 1; k <= spots; ++k) dor.push_back(placed("d" + std::to_string(k), "hitarea", 100 + k * 70, 100, 1, 1));
    for (int k = 1; k <= spots; ++k) dor.push_back(placed("m" + std::to_string(k), "view", 100 + k * 70, 300, 1, 1));
    rt::Symbol controller = symbolOf(std::string(kControllerPrefix) + std::string(room.label), 1, dor);
    // This name ties the clip to the class that addRoomBehaviours registers. Game::dor() casts to
    // a SpotController reference, which throws for a clip of another class.
    controller.behaviour = "SpotController";
    lib.add(std::move(controller));
    rt::Symbol down = symbolOf(std::string(kDownClipPrefix) + std::string(room.label), 1,
                               {placed("dor", std::string(kControllerPrefix) + std::string(room.label), 0, 0),
                                placed("Down_btn", "down", 414, 357)});
    down.behaviour = "DownClip";
    lib.add(std::move(down));
    // Every room uses the same instance name on its own single frame, so the path "downclip.dor"
    // finds the controller of whichever room is showing.
    rootChildren.push_back(placed("downclip", std::string(kDownClipPrefix) + std::string(room.label), 0, 0,
                                  room.frame, room.frame));
  }
  // The strip, arrows and caption are single instances spanning all the room frames. What they
  // show, such as a selected item, therefore carries over from room to room.
  rootChildren.push_back(placed("pannals", "pannals", 0, 50, 4, 11));
  rootChildren.push_back(placed("Left_btn", "arrow", 92, 204, 4, 11));
  rootChildren.push_back(placed("Right_btn", "arrow", 746, 204, 4, 11));
  rootChildren.push_back(placed("ntxt", "ntxt", 96, 8, 4, 11));
  rt::Symbol root = symbolOf("Ads", 13, rootChildren);
  for (const RoomInfo& room : kRooms) root.labels[std::string(room.label)] = room.frame;
  lib.add(std::move(root));
  return lib;
}

// The building running, with the room frames' scripts in place; starts on frame 1.
struct Game {
  // Shared with the registered behaviours. The reference below is bound to it, so hostPtr must be
  // declared first.
  std::shared_ptr<FakeHost> hostPtr = std::make_shared<FakeHost>();
  FakeHost& host = *hostPtr;
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<Navigation> nav;

  Game() {
    rt::BehaviourRegistry reg;
    addRoomBehaviours(reg, hostPtr);
    runtime = std::make_unique<rt::Runtime>(building(), std::move(reg));
    // Set before start(), so that a behaviour asking the host for the root while the clips are
    // built reaches the runtime.
    host.runtime = runtime.get();
    nav = std::make_unique<Navigation>(host);
    rt::Clip& root = runtime->start("Ads");
    // Holds the 13-frame root on frame 1, which is no room; no entry has been missed when the
    // scripts are added below.
    root.stop();
    for (const RoomInfo& room : kRooms) {
      const int frame = room.frame;
      // The script captures this, so a Game must stay where it was built for as long as its
      // runtime is used.
      root.addFrameScript(frame, [this, frame] { nav->enterRoom(frame); });
    }
  }
  rt::Clip& root() { return *runtime->root(); }
  std::string room() { return root().currentLabel(); }
  void go(const std::string& label) { root().gotoAndStop(label); }
  // An unknown path throws with its name, so a mistyped path shows up in the test's output. clip()
  // also needs the path to lead to a clip.
  rt::DisplayObject& at(const std::string& path) {
    rt::DisplayObject* o = root().find(path);
    if (!o) throw std::runtime_error("nothing at " + path);
    return *o;
  }
  rt::Clip& clip(const std::string& path) { return *at(path).asClip(); }
  SpotController& dor() { return dynamic_cast<SpotController&>(at("downclip.dor")); }
  void touch(rt::DisplayObject& o, bool release = true) {
    // Measured once, before the press, because the press may move the object or change the room;
    // the release goes to the same point.
    const rt::Rect b = o.stageBounds();
    runtime->pointerDown(b.x + b.w / 2, b.y + b.h / 2);
    if (release) runtime->pointerUp(b.x + b.w / 2, b.y + b.h / 2);
    runtime->tick();
  }
  // Lets one tick pass with the pointer down, then releases at the stage corner and not on the
  // object. It shows what the press does by itself, where tap() presses and releases on the spot.
  void press(const std::string& path) { touch(at(path), false); release(); }
  void release() { runtime->pointerUp(0, 0); runtime->tick(); }
  void tap(const std::string& path) { touch(at(path)); }
  bool shown(const std::string& path) { return at(path).visible; }
};

}  // namespace rooms_test
