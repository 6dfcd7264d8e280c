/*
 * Compares the hotspot table with the loaded symbols in two passes and throws at the first
 * mismatch. The first pass goes from clips to rows and refuses a hotspot clip whose name no row
 * has. The second goes from rows to clips: it collects the places where a row's name stands,
 * insists on a single one and hands it to checkClip. Both passes only read the symbol library; no
 * clip is made.
 */
#include "hotspots/scene_check.h"

#include <set>
#include <string>
#include <vector>

#include "hotspots/hotspot_table.h"
#include "runtime/scene_loader.h"

namespace game::hotspots {

namespace {

// Both pointers lead into the library's own symbols, so a Placed is good only while the library
// stays unchanged.
struct Placed {
  const rt::Symbol* holder;
  const rt::ChildSpec* child;
};

[[noreturn]] void fault(const rt::Symbol& symbol, std::string_view row, const std::string& what) {
  throw rt::SceneError(symbol.file + ": symbol '" + symbol.name + "', row '" + std::string(row) + "': " + what);
}

// Gives the first child of that name whatever its frames, so the caller still has to ask spans()
// about the frame it needs.
const rt::ChildSpec* childSpec(const rt::Symbol& symbol, std::string_view name) {
  for (const rt::ChildSpec& c : symbol.children)
    if (c.name == name) return &c;
  return nullptr;
}

std::string where(const Placed& p) { return p.holder->file + " (" + p.holder->name + ")"; }

// The close-up view symbols m<k> of every spot controller, with their k.
std::vector<std::pair<std::string, int>> closeUpViews(const rt::SymbolLibrary& library) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [name, symbol] : library.symbols()) {
    if (symbol.behaviour != "SpotController") continue;
    // Child "m12" gives its symbol with 12, while "m1a" and "menu" are passed over. The size test
    // keeps a bare "m" out, whose empty number would make stoi throw.
    for (const rt::ChildSpec& c : symbol.children)
      if (c.name.size() > 1 && c.name[0] == 'm' && c.name.find_first_not_of("0123456789", 1) == std::string::npos)
        out.emplace_back(c.symbol, std::stoi(c.name.substr(1)));
  }
  return out;
}

void checkClip(const rt::SymbolLibrary& library, const HotspotRow& row, const Placed& at) {
  const rt::Symbol* clip = library.find(at.child->symbol);
  if (!clip) fault(*at.holder, row.name, "placed without a symbol of its own");
  const std::string kind(behaviourOf(row.kind));
  if (clip->behaviour != kind)
    fault(*clip, row.name, "must have the behaviour " + kind + " (it has '" + clip->behaviour + "')");
  const int frames = frameCount(row);
  // The count must match exactly: a spare frame is refused just as a missing one is.
  if (clip->frames != frames)
    fault(*clip, row.name, "needs " + std::to_string(frames) + " frames, has " + std::to_string(clip->frames));
  const int end = endFrame(row);
  auto needLabel = [&](const std::string& label, int frame) {
    if (clip->frameOf(label) != frame)
      fault(*clip, row.name, "needs the label \"" + label + "\" on frame " + std::to_string(frame));
  };
  // A ChildSwitch display and the kinds under default have no label to prove; their children are
  // still checked below.
  switch (row.kind) {
    case Kind::UseItem:
    case Kind::AnimatedOpener:
    case Kind::InstantOpener:
    case Kind::Passage: needLabel("end", end); break;
    case Kind::Display:
      if (row.form == DisplayForm::ThreeStates) {
        needLabel("s1", 3);
        needLabel("end", 4);
      } else if (row.form != DisplayForm::ChildSwitch) {
        needLabel(std::string(row.label), end);
      }
      break;
    default: break;
  }
  for (const NeededChild& need : neededChildren(row)) {
    const rt::ChildSpec* c = childSpec(*clip, need.name);
    if (!c || !c->spans(need.frame))
      fault(*clip, row.name, "needs the child '" + std::string(need.name) + "' on frame " + std::to_string(need.frame));
  }
  // A retire of 0 asks for nothing. With retire 3 the clip's holder must be the symbol that a spot
  // controller places as m3, and the clip must be there on that view's frame 2.
  if (row.retire) {
    bool inView = false;
    for (const auto& [view, k] : closeUpViews(library))
      if (view == at.holder->name && k == row.retire) inView = true;
    if (!inView || !at.child->spans(2))
      fault(*at.holder, row.name, "retires spot " + std::to_string(row.retire) +
                                      ", so it must stand on frame 2 of close-up view m" +
                                      std::to_string(row.retire) + " of a spot controller");
  }
}

}  // namespace

void checkHotspotScenes(const rt::SymbolLibrary& library) {
  // Gathered from the rows, so a behaviour counts as a hotspot kind only if some row uses it.
  std::set<std::string> kinds;
  for (const HotspotRow& row : hotspotRows()) kinds.insert(std::string(behaviourOf(row.kind)));

  // A hotspot clip named by no row first: a renamed child is named where it stands, with its file
  // and symbol, rather than found missing under the name it lost.
  for (const auto& [name, symbol] : library.symbols())
    for (const rt::ChildSpec& c : symbol.children) {
      // A child whose symbol is not in the library is passed over here; if a row has its name,
      // checkClip reports it.
      const rt::Symbol* clip = library.find(c.symbol);
      if (clip && kinds.count(clip->behaviour) && !rowByName(c.name))
        throw rt::SceneError(symbol.file + ": symbol '" + symbol.name + "', child '" + c.name +
                             "': a " + clip->behaviour + " clip must be named by a row of the hotspot table");
    }

  for (const HotspotRow& row : hotspotRows()) {
    std::vector<Placed> places;
    // Counts child entries, not clips on the screen: a symbol that is itself placed twice still
    // counts its child once.
    for (const auto& [name, symbol] : library.symbols())
      for (const rt::ChildSpec& c : symbol.children)
        if (c.name == row.name) places.push_back({&symbol, &c});
    // The clue is shown by the inspection panel, which may not be in these scenes.
    if (places.empty() && row.kind == Kind::Clue) continue;
    if (places.empty())
      throw rt::SceneError("scenes: row '" + std::string(row.name) + "' of the hotspot table stands nowhere");
    if (places.size() > 1)
      fault(*places[1].holder, row.name, "stands more than once (also in " + where(places[0]) + ")");
    checkClip(library, row, places.front());
  }

}

}  // namespace game::hotspots
