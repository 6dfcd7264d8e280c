/*
 * Models the running game as places (rooms, spots in rooms, inspection panels) and the steps that
 * can be tried in each. World::load must come first: it lists the places and indexes which items
 * are taken where. After that `go` opens a place, `trials` reads its possible steps from the live
 * display tree, and `perform` plays one and tidies up after it. Play goes through the session as
 * script lines, while the state is read directly from the display objects and the lists in
 * game::MyVar. Steps name their targets by path, not by pointer, and the path is looked up again
 * when a step is played.
 */
#include "app/solve/places.h"

#include <algorithm>
#include <deque>
#include <set>

#include "puzzles/dial_lock.h"
#include "puzzles/five_piece.h"
#include "puzzles/tile_swap.h"
#include "rooms/scene_index.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace solve {

namespace {

using game::rooms::kRooms;
using game::rooms::RoomInfo;

// load() matches this text at the start of an item link's source and reads the item number right
// behind it, so it must agree with the links' wording, trailing space included.
constexpr const char* kPanelSource = "inspection panel of item ";

// Touched only by the walk between places, never as an action of a place.
const std::set<std::string> kNavigation = {"Down_btn", "passage", "panelclose"};

// The tile swap's swap game is its frame "s3"; the five-piece puzzle's assembly its frame "end1".
constexpr int kSwapFrame = 6;
constexpr int kAssemblyFrame = 2;

// True for the prefix followed by one or more digits and nothing else: with "d", "d12" matches,
// but "d", "dor" and "d1a" do not.
bool numbered(const std::string& name, const char* prefix) {
  const size_t n = std::char_traits<char>::length(prefix);
  if (name.size() <= n || name.compare(0, n, prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<long>(n), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Children a puzzle plays through its own moves, not through single taps.
bool puzzlePart(const rt::DisplayObject& parent, const rt::DisplayObject& child) {
  auto& p = const_cast<rt::DisplayObject&>(parent);
  // A lock's dials are held back whatever frame it is on; they are turned by playDials.
  if (dynamic_cast<game::puzzles::DialLock*>(&p)) return numbered(child.name, "d");
  // Below the swap frame the "m" children still count as ordinary touchables; from it on, they
  // belong to playTiles.
  if (auto* swap = dynamic_cast<game::puzzles::TileSwap*>(&p))
    return swap->currentFrame() >= kSwapFrame && numbered(child.name, "m");
  if (auto* pieces = dynamic_cast<game::puzzles::FivePiece*>(&p))
    return pieces->currentFrame() == kAssemblyFrame && numbered(child.name, "d");
  return false;
}

// With `tapOnly` the object must have a Tap listener, which is the test for using an item on it.
// Otherwise a Press listener or button mode is enough. An object with the mouse disabled never
// counts.
bool listens(const rt::DisplayObject& o, bool tapOnly) {
  if (!o.mouseEnabled) return false;
  if (tapOnly) return o.hasListener(rt::EventType::Tap);
  return o.buttonMode || o.hasListener(rt::EventType::Press) || o.hasListener(rt::EventType::Tap);
}

// Gathers touchable objects depth first, parents before their children. A hidden or navigation
// object cuts off everything below it, while a visible one that does not listen is still searched.
void collect(rt::DisplayObject& o, std::vector<rt::DisplayObject*>& out) {
  if (!o.visible || kNavigation.count(o.name)) return;
  if (listens(o, false) && shown(&o) && !pathOf(o).empty()) {
    const rt::Rect b = o.stageBounds();
    const rt::Point c{b.x + b.w / 2, b.y + b.h / 2};
    // The centre is tested because a touch lands there: bounds from x -40 with width 60 have their
    // centre at -10, so the object is left out although part of it is on the stage. The right and
    // bottom edges count as outside.
    if (!b.empty() && c.x >= 0 && c.x < rt::kStageWidth && c.y >= 0 && c.y < rt::kStageHeight) out.push_back(&o);
  }
  // The object itself may already be in the list; this flag closes off just its children.
  if (!o.mouseChildren) return;
  for (const auto& child : o.children())
    if (!puzzlePart(o, *child)) collect(*child, out);
}

// Visits the object itself and then its descendants, hidden ones included, so callers test `shown`
// where it matters. `f` must not change the tree, since the child lists are being walked.
template <class F> void eachBelow(rt::DisplayObject& o, F&& f) {
  f(o);
  for (const auto& child : o.children()) eachBelow(*child, f);
}

const game::List* spotList(int n) {
  // The field name is built from the number, so 3 reads "MArr3". A field that is not a list gives
  // null, which `available` treats as not open.
  game::FieldRef ref = game::MyVar::field("MArr" + std::to_string(n));
  game::List* const* list = std::get_if<game::List*>(&ref);
  return list ? *list : nullptr;
}

bool holds(int item) {
  for (const game::ListItem& e : game::MyVar::array)
    if (game::isItem(e, item)) return true;
  return false;
}

bool inspectable(int item) {
  const game::List& list = game::MyVar::InwArr;
  // Counting starts at 1, as it does in load(): element 0 of this list is not taken as an item.
  for (size_t i = 1; i < list.size(); ++i)
    if (game::isItem(list[i], item)) return true;
  return false;
}

// What the dials must show, as the player reads it on their faces.
std::string faces(game::puzzles::DialLock& lock) {
  const rt::SymbolLibrary& library = lock.runtime()->library();
  std::vector<std::string> shown;
  const auto& targets = lock.row().targets;
  for (int i = 1; i <= lock.row().dials; ++i) {
    rt::DisplayObject* d = lock.child("d" + std::to_string(i));
    rt::Clip* dial = rt::asClip(d);
    // Faces count from 1 while both arrays count from 0: dial d1 reads targets[0], and a target
    // face of 3 reads art[2]. The first non-empty text in that frame's art is what the player
    // sees; without one, the face number stands in.
    const int face = targets[static_cast<size_t>(i - 1)];
    std::string text = std::to_string(face);
    if (dial && face >= 1 && face <= static_cast<int>(dial->symbol().art.size()))
      for (rt::ArtId id : dial->symbol().art[static_cast<size_t>(face - 1)])
        if (library.art(id).kind == rt::ArtSpec::Kind::Text && !library.art(id).text.empty()) {
          text = library.art(id).text;
          break;
        }
    shown.push_back(text);
  }
  std::string out;
  for (const std::string& t : shown) out += (out.empty() ? "" : " ") + t;
  return out;
}

}  // namespace

// Lists every room, its spots and the inspectable items' panels, then notes which places take
// which item. `takers_` stores positions in `places_`, so the places must be complete before the
// links are read and must keep their order afterwards. Places are listed whether or not they can
// be reached yet; `available` decides that from the live state.
void World::load() {
  places_.clear();
  for (const RoomInfo& room : kRooms) {
    // Spot 0 stands for the room itself; its spots follow from 1, so a room with 2 spots adds
    // three places.
    places_.push_back({&room, 0, 0});
    const int spots = game::rooms::spotListInfo(room.spotList)->spotCount;
    for (int k = 1; k <= spots; ++k) places_.push_back({&room, k, 0});
  }
  const game::List& inspect = game::MyVar::InwArr;
  for (size_t i = 1; i < inspect.size(); ++i) places_.push_back({nullptr, 0, game::itemNumber(inspect[i])});

  auto* ads = dynamic_cast<game::Ads*>(session_.context().rt().root());
  // Without this root there are no item links to read. The places still stand, and trials() then
  // offers held items without any preference.
  if (!ads) return;
  const rt::SymbolLibrary& library = session_.context().rt().library();
  const std::string rootSymbol = ads->symbol().name;
  for (const game::ItemLink& link : ads->context().itemLinks) {
    if (link.takes.empty()) continue;
    std::vector<size_t> where;
    // A panel link such as "inspection panel of item 12" is stored under "panel 12" and tied to
    // the place whose panel is 12. Other sources are instance names, which are looked up in the
    // symbol library and may lie in several places.
    if (link.source.rfind(kPanelSource, 0) == 0) {
      const int item = std::atoi(link.source.c_str() + std::char_traits<char>::length(kPanelSource));
      takes_["panel " + std::to_string(item)] = link.takes;
      for (size_t i = 0; i < places_.size(); ++i)
        if (places_[i].panel == item) where.push_back(i);
    } else {
      takes_[link.source] = link.takes;
      for (const game::rooms::InstancePlace& p : game::rooms::findInstance(library, rootSymbol, link.source))
        for (size_t i = 0; i < places_.size(); ++i)
          if (places_[i].room == p.room && places_[i].spot == p.spot && !places_[i].panel) where.push_back(i);
    }
    for (int item : link.takes)
      for (size_t i : where) takers_[item].push_back(i);
  }
}

// An item that no link mentions gives an empty list; looking it up adds nothing to the map.
std::vector<size_t> World::placesTaking(int item) const {
  auto it = takers_.find(item);
  return it == takers_.end() ? std::vector<size_t>{} : it->second;
}

// Reads the game's present lists, so the answer can change after each step. A panel needs its item
// in hand, a room is always open, and a spot must be in its room's spot list, again counted from
// element 1.
bool World::available(const Place& place) const {
  if (place.panel) return holds(place.panel);
  if (place.spot == 0) return true;
  const game::List* list = spotList(place.room->spotList);
  if (!list) return false;
  for (size_t i = 1; i < list->size(); ++i)
    if (game::isItem((*list)[i], place.spot)) return true;
  return false;
}

// Finds the place's object in the live tree, or null when it is not there. Ask again after playing
// a step rather than keeping the pointer.
rt::DisplayObject* World::scope(const Place& place) {
  script::Context& ctx = session_.context();
  if (place.panel) return ctx.find("root.panel");
  if (place.spot) return ctx.find("root.downclip.dor.m" + std::to_string(place.spot));
  return ctx.find("root.room");
}

// The first non-empty text in the spot's art, searched frame by frame, serves as its title; rooms
// and panels get none. A leading "The " is lowered so that the title reads well inside a sentence:
// "The Box" becomes "the Box".
std::string World::titleOf(const Place& place) {
  if (!place.spot) return {};
  rt::DisplayObject* view = scope(place);
  rt::Clip* clip = rt::asClip(view);
  if (!clip) return {};
  const rt::SymbolLibrary& library = session_.context().rt().library();
  for (const auto& frame : clip->symbol().art)
    for (rt::ArtId id : frame) {
      const rt::ArtSpec& art = library.art(id);
      if (art.kind != rt::ArtSpec::Kind::Text || art.text.empty()) continue;
      std::string text = art.text;
      if (text.rfind("The ", 0) == 0) text[0] = 't';
      return text;
    }
  return {};
}

// Fills in the fields shared by the steps of one place. A panel belongs to no room, so its room
// label stays empty.
Step World::stepAt(const Place& place, Step::Kind kind) {
  Step s;
  s.kind = kind;
  if (place.room) s.room = std::string(place.room->label);
  s.spot = place.spot;
  s.panel = place.panel;
  s.title = titleOf(place);
  return s;
}

void World::deselect() {
  // Walks a copy, because `select` runs the game, which may change the list during the loop.
  for (const game::ListItem& e : std::vector<game::ListItem>(game::MyVar::array)) {
    const int n = game::itemNumber(e, -1);
    rt::DisplayObject* md = session_.context().find("@md" + std::to_string(n));
    rt::Clip* clip = rt::asClip(md);
    // Frame 2 marks an item as selected, and selecting it again lets it go. Items on another frame
    // must be left alone, or this would select them.
    if (clip && clip->currentFrame() == 2) session_.run("select " + std::to_string(n));
  }
}

void World::closePanel() {
  rt::DisplayObject* panel = session_.context().find("root.panel");
  rt::Clip* clip = rt::asClip(panel);
  // Frame 1 is the closed panel, so there is nothing to do.
  if (!clip || clip->currentFrame() == 1) return;
  rt::DisplayObject* close = panel->findDeep("panelclose");
  if (close && shown(close)) session_.run("tap " + pathOf(*close));
}

// Brings the game back to a neutral state before moving on: no item selected, no panel open, and
// the room's down button in view. When the next place is a panel, an open one is left for `go` to
// deal with; a null `next` closes it.
void World::leave(const Place* next) {
  deselect();
  if (!next || !next->panel) closePanel();
  // A dial view hides the room's down button; the lock's own brings it back.
  rt::DisplayObject* down = session_.context().find("root.downclip.Down_btn");
  rt::DisplayObject* controller = session_.context().find("root.downclip.dor");
  if (controller && down && !shown(down)) {
    rt::DisplayObject* own = nullptr;
    // Keeps the first shown button and taps it after the walk, because the tap may change the tree
    // being walked.
    eachBelow(*controller, [&](rt::DisplayObject& o) {
      if (!own && o.name == "Down_btn" && shown(&o)) own = &o;
    });
    if (own) {
      session_.run("tap " + pathOf(*own));
      session_.settle();
    }
  }
}

// Returns false when the game does not let the player in, which shows as a script::Failure. A
// ScriptError is not caught and passes to the caller.
bool World::go(const Place& place) {
  try {
    leave(&place);
    if (place.panel) {
      rt::DisplayObject* panel = session_.context().find("root.panel");
      rt::Clip* clip = rt::asClip(panel);
      if (!clip) return false;
      // Another item's panel may still be open. It is closed first, so that leaving frame 1 after
      // the selection shows that this item's panel opened.
      if (clip->currentFrame() != 1) closePanel();
      session_.run("select " + std::to_string(place.panel));
      return clip->currentFrame() != 1;
    }
    const std::string room(place.room->label);
    if (place.spot) session_.run("open spot " + room + " " + std::to_string(place.spot));
    else session_.run("goto " + room);
    return true;
  } catch (const script::Failure&) {
    return false;
  }
}

// Lists what could be tried here, in this order: single taps, whole puzzle moves, then held items
// on touchables. The place must already be open, since an object that is missing or not shown
// gives an empty list. Nothing is played here.
std::vector<Step> World::trials(const Place& place) {
  std::vector<Step> out;
  rt::DisplayObject* root = scope(place);
  if (!root || !shown(root)) return out;
  std::vector<rt::DisplayObject*> touchables;
  collect(*root, touchables);
  // Pick-ups first, then the other taps.
  std::stable_sort(touchables.begin(), touchables.end(), [](rt::DisplayObject* a, rt::DisplayObject* b) {
    // True sorts before false, so objects with a Press listener lead. The stable sort keeps tree
    // order within both groups, so the same tree gives the same order of trials.
    return a->hasListener(rt::EventType::Press) > b->hasListener(rt::EventType::Press);
  });
  const Step base = stepAt(place, Step::Kind::Tap);
  for (rt::DisplayObject* t : touchables) {
    Step s = base;
    s.target = pathOf(*t);
    out.push_back(s);
  }
  // The puzzles' moves, as their data has them.
  std::set<std::string> names;
  eachBelow(*root, [&](rt::DisplayObject& o) {
    // Noted before the `shown` test, so a hidden object's name also counts when the item links are
    // matched below.
    names.insert(o.name);
    if (!shown(&o)) return;
    Step s = base;
    s.target = pathOf(o);
    if (s.target.empty()) return;
    if (auto* lock = dynamic_cast<game::puzzles::DialLock*>(&o)) {
      // A lock, like the other puzzles below, gives a move just while it is on the frame where it
      // is played; on other frames its taps are found by collect().
      if (lock->currentFrame() != lock->row().dialFrame) return;
      s.kind = Step::Kind::Dials;
      s.move = faces(*lock);
      out.push_back(s);
    } else if (auto* swap = dynamic_cast<game::puzzles::TileSwap*>(&o)) {
      if (swap->currentFrame() != kSwapFrame) return;
      s.kind = Step::Kind::Tiles;
      out.push_back(s);
    } else if (auto* pieces = dynamic_cast<game::puzzles::FivePiece*>(&o)) {
      if (pieces->currentFrame() != kAssemblyFrame) return;
      s.kind = Step::Kind::Pieces;
      out.push_back(s);
    }
  });
  // Held items on what takes a tap: first those the item chain says are taken here.
  std::vector<int> items, later;
  std::set<int> guided;
  if (place.panel) {
    if (auto it = takes_.find("panel " + std::to_string(place.panel)); it != takes_.end())
      guided.insert(it->second.begin(), it->second.end());
  }
  for (const std::string& name : names)
    if (auto it = takes_.find(name); it != takes_.end()) guided.insert(it->second.begin(), it->second.end());
  for (const game::ListItem& e : game::MyVar::array) {
    const int n = game::itemNumber(e, -1);
    // An item is not used on its own panel. Outside a panel, inspectable items are left out
    // because selecting one opens its panel, as `go` relies on.
    if (n == place.panel || (!place.panel && inspectable(n))) continue;
    (guided.count(n) ? items : later).push_back(n);
  }
  items.insert(items.end(), later.begin(), later.end());
  // Each item is paired with each touchable that hears a tap: 3 items and 4 such objects make 12
  // steps, with the items the links name coming first.
  for (int n : items)
    for (rt::DisplayObject* t : touchables) {
      if (!listens(*t, true)) continue;
      Step s = base;
      s.kind = Step::Kind::Use;
      s.item = n;
      s.target = pathOf(*t);
      out.push_back(s);
    }
  return out;
}

void World::playDials(Step& step) {
  auto* lock = dynamic_cast<game::puzzles::DialLock*>(session_.context().find(step.target));
  if (!lock) return;
  const auto& targets = lock->row().targets;
  for (int i = 1; i <= lock->row().dials; ++i) {
    rt::DisplayObject* d = lock->child("d" + std::to_string(i));
    rt::Clip* dial = rt::asClip(d);
    if (!dial) return;
    const std::string path = pathOf(*dial);
    // The count is fixed before the first tap, with one tap per frame: a dial on frame 1 with
    // target 4 gets 3 taps.
    for (int turns = targets[static_cast<size_t>(i - 1)] - dial->currentFrame(); turns > 0; --turns)
      session_.run("tap " + path);
  }
}

void World::playTiles(Step& step) {
  auto* swap = dynamic_cast<game::puzzles::TileSwap*>(session_.context().find(step.target));
  if (!swap) return;
  using Order = std::vector<int>;
  // Slot 0 is unused padding, so that index i means the tile m<i>; it is 0 in both orders and
  // never differs.
  Order start(game::puzzles::TileSwap::kTiles + 1, 0), goal(start);
  for (int i = 1; i <= game::puzzles::TileSwap::kTiles; ++i) {
    rt::DisplayObject* t = swap->child("m" + std::to_string(i));
    rt::Clip* tile = rt::asClip(t);
    if (!tile) return;
    start[static_cast<size_t>(i)] = tile->currentFrame();
    goal[static_cast<size_t>(i)] = game::puzzles::TileSwap::kSolved[i];
  }
  // The fewest swaps of neighbouring tiles, as the puzzle's own neighbour table allows them.
  std::map<Order, std::pair<Order, std::pair<int, int>>> from;
  std::deque<Order> queue{start};
  // `from` maps each order reached to the order before it and the swap between them, and also
  // serves as the visited set. The start points to itself, which is where the walk back ends.
  from[start] = {start, {0, 0}};
  // Searching breadth first means the goal is first reached by the fewest swaps, so the loop can
  // stop as soon as it is in the map.
  while (!queue.empty() && !from.count(goal)) {
    Order at = queue.front();
    queue.pop_front();
    for (size_t a = 1; a < at.size() && a < swap->nextArr.size(); ++a)
      for (int b : swap->nextArr[a]) {
        Order next = at;
        std::swap(next[a], next[static_cast<size_t>(b)]);
        // Drops orders already reached, including the same swap listed from its other tile, so the
        // search ends even if the goal cannot be reached.
        if (from.count(next)) continue;
        from[next] = {at, {static_cast<int>(a), b}};
        queue.push_back(next);
      }
  }
  if (!from.count(goal)) return;
  std::vector<std::pair<int, int>> swaps;
  // Follows the links from the goal back to the start, which gives the swaps last first, hence the
  // reversal. A puzzle already in its solved order yields no swaps and no taps.
  for (Order at = goal; at != start; at = from[at].first) swaps.push_back(from[at].second);
  std::reverse(swaps.begin(), swaps.end());
  for (auto [a, b] : swaps) {
    // Records the swaps in the caller's step, for example "m1-m2, m2-m5", so they are known once
    // the step has been played.
    step.move += (step.move.empty() ? "" : ", ") + ("m" + std::to_string(a)) + "-m" + std::to_string(b);
    session_.run("tap " + step.target + ".m" + std::to_string(a));
    session_.run("tap " + step.target + ".m" + std::to_string(b));
    // Lets the swap come to rest before the next pair is touched.
    session_.settle();
  }
}

void World::playPieces(Step& step) {
  rt::DisplayObject* puzzle = session_.context().find(step.target);
  if (!puzzle) return;
  for (int i = 1; i <= game::puzzles::FivePiece::kPieces; ++i) {
    rt::DisplayObject* piece = puzzle->child("d" + std::to_string(i));
    rt::DisplayObject* hit = puzzle->child("hit" + std::to_string(i));
    // A piece that is missing, hidden or without its target is passed over, and the rest are still
    // dragged.
    if (!piece || !hit || !shown(piece)) continue;
    session_.run("drag " + pathOf(*piece) + " to " + pathOf(*hit) + " 1200");
    session_.run("wait 200");
  }
}

// Plays a step in a place that `go` has opened, then deselects items and closes the panel unless
// the place is that panel, so further steps can follow there. The step is not const because
// playTiles writes its swaps into it. Enter plays nothing, as arriving is the whole step.
void World::perform(const Place& place, Step& step) {
  try {
    switch (step.kind) {
      case Step::Kind::Enter: break;
      case Step::Kind::Tap: session_.run("tap " + step.target); break;
      case Step::Kind::Use:
        // The item must be selected before the tap, so that the target is touched with it in hand.
        session_.run("select " + std::to_string(step.item));
        session_.run("tap " + step.target);
        break;
      case Step::Kind::Dials: playDials(step); break;
      case Step::Kind::Tiles: playTiles(step); break;
      case Step::Kind::Pieces: playPieces(step); break;
    }
  } catch (const script::Failure&) {
    // The target went away under the finger: whatever the touches did is judged all the same.
  }
  session_.settle();
  try {
    // Tidying has its own try block, so it runs even when the step failed, and a failure here does
    // not reach the caller.
    deselect();
    if (!place.panel) closePanel();
  } catch (const script::Failure&) {
  }
}

}  // namespace solve
