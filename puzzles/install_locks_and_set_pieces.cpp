/*
 * Turns the rows of the lock, offering and set piece tables into registered behaviours, a scene
 * check and item links. installLocksAndSetPieces makes one shared host and a factory for each lock
 * and set piece row, then queues checkLockAndSetPieceScenes and appends the links from
 * lockAndSetPieceLinks to the context. The same rows drive all of these, so a new lock or set
 * piece row also needs its symbol in the scenes. The links name the flags that mark an item or a
 * spot as used, and must agree with what the running clips do.
 */
#include "puzzles/install_locks_and_set_pieces.h"

#include <memory>
#include <string>

#include "inventory/inventory.h"
#include "puzzles/dial_lock.h"
#include "puzzles/fruit_offering.h"
#include "puzzles/set_piece.h"
#include "runtime/scene_loader.h"
#include "puzzles/shell_host.h"
#include "shell/ads.h"

namespace game::puzzles {

namespace {

// The locks and set pieces' host in the running game: InShell and the inventory's splices and loops.
class ShellPieceHost : public InShell<PieceHost> {
 public:
  using InShell::InShell;
  void PanelSpliceFun(int n) override {
    if (context_.inventory) context_.inventory->PanelSpliceFun(n);
  }
  void loopFun() override {
    if (context_.inventory) context_.inventory->loopFun();
  }
  void MarrSpliceFun(int list, int spot) override {
    if (context_.inventory) context_.inventory->MarrSpliceFun(list, spot);
  }
  void playSound(const char* asset) override {
    if (context_.ads) context_.ads->playSound(asset);
  }
};

std::string lockSymbol(const DialLockSpec& lock) { return std::string("lock_") + lock.name; }
std::string pieceSymbol(const SetPieceSpec& piece) { return std::string("setpiece_") + piece.name; }
constexpr const char* kOfferingSymbol = "offering_fruits";

// A lock with three dials adds d1, d2 and d3. An outerTap equal to mc is already in the list and
// is not added twice.
std::vector<std::string> lockChildren(const DialLockSpec& lock) {
  std::vector<std::string> names = {"mc", "Down_btn", "pt1"};
  if (std::string(lock.outerTap) != "mc") names.push_back(lock.outerTap);
  for (int i = 1; i <= lock.dials; ++i) names.push_back("d" + std::to_string(i));
  return names;
}

// Stages may share a target, so a name already listed is skipped; the order of first mention is
// kept.
std::vector<std::string> pieceChildren(const SetPieceSpec& piece) {
  std::vector<std::string> names;
  auto add = [&names](const std::string& n) {
    for (const std::string& have : names)
      if (have == n) return;
    names.push_back(n);
  };
  for (const Stage& s : piece.stages) add(s.target);
  if (piece.midReward.frame) add(piece.midReward.child);
  for (const PickUp& p : piece.pickUps) add(p.child);
  return names;
}

[[noreturn]] void fault(const rt::Symbol& s, const std::string& what) {
  throw rt::SceneError(s.file + ": symbol '" + s.name + "': " + what);
}

// Returns only a symbol that exists, carries the behaviour and has at least lastFrame frames; more
// are accepted. The other cases throw, so callers use the reference without a test.
const rt::Symbol& symbolFor(const rt::SymbolLibrary& library, const std::string& name, const std::string& behaviour,
                            int lastFrame) {
  const rt::Symbol* s = library.find(name);
  if (!s) throw rt::SceneError("scenes: no symbol '" + name + "' (behaviour " + behaviour + ")");
  if (s->behaviour != behaviour) fault(*s, "must have the behaviour " + behaviour);
  if (s->frames < lastFrame) fault(*s, "needs " + std::to_string(lastFrame) + " frames, has " + std::to_string(s->frames));
  return *s;
}

void needLabel(const rt::Symbol& s, const char* label, int frame) {
  if (s.frameOf(label) != frame)
    fault(s, std::string("needs the label '") + label + "' on frame " + std::to_string(frame));
}

}  // namespace

void checkLockAndSetPieceScenes(const rt::SymbolLibrary& library) {
  for (const DialLockSpec& lock : dialLocks()) {
    const rt::Symbol& s = symbolFor(library, lockSymbol(lock), std::string("DialLock_") + lock.name, lock.endFrame);
    needLabel(s, "end", lock.endFrame);
    // Item 0 means the lock has no item stage; such a lock needs only its end label.
    if (lock.itemStage.item) {
      needLabel(s, "s1", lock.outerFrame);
      needLabel(s, "s2", lock.dialFrame);
      needLabel(s, "dd", lock.solvedFrame);
    }
    // Every dial must be able to show its target face.
    for (int i = 1; i <= lock.dials; ++i) {
      for (const rt::ChildSpec& c : s.children) {
        if (c.name != "d" + std::to_string(i)) continue;
        const rt::Symbol* dial = library.find(c.symbol);
        // Dials count from 1 and targets from 0, so d3 is checked against targets[2]. A target of
        // 7 needs at least 7 frames in the dial's symbol.
        const int target = lock.targets[static_cast<size_t>(i - 1)];
        if (!dial || dial->frames < target)
          fault(s, "dial '" + c.name + "' needs at least " + std::to_string(target) + " faces");
        if (!c.spans(lock.dialFrame)) fault(s, "dial '" + c.name + "' must stand on the dial view");
      }
    }
  }
  // The last row reaches the highest frame of the table, 74, so its backFrame is the length the
  // symbol needs.
  const rt::Symbol& offering = symbolFor(library, kOfferingSymbol, "FruitOffering", offerings().back().backFrame);
  // These are the lockFrame values of the second, third and fourth offerings; a change in that
  // table must be made here too.
  needLabel(offering, "s3", 20);
  needLabel(offering, "s4", 38);
  needLabel(offering, "s5", 55);
  static const char* kSegmentLabels[] = {"s1", "s2", "s3", "dd", "ff"};
  for (const SetPieceSpec& piece : setPieces()) {
    const rt::Symbol& s = symbolFor(library, pieceSymbol(piece), std::string("SetPiece_") + piece.name, piece.endFrame);
    needLabel(s, "end", piece.endFrame);
    // A label the table moves to stands where the table says: the scene may not shift it.
    for (const char* label : kSegmentLabels) {
      const int at = s.frameOf(label);
      // These labels are optional: frameOf gives 0 for one the symbol lacks, and only a label that
      // is present is held to the table.
      if (!at) continue;
      bool named = false;
      for (const Stage& st : piece.stages) named = named || st.frame == at || st.lockFrame == at;
      named = named || piece.midReward.frame == at;
      if (!named) fault(s, std::string("label '") + label + "' on frame " + std::to_string(at) + ", where no stage begins");
    }
  }
}

std::vector<ItemLink> lockAndSetPieceLinks() {
  std::vector<ItemLink> links;
  for (const DialLockSpec& lock : dialLocks()) {
    ItemLink link{lock.name, lock.itemsTaken, {lock.reward}};
    // solve() takes its items and its named spot; the reward's pick-up retires its own spot.
    for (int item : lock.itemsTaken) link.spends.push_back({item, {lock.solvedFlag}});
    if (lock.itemStage.item) {
      link.takes.push_back(lock.itemStage.item);
      link.spends.push_back({lock.itemStage.item, {lock.itemStage.flag}});
    }
    // A zero spotList or rewardRetires means there is no such spot to record. The first spot goes
    // with the solved flag, the second with the flag of the reward.
    if (lock.spotList) link.spots.push_back({lock.spotList, lock.spotRemoved, {lock.solvedFlag}});
    if (lock.rewardRetires) link.spots.push_back({0, lock.rewardRetires, {lock.rewardFlag}});
    links.push_back(link);
  }
  // The offerings stay in the inventory: the four-dial lock takes them.
  ItemLink fruits{"fruits", {}, {}};
  for (const Offering& o : offerings()) fruits.takes.push_back(o.item);
  links.push_back(fruits);
  for (const SetPieceSpec& piece : setPieces()) {
    ItemLink link{piece.name, {}, {}};
    for (const Stage& s : piece.stages) {
      // The last value, true, sets an added spot apart from the retired ones, which leave it out.
      if (s.addSpot && s.flag) link.spots.push_back({0, s.addSpot, {s.flag}, true});
      if (!s.item) continue;
      link.takes.push_back(s.item);
      // An item that a later segment puts back is held by the piece from this stage until the
      // stage of that segment is done; one put back unless a group is complete leaves with the
      // group.
      const FrameStep* back = nullptr;
      // The first matching step in the table wins. It must lie after the stage's own frame, since
      // an earlier one cannot return what this stage has yet to take.
      for (const FrameStep& f : piece.steps)
        if (!back && f.frame > s.frame && f.item == s.item &&
            (f.kind == FrameStep::ItemBack || f.kind == FrameStep::ItemBackUnlessAll))
          back = &f;
      const Stage* returning = nullptr;
      // Looks for the stage whose run from lockFrame to releaseFrame holds that step. With the
      // step on frame 30, a stage running from 25 to 40 matches, and its flag tells that the item
      // is back.
      for (const Stage& t : piece.stages)
        if (back && t.flag && t.lockFrame <= back->frame && back->frame <= t.releaseFrame) returning = &t;
      // A consumed item that comes back is spent from its own stage's flag until the returning
      // stage's flag; one that does not is spent from its own flag on. A shared item is spent only
      // when the flags of its whole group are set.
      if (returning && s.fate == Fate::Consumed) {
        link.spends.push_back({s.item, {s.flag}, {returning->flag}});
        if (back->kind == FrameStep::ItemBackUnlessAll)
          link.spends.push_back({s.item, AllFlags(back->flags.begin(), back->flags.end())});
      } else if (s.fate == Fate::Consumed) link.spends.push_back({s.item, {s.flag}});
      else if (s.fate == Fate::Shared) link.spends.push_back({s.item, AllFlags(s.group.begin(), s.group.end())});
    }
    if (piece.midReward.frame) link.gives.push_back(piece.midReward.item);
    // Collects the flags of the pick-ups, so that the piece's spot is retired only after the last
    // of them is taken, in whatever order.
    AllFlags allTaken;
    for (const PickUp& p : piece.pickUps) {
      link.gives.push_back(p.item);
      allTaken.push_back(p.flag);
    }
    if (piece.retires) link.spots.push_back({0, piece.retires, allTaken});
    links.push_back(link);
  }
  return links;
}

void installLocksAndSetPieces(rt::BehaviourRegistry& registry, GameContext& context) {
  auto host = std::make_shared<ShellPieceHost>(context);
  // The factories capture the table rows by reference, so the tables must live as long as the
  // registry; rows built in a local vector would leave them dangling.
  for (const DialLockSpec& lock : dialLocks()) {
    registry.add(std::string("DialLock_") + lock.name,
                 rt::Behaviour{[host, &lock](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                 return std::make_shared<DialLock>(runtime, symbol, *host, lock);
                               },
                               lockChildren(lock)});
  }
  registry.add("FruitOffering",
               rt::Behaviour{[host](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                               return std::make_shared<FruitOffering>(runtime, symbol, *host);
                             },
                             {"mc"}});
  for (const SetPieceSpec& piece : setPieces()) {
    registry.add(std::string("SetPiece_") + piece.name,
                 rt::Behaviour{[host, &piece](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                 return std::make_shared<SetPiece>(runtime, symbol, *host, piece);
                               },
                               pieceChildren(piece)});
  }
  context.sceneChecks.push_back(checkLockAndSetPieceScenes);
  for (ItemLink& link : lockAndSetPieceLinks()) context.itemLinks.push_back(std::move(link));
}

}  // namespace game::puzzles
