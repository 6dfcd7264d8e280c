/*
 * Runs the reacting clips of the rooms from their frame scripts: a constructor hooks code onto
 * frames, and on entering a frame that code reads the row and the flags to choose what to show.
 * For targets and openers, a flag already set sends frame 1 straight to "end"; otherwise a child
 * is armed, and its tap sets the flag and moves the timeline on. Animated kinds lock input on
 * frame 2 and unlock it one frame before "end". Rewards share one path in the base class, where
 * revealReward arms `pt1` and pt1_fun_2 hands it out. Progress is kept in the host's flags, not in
 * the clips, so a newly made clip finds its state again on frame 1.
 */
#include "hotspots/kinds.h"

#include <algorithm>
#include <functional>
#include <string>

#include "inventory/answer.h"
#include "inventory/item_table.h"
#include "runtime/button.h"
#include "runtime/runtime.h"

namespace game::hotspots {

namespace {

// The label of the finished state. Constructors also look up its frame number to place the unlock
// and reward scripts, so moving the label in a symbol moves those scripts with it.
constexpr const char* kEnd = "end";
constexpr const char* kStudy = "f3";

}  // namespace

// ---- common ------------------------------------------------------------------------------

Hotspot::Hotspot(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host)
    : rt::Clip(runtime, symbol), host_(host) {}

// The outcome is cached after the first call, failures included, so a bad name or a kind mismatch
// is traced once and then yields nullptr. The instance name must therefore be set before the first
// call, which is why constructors leave the lookup to their scripts and handlers. A row whose kind
// belongs to another behaviour is refused, because its fields would be read in the wrong sense.
const HotspotRow* Hotspot::row() {
  if (looked_) return row_;
  looked_ = true;
  const HotspotRow* found = rowByName(name);
  if (!found) {
    host_.trace("hotspot '" + name + "' (symbol " + symbol().name + ") has no row in the hotspot table");
  } else if (behaviourOf(found->kind) != symbol().behaviour) {
    host_.trace("hotspot '" + name + "' is a " + std::string(behaviourOf(found->kind)) + ", not a " +
                symbol().behaviour);
  } else {
    row_ = found;
  }
  return row_;
}

rt::Clip* Hotspot::childClip(std::string_view name) const {
  rt::DisplayObject* o = child(name);
  return rt::asClip(o);
}

rt::DisplayObject* Hotspot::controller() const {
  rt::DisplayObject* view = parent();
  return view ? view->parent() : nullptr;
}

// The child is looked up at the moment of the call, so arming belongs in the script of a frame on
// which that child stands.
void Hotspot::arm(std::string_view name, rt::EventType type, std::function<void()> handler) {
  rt::armButton(child(name), type, std::move(handler));
}

void Hotspot::disarm(std::string_view name, rt::EventType type) {
  rt::disarmButton(child(name), type);
}

// An empty flag name means the child is never hidden. This only switches visibility off; it does
// not show a child again.
void Hotspot::hide(std::string_view name, std::string_view whenFlag) {
  if (whenFlag.empty()) return;
  if (rt::DisplayObject* c = child(name); c && host_.flag(whenFlag)) c->visible = false;
}

// The taken flag decides between hiding and arming, so coming back to this frame after the pick-up
// cannot hand out the item a second time.
void Hotspot::revealReward() {
  const HotspotRow* r = row();
  if (!r || !r->reward) return;
  if (host_.flag(r->rewardFlag)) {
    if (rt::DisplayObject* pt1 = child("pt1")) pt1->visible = false;
  } else {
    arm("pt1", rt::EventType::Press, [this] { pt1_fun_2(); });
  }
}

// The taken flag is set and the press disarmed before the item is handed over, so a repeated press
// finds no handler. A retire value of 0 means the spot stays open for further use.
void Hotspot::pt1_fun_2() {
  const HotspotRow* r = row();
  if (!r) return;
  host_.setFlag(r->rewardFlag);
  disarm("pt1", rt::EventType::Press);
  host_.subtakeInv(child("pt1"), r->reward);
  if (r->retire) host_.arrSpliceFun(controller(), r->retire);
}

// ---- use-item target -----------------------------------------------------------------------

UseItemTarget::UseItemTarget(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host)
    : Hotspot(runtime, symbol, host) {
  addFrameScript(1, [this] {
    stop();
    const HotspotRow* r = row();
    if (!r) return;
    // This jump passes over frame 2 and the unlock frame, so a target that is already solved does
    // not touch the input lock.
    if (host_.flag(r->flag)) return gotoAndStop(kEnd);
    arm(r->target, rt::EventType::Tap, [this] { mc_fun1(); });
  });
  addFrameScript(2, [this] { host_.DisabledFunc(); });
  // The unlock frame is the one before "end"; the start-up check holds it to the row's.
  const int end = symbol.frameOf(kEnd);
  // With "end" on frame 12 the unlock script goes on 11 and the reward script on 12. The bound of
  // 3 keeps the unlock script at frame 2 or later, clear of the arming script on frame 1.
  if (end >= 3) {
    addFrameScript(end - 1, [this] { unlockFrame(); });
    addFrameScript(end, [this] {
      stop();
      const HotspotRow* r = row();
      if (r && r->variant != Variant::NoReward && r->variant != Variant::ClosesSpot) revealReward();
    });
  }
}

void UseItemTarget::mc_fun1() {
  const HotspotRow* r = row();
  if (!r) return;
  rt::Clip* item = host_.itemClip(r->item);
  // An item counts as selected only while its clip shows frame 2; a missing clip is treated like
  // an unselected one.
  if (!item || item->currentFrame() != 2) return answerNotUsed(*r);  // no state changes
  disarm(r->target, rt::EventType::Tap);
  // The flag is set before the animation and before the group test below. Leaving midway still
  // counts as solved, and the target's own flag is included in the test.
  host_.setFlag(r->flag);
  item->gotoAndStop(1);
  switch (r->variant) {
    case Variant::ItemStays:
      item->alpha = 0;
      hiddenItem_.reset(item);
      break;
    case Variant::Shared:
      item->alpha = 0;
      hiddenItem_.reset(item);
      // In a group of three flags, the first two uses leave one or two unset and the item stays;
      // the third use sets the last one, all_of holds and the item is removed. An empty group
      // passes at once, so its item would go at the first use.
      if (std::all_of(r->group.begin(), r->group.end(), [this](std::string_view f) { return host_.flag(f); }))
        host_.coomonremo();
      break;
    default: host_.coomonremo(); break;
  }
  gotoAndPlay(2);
}

// Another item: the target shakes, a puff rises and the line says it does not fit. Nothing
// selected: the row's words on what the target wants. Only drawing and text change.
void UseItemTarget::answerNotUsed(const HotspotRow& r) {
  const bool wrongItem = host_.anyItemSelected();
  // The inv:: qualifier is needed, since the member of the same name would otherwise be found
  // first.
  if (!inv::answerNotUsed(child(r.target), child("puff"), parent(), wrongItem, r.needs))
    host_.trace("hotspot '" + name + "': its close-up has no answer strip 'say' for \"" +
                std::string(wrongItem ? inv::kDoesNotFit : r.needs) + "\"");
}

UseItemTarget::~UseItemTarget() { showHiddenItem(); }

// Called from both the unlock frame and the destructor; dropping the reference makes the second
// call do nothing.
void UseItemTarget::showHiddenItem() {
  if (rt::Clip* item = hiddenItem_.get()) item->alpha = 1;
  hiddenItem_.reset();
}

void UseItemTarget::unlockFrame() {
  host_.EnabledFunc();
  showHiddenItem();
  const HotspotRow* r = row();
  if (!r) return;
  if (r->variant == Variant::ClosesSpot) {
    rt::DisplayObject* dor = controller();
    // Controller and host are copied to locals while this clip is still in place, because the
    // lines after endFun may not touch members. The row stays usable, as it belongs to the table.
    // The retire value is passed on without a test for 0, so a ClosesSpot row needs a real spot
    // number.
    HotspotsHost& host = host_;
    host.arrSpliceFun(dor, r->retire);
    host.endFun(dor);  // takes this clip off the stage with its close-up view: no member from here
    rt::Clip* root = host.root();
    // The close-up and its answer strip are gone by now, so the words go to the room itself.
    rt::DisplayObject* room = root ? root->child("room") : nullptr;
    if (!r->afterwards.empty() && room) inv::say(*room, r->afterwards);
  }
}

// ---- openers -------------------------------------------------------------------------------

Opener::Opener(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host, bool animated)
    : Hotspot(runtime, symbol, host), animated_(animated) {
  addFrameScript(1, [this] {
    stop();
    const HotspotRow* r = row();
    if (!r) return;
    if (host_.flag(r->flag)) return gotoAndStop(kEnd);
    // The handler stays after the tap: `mc` stands on frame 1 only, so it cannot be tapped twice.
    arm("mc", rt::EventType::Tap, [this] { mc_fun1(); });
  });
  const int end = symbol.frameOf(kEnd);
  // One closure serves both forms: on "end" after an animation, or on frame 2 for an instant
  // opener. The instant form relies on "end" being frame 2, so that the first tap and a later
  // visit arrive at the same script.
  auto reveal = [this] {
    stop();
    revealReward();
  };
  if (animated_) {
    addFrameScript(2, [this] { host_.DisabledFunc(); });
    if (end >= 3) {
      addFrameScript(end - 1, [this] { host_.EnabledFunc(); });
      addFrameScript(end, reveal);
    }
  } else {
    addFrameScript(2, reveal);
  }
}

void Opener::mc_fun1() {
  const HotspotRow* r = row();
  if (!r) return;
  // Set before the timeline moves, so an opening cut short shows as open on the next visit.
  host_.setFlag(r->flag);
  if (animated_) gotoAndPlay(2);
  else gotoAndStop(2);
}

// ---- pick-ups and pictures -----------------------------------------------------------------

PickUp::PickUp(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host)
    : Hotspot(runtime, symbol, host) {
  addFrameScript(1, [this] {
    stop();
    revealReward();
  });
}

PickUpPicture::PickUpPicture(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host)
    : Hotspot(runtime, symbol, host) {
  answerWhatItMarks();
  addFrameScript(1, [this] {
    stop();
    if (const HotspotRow* r = row()) hide("pt1", r->hide1);
  });
}

namespace {
// What a floor marker stands for, as its flags are now.
std::string markLine(const HotspotRow& r, const std::function<bool(std::string_view)>& flag) {
  // Sorts the row's two taken flags into items still waiting and items found; a flag that belongs
  // to no item is skipped. With captions "key" and "rope" and only the first taken, the line reads
  // "The outline marks the rope, still to be found. Found: the key."
  std::string waiting, found;
  for (std::string_view taken : {r.hide1, r.hide2}) {
    const inv::Item* item = taken.empty() ? nullptr : inv::itemByFlag(taken);
    if (!item) continue;
    std::string& list = flag(taken) ? found : waiting;
    list += (list.empty() ? "the " : " and the ") + std::string(item->caption);
  }
  std::string line;
  if (r.kind == Kind::Display)
    line = flag(r.flag) ? "The candle burns: that step is done." : "This candle lights once a step here is done.";
  if (!waiting.empty()) line += (line.empty() ? "" : " ") + std::string("The outline marks ") + waiting + ", still to be found.";
  if (!found.empty()) line += (line.empty() ? "" : " ") + std::string("Found: ") + found + ".";
  return line;
}
}  // namespace

void Hotspot::answerWhatItMarks() {
  on(rt::EventType::Tap, [this](rt::Event&) {
    const HotspotRow* r = row();
    if (!r || !parent()) return;
    // The line is built at the tap, not when the clip is made, so it follows flags that changed
    // while the marker was on show.
    inv::say(*parent(), markLine(*r, [this](std::string_view f) { return host_.flag(f); }));
  });
}

// ---- state displays ------------------------------------------------------------------------

StateDisplay::StateDisplay(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host)
    : Hotspot(runtime, symbol, host) {
  answerWhatItMarks();
  addFrameScript(1, [this] {
    stop();
    const HotspotRow* r = row();
    if (!r) return;
    if (r->form == DisplayForm::ChildSwitch) {
      // Assigned both ways, unlike hide(), so the child also disappears when the flag is unset.
      if (rt::DisplayObject* dd = child("dd")) dd->visible = host_.flag(r->flag);
      return;
    }
    if (host_.flag(r->flag)) gotoAndStop(std::string(r->label));
  });
  // Each label frame of the symbol: "s1" of a three-state display moves on when its second flag
  // is set; the last state hides the pictures of what has been taken.
  for (const auto& [label, frame] : symbol.labels) {
    addFrameScript(frame, [this, label = label] {
      stop();
      const HotspotRow* r = row();
      if (!r) return;
      // With both flags set the display goes from frame 1 to "s1" and on to "end". With only the
      // first set it rests on "s1", and the pictures are left alone until "end".
      if (r->form == DisplayForm::ThreeStates && label != kEnd) {
        if (host_.flag(r->flag2)) gotoAndStop(kEnd);
        return;
      }
      hide("pt1", r->hide1);
      hide("pt2", r->hide2);
    });
  }
}

// ---- passage and clue ----------------------------------------------------------------------

Passage::Passage(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host)
    : Hotspot(runtime, symbol, host) {
  addFrameScript(1, [this] {
    stop();
    const HotspotRow* r = row();
    if (!r) return;
    if (host_.flag(r->flag)) return gotoAndStop(kEnd);
    // The bolt that opens the way is drawn in a close-up of this same room, which shuts by itself:
    // the way opens before the player's eyes then, not only on the next visit.
    if (!watching_) watching_ = on(rt::EventType::EnterFrame, [this](rt::Event&) { watchFlag(); });
  });
  const int end = symbol.frameOf(kEnd);
  if (end > 1) {
    addFrameScript(end, [this] {
      stop();
      arm("but", rt::EventType::Tap, [this] { but_fun(); });
    });
  }
}

void Passage::watchFlag() {
  const HotspotRow* r = row();
  if (!r || !host_.flag(r->flag)) return;
  // The listener is removed before the jump, so the opening and its fade start once. A passage
  // whose flag was set before frame 1 never comes here and appears without a fade.
  off(rt::EventType::EnterFrame, watching_);
  watching_ = 0;
  alpha = 0;
  gotoAndStop(kEnd);
  if (rt::Runtime* game = runtime()) game->tweens().to(*this, 1.2, rt::TweenTo{}.fade(1));
}

// Straight into the study: the selection, the open spot and its number stay as they are.
void Passage::but_fun() {
  if (rt::Clip* root = host_.root()) root->gotoAndStop(kStudy);
}

ClueMarker::ClueMarker(rt::Runtime& runtime, const rt::Symbol& symbol, HotspotsHost& host)
    : Hotspot(runtime, symbol, host) {
  // Nothing is tested first: setting the flag again on a later showing changes nothing. Unlike the
  // other kinds, this script does not stop the clip.
  addFrameScript(1, [this] {
    if (const HotspotRow* r = row()) host_.setFlag(r->flag);
  });
}

// ---- scenery --------------------------------------------------------------------------------

std::string_view Remark::wordsFor(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"hall_door", "The tower's front door is barred from outside. The way out lies higher up."},
  };
  for (const auto& [who, words] : kWords)
    if (who == name) return words;
  return {};
}

