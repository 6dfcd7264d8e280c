/*
 * Runs the inspection panel, where an item is looked at closely and worked on step by step until
 * it yields a reward. A recipe clip waits on a step's frame, and a tap that brings the right item
 * sets the step's flag and moves the clip on, until the reveal frame offers the reward. Progress
 * lives in the MyVar flags and not in the clips, so a recipe clip made anew finds its place from
 * them. The rest registers the clip classes, checks the scene data they rely on and describes the
 * recipes as item links.
 */
#include "inventory/inspection.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "inventory/answer.h"
#include "inventory/inventory.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "state/my_var.h"

namespace inv {

using game::MyVar;

namespace {

void trace(const rt::DisplayObject& from, const std::string& line) {
  if (rt::Runtime* r = from.runtime()) r->trace(line);
}

// A listener already there wins and the new handler is dropped, so a target that must answer a
// later step differently needs its old one removed first, as tapped does after an item is used.
void arm(rt::DisplayObject& object, rt::EventType type, std::function<void()> handler) {
  object.buttonMode = true;
  object.tabEnabled = false;
  // A child that lives on several waiting frames is armed once.
  if (object.hasListener(type)) return;
  object.on(type, [handler = std::move(handler)](rt::Event&) { handler(); });
}

// A flag the game state does not know counts as not done, which keeps the knife held.
bool allKnifeUsesDone() {
  return std::all_of(knifeFlags().begin(), knifeFlags().end(), [](std::string_view f) {
    const bool* flag = MyVar::flag(f);
    return flag && *flag;
  });
}

}  // namespace

// ---- The panel and its close area -------------------------------------------------------------

InspectionPanel::InspectionPanel(rt::Runtime& runtime, const rt::Symbol& symbol) : rt::Clip(runtime, symbol) {
  for (int f = 1; f <= totalFrames(); ++f) {
    // The position is set from the frame itself, so any jump between frames puts the panel on or
    // off the stage without help from the caller.
    addFrameScript(f, [this, f] {
      stop();
      x = f == 1 ? kRestX : kShownX;
    });
  }
}

PanelClose::PanelClose(rt::Runtime& runtime, const rt::Symbol& symbol, InspectionHost& host)
    : rt::Clip(runtime, symbol), host_(host) {
  buttonMode = true;
  tabEnabled = false;
  on(rt::EventType::Tap, [this](rt::Event&) { close(); });
}

void PanelClose::close() {
  Inventory* inventory = host_.inventory();
  rt::Clip* panel = inventory ? inventory->rootChild("panel") : nullptr;
  // With no inventory, or no panel on its root, the clip's own parent is taken as the panel, so a
  // tap can still close it.
  if (!panel && parent()) panel = parent()->asClip();
  if (inventory) {
    inventory->panMdFun();
    if (rt::Clip* caption = inventory->rootChild("ntxt")) caption->gotoAndStop("end");
  }
  // Last: closing the panel takes this clip off the stage.
  if (panel) panel->gotoAndStop(1);
}

// ---- The recipe clips -------------------------------------------------------------------------

RecipeClip::RecipeClip(rt::Runtime& runtime, const rt::Symbol& symbol, InspectionHost& host, const inv::Recipe& recipe)
    : rt::Clip(runtime, symbol), host_(host), recipe_(recipe) {
  // The scripts keep references into the recipe's row, and recipe_ is a reference too, so the row
  // must outlive the clip and stay where it is.
  for (const RecipeStep& step : recipe_.steps) addFrameScript(step.frame, [this, &step] { waitFor(step); });
  // Nothing else in this class calls EnabledFunc, so a recipe that locks input has to pass one of
  // its unlock frames afterwards.
  for (int f : recipe_.lockFrames) addFrameScript(f, [this] { host_.DisabledFunc(); });
  for (const UnlockFrame& u : recipe_.unlockFrames) {
    addFrameScript(u.frame, [this, u] {
      host_.EnabledFunc();
      // Undoes the alpha of 0 that tapped gives an item while it works; a restoreItem of 0 means
      // there is none to bring back.
      if (rt::Clip* kept = u.restoreItem ? itemClip(u.restoreItem) : nullptr) kept->alpha = 1;
    });
  }
  if (recipe_.endFrame > 0) addFrameScript(recipe_.endFrame, [this] { reveal(); });
}

rt::Clip* RecipeClip::itemClip(int n) const {
  Inventory* inventory = host_.inventory();
  return inventory ? inventory->itemClip(n) : nullptr;
}

// A waiting frame: a step already done (the panel was closed in the middle of the recipe) goes on
// to the first step that is not.
void RecipeClip::waitFor(const RecipeStep& step) {
  stop();
  const bool* done = MyVar::flag(step.flag);
  // The jump lands on a frame that may have a waiting script of its own. With the first two steps
  // done, the clip hops over both and stops at the third. A doneFrame must therefore not lead back
  // to a step already done, or the hops would never end.
  if (done && *done) {
    gotoAndStop(step.doneFrame);
    return;
  }
  rt::DisplayObject* target = child(step.target);
  if (!target) {
    trace(*this, "recipe " + symbol().name + ": no target '" + std::string(step.target) + "' on frame " +
                     std::to_string(step.frame));
    return;
  }
  arm(*target, rt::EventType::Tap, [this, &step] { tapped(step); });
}

void RecipeClip::tapped(const RecipeStep& step) {
  // The flag and the item are both checked before anything is changed, so a refused tap leaves the
  // flags, the inventory and the frame as they were.
  bool* done = MyVar::flag(step.flag);
  if (!done) {
    trace(*this, "recipe " + symbol().name + ": the game state has no flag " + std::string(step.flag));
    return;
  }
  // A step with item 0 is done by a bare tap, whatever is selected in the strip.
  rt::Clip* used = step.item ? itemClip(step.item) : nullptr;
  if (step.item) {
    // The wrong item, or none: the answer every target gives, and the target stays ready.
    if (!used || used->currentFrame() != 2) return answerNotUsed(step);
    // If the same target is still there on a later waiting frame, arm would otherwise keep this
    // step's handler on it.
    if (rt::DisplayObject* target = child(step.target)) target->offAll(rt::EventType::Tap);
  }
  *done = true;
  if (used) {
    used->gotoAndStop(1);
    // coomonremo takes out the item pressed last and is not told which one. That is the used item,
    // because the frame 2 required above comes from that very press.
    Inventory* inventory = host_.inventory();
    if (step.sharedKnife) {
      // The knife is kept while it works and leaves with its last use.
      used->alpha = 0;
      // This step's flag is already set, so the last use finds the whole set done and the knife
      // goes. Checked before the flag was set, the knife would stay held for good.
      if (inventory && allKnifeUsesDone()) inventory->coomonremo();
    } else if (inventory) {
      inventory->coomonremo();
    }
    // Locks input before the clip moves on, instead of waiting for a lock frame. It is read only
    // for steps that use an item.
    if (step.locksAtOnce) host_.DisabledFunc();
  }
  // Must come before the jump: the next frame may be the reveal, which would otherwise settle the
  // flourishes instead of letting them play.
  acted_ = true;
  if (step.then == Then::Play) {
    gotoAndPlay(step.next);
  } else {
    gotoAndStop(step.next);
  }
}

void RecipeClip::answerNotUsed(const RecipeStep& step) {
  // The needs are passed empty, so a tap with nothing selected only shakes the target. The line is
  // due for a wrong item alone, and it goes to the strip of the parent, the panel.
  const bool wrongItem = inv::anyItemSelected([this](int n) { return itemClip(n); });
  rt::DisplayObject* target = child(step.target);
  if (!inv::answerNotUsed(target, target ? target->child("puff") : nullptr, parent(), wrongItem, ""))
    trace(*this, "recipe " + symbol().name + ": the panel has no answer strip 'say'");
}

void RecipeClip::reveal() {
  stop();
  // Reached from the flags, with no step taken in this clip, the finished picture shows at once.
  if (!acted_) {
    // Only direct children are settled; a flourish nested deeper plays on.
    for (const auto& c : children())
      if (auto* flourish = dynamic_cast<Flourish*>(c.get())) flourish->settle();
  }
  rt::DisplayObject* pt1 = child("pt1");
  if (!pt1) {
    trace(*this, "recipe " + symbol().name + ": no reward pick-up 'pt1' on its frame \"end\"");
    return;
  }
  // A reward already taken leaves the finished picture without its pick-up, so it cannot be taken
  // twice.
  const bool* taken = MyVar::flag(recipe_.rewardFlag);
  if (taken && *taken) {
    pt1->visible = false;
    return;
  }
  arm(*pt1, rt::EventType::Press, [this] { takeReward(); });
}

void RecipeClip::takeReward() {
  bool* taken = MyVar::flag(recipe_.rewardFlag);
  rt::DisplayObject* pt1 = child("pt1");
  Inventory* inventory = host_.inventory();
  // Everything needed is checked before the flag is set; otherwise the reward could be marked as
  // taken without being given.
  if (!taken || !pt1 || !inventory) return;
  *taken = true;
  pt1->offAll(rt::EventType::Press);
  const int reward = recipe_.reward, inspected = recipe_.inspected;
  // The reward enters the list first and its flight begins. PanelSpliceFun then drops the
  // inspected item without laying out the strip; the gap closes when the flight ends and funloop
  // lays it out.
  inventory->subtakeInv(pt1, reward);
  inventory->PanelSpliceFun(inspected);
  inventory->panMdFun();
  // Last: closing the panel takes this clip off the stage.
  if (rt::Clip* panel = inventory->rootChild("panel")) panel->gotoAndStop(1);
}

// ---- The clue note and the flourishes ---------------------------------------------------------

Flourish::Flourish(rt::Runtime& runtime, const rt::Symbol& symbol) : rt::Clip(runtime, symbol) {
  play();
  // The stop on the last frame is what keeps the art from looping back to its start.
  addFrameScript(totalFrames(), [this] { stop(); });
}

// ---- Registration -----------------------------------------------------------------------------

void addInspectionBehaviours(rt::BehaviourRegistry& registry, std::shared_ptr<InspectionHost> host) {
  // The factories that need the host share its ownership, but the clips they make hold a plain
  // reference. The host must therefore be kept alive, by the registry or another owner, for as
  // long as those clips exist.
  registry.add("InspectionPanel", {[](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                     return std::make_shared<InspectionPanel>(runtime, symbol);
                                   },
                                   {"panelclose"}});
  registry.add("PanelClose", {[host](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                return std::make_shared<PanelClose>(runtime, symbol, *host);
                              },
                              {}});
  registry.add("Recipe", {[host](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                            // recipe_<item>; the scene check has refused any other name before play.
                            const std::string prefix = "recipe_";
                            // "recipe_7" gives 7; a name without the prefix, or with no number
                            // after it, gives 0.
                            const int item = symbol.name.rfind(prefix, 0) == 0
                                                 ? std::atoi(symbol.name.c_str() + prefix.size())
                                                 : 0;
                            const inv::Recipe* recipe = recipeOf(item);
                            if (!recipe || recipe->clue) {
                              runtime.trace("recipe: no recipe for symbol " + symbol.name);
                              // A plain clip still shows the art, but waits for nothing and gives
                              // no reward.
                              return std::make_shared<rt::Clip>(runtime, symbol);
                            }
                            return std::make_shared<RecipeClip>(runtime, symbol, *host, *recipe);
                          },
                          {}});
  registry.add("PanelFlourish", {[](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                              return std::make_shared<Flourish>(runtime, symbol);
                            },
                            {}});
}

// ---- The scene check --------------------------------------------------------------------------

namespace {

[[noreturn]] void fault(const rt::Symbol& symbol, const std::string& child, const std::string& what) {
  throw rt::SceneError(symbol.file + ": symbol '" + symbol.name + "'" + (child.empty() ? "" : ", child '" + child + "'") +
                       ": " + what);
}

// The frame matters as much as the name: the panel has many children called "recipe", one for each
// open frame.
const rt::ChildSpec* childOn(const rt::Symbol& symbol, std::string_view name, int frame) {
  for (const rt::ChildSpec& c : symbol.children)
    if (c.name == name && c.spans(frame)) return &c;
  return nullptr;
}

void checkRecipeSymbol(const rt::SymbolLibrary& library, const rt::Symbol& s, const inv::Recipe& r) {
  // The clue note has no steps or reward, so its marker is all that is checked.
  if (r.clue) {
    const rt::ChildSpec* clue = childOn(s, "clue", 1);
    const rt::Symbol* marker = clue ? library.find(clue->symbol) : nullptr;
    if (!marker || marker->behaviour != "ClueMarker") fault(s, "clue", "the note needs its clue marker, behaviour ClueMarker");
    return;
  }
  if (s.behaviour != "Recipe") fault(s, "", "must have the behaviour Recipe");
  // Here a minimum is enough, while the panel below must have its exact count.
  if (s.frames < r.frames()) fault(s, "", "needs " + std::to_string(r.frames()) + " frames");
  for (const Label& l : r.labels) {
    if (s.frameOf(std::string(l.name)) != l.frame)
      fault(s, "", "needs the label \"" + std::string(l.name) + "\" on frame " + std::to_string(l.frame));
  }
  for (const RecipeStep& step : r.steps) {
    if (!childOn(s, step.target, step.frame))
      fault(s, std::string(step.target), "the target must be there on frame " + std::to_string(step.frame));
  }
  if (!childOn(s, "pt1", r.endFrame)) fault(s, "pt1", "the reward must be there on frame " + std::to_string(r.endFrame));
}

}  // namespace

void checkInspectionScenes(const rt::SymbolLibrary& library) {
  const rt::Symbol* panel = library.find("panel");
  if (!panel) throw rt::SceneError("scenes: no symbol 'panel' for the inspection panel");
  if (panel->behaviour != "InspectionPanel") fault(*panel, "", "must have the behaviour InspectionPanel");
  // Frame 1 is the closed panel, so 8 recipes need 9 frames, with the open ones running from 2 to
  // 9.
  const int last = static_cast<int>(recipes().size()) + 1;
  if (panel->frames != last) fault(*panel, "", "needs " + std::to_string(last) + " frames: closed, then one per item");
  for (int f = 2; f <= last; ++f) {
    if (!childOn(*panel, "panelclose", f)) fault(*panel, "panelclose", "missing on frame " + std::to_string(f));
  }
  if (childOn(*panel, "recipe", 1)) fault(*panel, "recipe", "the closed panel (frame 1) shows nothing");

  for (const inv::Recipe& r : recipes()) {
    const std::string name = recipeSymbol(r.inspected);
    const rt::ChildSpec* placed = childOn(*panel, "recipe", r.panelFrame);
    if (!placed || placed->symbol != name)
      fault(*panel, "recipe", "frame " + std::to_string(r.panelFrame) + " must hold the symbol " + name);
    // A longer span would show one item's recipe on another item's frame.
    if (placed->firstFrame != placed->lastFrame)
      fault(*panel, "recipe", "each item's recipe stands on its own frame only");
    const rt::Symbol* s = library.find(name);
    if (!s) fault(*panel, "recipe", "no symbol " + name);
    checkRecipeSymbol(library, *s, r);
  }
  // The other direction: a symbol with the Recipe behaviour that belongs to no row is refused too.
  for (const auto& [name, s] : library.symbols()) {
    if (s.behaviour != "Recipe") continue;
    // The 7 is the length of "recipe_". Since atoi reads "recipe_07" and "recipe_7b" as 7 as well,
    // the name is built again from the row and compared.
    const inv::Recipe* r = s.name.rfind("recipe_", 0) == 0 ? recipeOf(std::atoi(s.name.c_str() + 7)) : nullptr;
    if (!r || r->clue || recipeSymbol(r->inspected) != s.name) fault(s, "", "no recipe of that name (recipe_<item>)");
  }
}

std::vector<game::ItemLink> recipeLinks() {
  std::vector<game::ItemLink> links;
  for (const inv::Recipe& r : recipes()) {
    if (r.clue) continue;
    game::ItemLink link{"inspection panel of item " + std::to_string(r.inspected), {r.inspected}, {r.reward}};
    // The enlarged item goes with the reward's pick-up (takeReward); an item used on it goes at
    // its use, the knife with the last of its seven (tapped).
    link.spends.push_back({r.inspected, {std::string(r.rewardFlag)}});
    // An item used in two steps is listed once in takes but has an entry in spends for each step,
    // with that step's flag. A knife step carries the whole set of knife flags instead, since the
    // knife goes only when they are all set.
    for (const RecipeStep& step : r.steps) {
      if (step.item && std::find(link.takes.begin(), link.takes.end(), step.item) == link.takes.end())
        link.takes.push_back(step.item);
      if (!step.item) continue;
      if (step.sharedKnife) link.spends.push_back({step.item, game::AllFlags(knifeFlags().begin(), knifeFlags().end())});
      else link.spends.push_back({step.item, {std::string(step.flag)}});
    }
    links.push_back(std::move(link));
  }
  return links;
}

}  // namespace inv
