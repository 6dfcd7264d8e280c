// The inspection panel `panel` on the root of the room screens: an item looked at closely and
// combined with others.
//
// Implemented here:
//   [x] InspectionPanel: frame 1 closed (off the stage), frame i + 1 the item at InwArr[i], shown
//       in the middle of the room area, the inventory strip left free so items can be selected
//   [x] PanelClose (`panelclose`): a tap deselects everything, clears the caption, closes the panel
//   [x] RecipeClip (`recipe` on each frame): its row of recipe_table.h, steps rebuilt from the flags
//       each time the clip is made; the reward press takes the reward, consumes the inspected item
//       and closes the panel
//   [x] the note's clue marker `clue` is the rooms' own ClueMarker (hotspots/): it sets open13 each
//       time the note is shown
//   [x] the check of the panel's scene data, and the recipes' links of the item chain
#pragma once
#include <memory>
#include <vector>

#include "inventory/recipe_table.h"
#include "runtime/display_object.h"
#include "runtime/symbol.h"
#include "shell/item_chain.h"

namespace inv {

class Inventory;

// What the panel's clips need from the game: the inventory's operations and the input lock.
class InspectionHost {
 public:
  virtual ~InspectionHost() = default;
  virtual Inventory* inventory() = 0;  // nothing while no game runs
  virtual void DisabledFunc() = 0;
  virtual void EnabledFunc() = 0;
};

class InspectionPanel : public rt::Clip {
 public:
  // Where the open panel stands: centred in the room area (x 84-800, y 50-430) with its 460 x 340
  // card, so the strip at x 0-84 stays free. Closed, it waits off the stage.
  static constexpr double kShownX = 212, kRestX = -500;
  InspectionPanel(rt::Runtime& runtime, const rt::Symbol& symbol);
};

class PanelClose : public rt::Clip {
 public:
  PanelClose(rt::Runtime& runtime, const rt::Symbol& symbol, InspectionHost& host);
  void close();

 private:
  InspectionHost& host_;
};

class RecipeClip : public rt::Clip {
 public:
  RecipeClip(rt::Runtime& runtime, const rt::Symbol& symbol, InspectionHost& host, const inv::Recipe& recipe);
  const inv::Recipe& recipe() const { return recipe_; }

 private:
  void waitFor(const RecipeStep& step);
  void tapped(const RecipeStep& step);
  void answerNotUsed(const RecipeStep& step);
  void reveal();
  void takeReward();
  rt::Clip* itemClip(int n) const;

  InspectionHost& host_;
  const inv::Recipe& recipe_;
  bool acted_ = false;  // a step was taken in this clip: its reveal flourishes play rather than settle
};

// A piece of art that plays once when it is shown and stays on its last frame (a lid swinging
// open on a reveal frame that has no frames of its own to animate in). A recipe that comes to its
// reveal frame from the flags, with nothing played, settles it on its last frame at once.
class Flourish : public rt::Clip {
 public:
  Flourish(rt::Runtime& runtime, const rt::Symbol& symbol);
  void settle() { gotoAndStop(totalFrames()); }
};

void addInspectionBehaviours(rt::BehaviourRegistry& registry, std::shared_ptr<InspectionHost> host);

// The panel has a frame for each inspectable item holding its recipe clip of the right symbol,
// and each recipe symbol has the frames, labels, targets and pick-up its row asks for. Throws
// rt::SceneError naming the file, symbol and child otherwise.
void checkInspectionScenes(const rt::SymbolLibrary& library);

// Per recipe: the inspected item and the items used on it, and the reward it gives.
std::vector<game::ItemLink> recipeLinks();

}  // namespace inv