// Built on rt::Clip directly, with neither row nor host, so it cannot set a flag. The words are
// looked up at the tap, by the instance name held then.
Remark::Remark(rt::Runtime& runtime, const rt::Symbol& symbol) : rt::Clip(runtime, symbol) {
  on(rt::EventType::Tap, [this](rt::Event&) {
    const std::string_view words = wordsFor(name);
    if (words.empty()) {
      // `this->` is needed because the constructor's parameter `runtime` hides the method.
      if (rt::Runtime* r = this->runtime()) r->trace("'" + name + "': a remark with no words");
      return;
    }
    if (parent()) inv::say(*parent(), words);
  });
}

// ---- registry ------------------------------------------------------------------------------

void addHotspotBehaviours(rt::BehaviourRegistry& registry, std::shared_ptr<HotspotsHost> host) {
  auto add = [&](Kind kind, std::function<std::shared_ptr<rt::Clip>(rt::Runtime&, const rt::Symbol&)> make) {
    // Which children a clip needs depends on its row: the start-up check of the rows holds them.
    registry.add(std::string(behaviourOf(kind)), rt::Behaviour{std::move(make), {}});
  };
  // Each maker holds a share of the host, while the clips it makes keep a plain reference. The
  // registered makers must therefore outlive the clips. The class cannot be deduced from the
  // arguments, hence the explicit template calls below.
  auto made = [host]<class T>(auto... extra) {
    return [host, extra...](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
      return std::make_shared<T>(runtime, symbol, *host, extra...);
    };
  };
  add(Kind::UseItem, made.template operator()<UseItemTarget>());
  // Both opener kinds use one class under two behaviour names. The check in row() ties the
  // symbol's behaviour to the row's kind, so the `animated` value given here agrees with the row.
  add(Kind::InstantOpener, made.template operator()<Opener>(false));
  add(Kind::AnimatedOpener, made.template operator()<Opener>(true));
  add(Kind::PickUp, made.template operator()<PickUp>());
  add(Kind::Display, made.template operator()<StateDisplay>());
  add(Kind::Picture, made.template operator()<PickUpPicture>());
  add(Kind::Passage, made.template operator()<Passage>());
  add(Kind::Clue, made.template operator()<ClueMarker>());
  registry.add("Remark", rt::Behaviour{[](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                 return std::make_shared<Remark>(runtime, symbol);
               }, {}});
}

}  // namespace game::hotspots
