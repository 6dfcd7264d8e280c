/*
 * Finds a way from a saved or new game to the end page by a depth-first search over states of
 * progress, played on the running game, then words the answer as log lines, hints and a replayable
 * script. The stack holds the path so far: from its top node places are walked to and trials
 * played until one changes the progress, which pushes a new node. A node with nothing left to try
 * is popped and the game restored to the one below. Lines played wait in one buffer until a step
 * takes them, and steps wait in another until a node does.
 */
#include "app/solve/solver.h"

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "app/solve/places.h"
#include "app/solve/session.h"
#include "inventory/item_table.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace solve {

namespace fs = std::filesystem;

namespace {

// Names a trial by what is done and where, leaving out its lines, title and results, so the same
// trial listed afresh after a restore still matches the banned one.
std::string trialId(const Step& s) {
  std::ostringstream id;
  id << int(s.kind) << '|' << s.room << '|' << s.spot << '|' << s.panel << '|' << s.item << '|' << s.target << '|'
     << s.move;
  return id.str();
}

std::vector<int> heldItems() {
  std::vector<int> out;
  for (const game::ListItem& e : game::MyVar::array) out.push_back(game::itemNumber(e, -1));
  return out;
}

// What went into and out of the inventory between two lists.
void itemChanges(const std::vector<int>& before, const std::vector<int>& after, Step& step) {
  // Compared by number, not by count: a second copy of an item already held is not reported as
  // gained, nor the loss of one of two copies as lost.
  for (int n : after)
    if (std::find(before.begin(), before.end(), n) == before.end()) step.gained.push_back(n);
  for (int n : before)
    if (std::find(after.begin(), after.end(), n) == after.end()) step.lost.push_back(n);
}

fs::path freshFolder(const std::string& stem) {
  std::random_device seed;
  std::mt19937_64 gen(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << stem << '-' << std::hex << gen();
    fs::path dir = fs::temp_directory_path() / name.str();
    std::error_code ec;
    // True comes back only when this call made the folder, so a name already taken, or an error,
    // leads to another random name.
    if (fs::create_directory(dir, ec)) return dir;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

bool samePlace(const Step& a, const Step& b) { return a.room == b.room && a.spot == b.spot && a.panel == b.panel; }

void markShown(std::vector<Step>& steps) {
  // Runs from the end because a step that only changed the view takes its mark from the step after
  // it. Given a view change in one room, then two at a spot elsewhere and progress at that spot,
  // the last three are shown and the first is not.
  for (size_t i = steps.size(); i-- > 0;) {
    Step& s = steps[i];
    s.shown = s.progress || (i + 1 < steps.size() && steps[i + 1].shown && samePlace(s, steps[i + 1]));
  }
}

// The search. Each node is a state of progress reached by a step; its snapshot is the save record
// at that moment, so the search can come back to it.
class Search {
 public:
  Search(const SolveOptions& options, const fs::path& work) : options_(options), session_(work), world_(session_) {}

  SolveResult run() {
    SolveResult result;
    if (!session_.enter()) {
      result.message = "the game reached neither a room nor its end page from its title page";
      return finish(result);
    }
    result.continued = session_.continued();
    result.start = session_.startLines();
    // A saved game can continue straight onto its end page: solved with no steps, and with no
    // state counted because visited_ is still empty.
    if (session_.atEnd()) {
      result.outcome = SolveResult::Outcome::Solved;
      return finish(result);
    }
    world_.load();
    // What the player holds is tried first where it is used.
    stack_.push_back(Node{session_.snapshot(), {}, 0, {}, heldItems()});
    // The starting state counts as seen, so progress that leads back to it is turned down like any
    // other repeat.
    visited_.insert(session_.progressKey());
    for (;;) {
      const Outcome o = sweep(stack_.back());
      if (o == Outcome::End) {
        // The answer is the edges along the stack, then the steps still pending from its top node.
        // The first node has no edge, as the start lines lead to it, and branches given up were
        // popped, so they add nothing.
        for (size_t i = 1; i < stack_.size(); ++i)
          for (const Step& s : stack_[i].edge) result.steps.push_back(s);
        for (const Step& s : pending_) result.steps.push_back(s);
        markShown(result.steps);
        result.outcome = SolveResult::Outcome::Solved;
        return finish(result);
      }
      if (o == Outcome::Budget) {
        result.outcome = SolveResult::Outcome::GaveUp;
        result.message = "the search tried " + std::to_string(trials_) + " actions without an answer";
        return finish(result);
      }
      if (o == Outcome::Progress) {
        const std::string key = session_.progressKey();
        // judge() pushes the step that made the progress last. It is copied because pending_ is
        // moved into the child below while the step's gained items are still needed.
        Step step = pending_.back();
        if (!visited_.insert(key).second) {
          // Back to a state already searched from: nothing new here.
          stack_.back().banned.insert(trialId(step));
          stack_.back().cursor = progressPlace_;
          if (!backTo(stack_.back())) return finish(lostResult(result));
          continue;
        }
        if (options_.log) *options_.log << "step " << stack_.size() << ": " << describe(step) << "\n";
        // The snapshot is taken while the game stands in the new state, so going deeper needs no
        // restore; only turning back does.
        Node child{session_.snapshot(), {}, progressPlace_, std::move(pending_), {}};
        pending_.clear();
        child.gained = step.gained;
        stack_.push_back(std::move(child));
        continue;
      }
      // Stuck: this state leads nowhere; the step that reached it is not taken again.
      if (stack_.size() == 1) {
        result.outcome = SolveResult::Outcome::NoWay;
        result.message = visited_.size() == 1 ? "no action changes the game's progress from this state"
                                              : "every state of progress reachable from here leads nowhere";
        return finish(result);
      }
      Node dead = std::move(stack_.back());
      stack_.pop_back();
      if (options_.log) *options_.log << "a dead end: back to step " << stack_.size() - 1 << "\n";
      // The last step of the edge is the one that made the progress, so only that is banned; the
      // view changes before it may be played again.
      stack_.back().banned.insert(trialId(dead.edge.back()));
      // The sweep of the node below starts over from the dead state's cursor. Its trials that are
      // not banned are played, and counted against the budget, again.
      stack_.back().cursor = dead.cursor;
      if (!backTo(stack_.back())) return finish(lostResult(result));
    }
  }

 private:
  // judge() yields the first four; explore() deals with ViewChanged itself and adds Budget;
  // sweep() returns Stuck when each place gave Nothing.
  enum class Outcome { Nothing, ViewChanged, Progress, End, Stuck, Budget };

  struct Node {
    Snapshot snap;
    std::set<std::string> banned;  // trials from here that lead to a dead end or a state seen
    size_t cursor = 0;             // the place the sweep starts at
    std::vector<Step> edge;        // the steps that reached this state from the one before
    std::vector<int> gained;       // items the last of them brought
  };

  // Each return of run() passes through here, so the counts are filled in for failures as well.
  SolveResult& finish(SolveResult& r) {
    r.trials = trials_;
    r.restores = session_.restores();
    r.states = static_cast<long>(visited_.size());
    return r;
  }

  SolveResult& lostResult(SolveResult& r) {
    r.outcome = SolveResult::Outcome::GaveUp;
    r.message = lost_.empty() ? "a saved state did not come back" : lost_;
    return r;
  }

  bool backTo(Node& node) {
    pending_.clear();
    // Played again, the way back is the application started anew on the record the game writes
    // as it ends: the state of this node, which the replay stands in.
    if (session_.restore(node.snap)) {
      // Replaces what was gathered: lines from the branch given up are dropped, and the next step
      // kept begins with the relaunch that leads back here.
      carry_ = session_.resumeLines();
      return true;
    }
    lost_ = "a state saved by the game did not continue from the title page";
    return false;
  }

  // Every place once: where the last step was made, then where the items it brought are used,
  // then all in turn.
  Outcome sweep(Node& node) {
    // With five places, the cursor at 3 and a gained item taken at place 1, the order is 3, 1, 4,
    // 0, 2. The queued flags keep a place from being added twice.
    std::vector<size_t> order;
    std::vector<bool> queued(world_.places().size(), false);
    auto add = [&](size_t i) {
      if (i < queued.size() && !queued[i]) queued[i] = true, order.push_back(i);
    };
    add(node.cursor);
    for (int item : node.gained)
      for (size_t i : world_.placesTaking(item)) add(i);
    for (size_t k = 0; k < world_.places().size(); ++k) add((node.cursor + k) % world_.places().size());
    for (size_t i : order) {
      const Outcome o = explore(node, i);
      // Kept for run(), which starts the new node's sweep here, or this node's again when the
      // state was already seen.
      if (o == Outcome::Progress) progressPlace_ = i;
      if (o != Outcome::Nothing) return o;
    }
    return Outcome::Stuck;
  }

  Outcome explore(Node& node, size_t placeIndex) {
    const Place& place = world_.places()[placeIndex];
    if (!world_.available(place)) return Outcome::Nothing;
    session_.beginTrial();
    // Progress and items are read before the walk, so a change made by walking in is credited to
    // the Enter step.
    const std::string key = session_.progressKey();
    const std::vector<int> held = heldItems();
    const bool there = world_.go(place);
    if (there) session_.settle();
    // Every walk is kept, done or not, so the steps after it start from where the search stood.
    carry_.insert(carry_.end(), session_.trial().begin(), session_.trial().end());
    // The walk's lines are in carry_ now; without a fresh trial judge() would add them to the step
    // a second time.
    session_.beginTrial();
    if (!there) return Outcome::Nothing;
    // Walking in may itself be the step: the final door opens as the observatory is entered.
    Step enter = world_.stepAt(place, Step::Kind::Enter);
    // The empty view switches off the view comparison: arriving somewhere is a step only when it
    // brings progress or the end page.
    if (Outcome o = judge(enter, key, held, ""); o == Outcome::Progress || o == Outcome::End) return o;

    // A view not seen before during this visit may offer new things to touch, so the trials are
    // listed again. A door tapped open gives such a view; tapped shut, it gives the first one back
    // and the list simply goes on. Twelve rounds bound the visit.
    std::set<std::string> views{session_.viewKey()};
    for (int round = 0; round < 12; ++round) {
      bool again = false;
      for (Step& trial : world_.trials(place)) {
        if (node.banned.count(trialId(trial))) continue;
        // Counts over the whole search, restores included; banned trials cost nothing. With a
        // budget of 5 the sixth trial ends the search before it is played.
        if (++trials_ > options_.budget) return Outcome::Budget;
        // Read anew for each trial, because an earlier one here may have changed the view or the
        // items without ending the visit.
        const std::string before = session_.viewKey(), keyBefore = session_.progressKey();
        const std::vector<int> heldBefore = heldItems();
        session_.beginTrial();
        world_.perform(place, trial);
        const Outcome o = judge(trial, keyBefore, heldBefore, before);
        if (o == Outcome::Progress || o == Outcome::End) return o;
        if (o == Outcome::ViewChanged && views.insert(session_.viewKey()).second) {
          again = true;
          break;
        }
      }
      if (!again) break;
    }
    return Outcome::Nothing;
  }

  // What a trial did: the end page, progress, only a change of the view, or nothing.
  Outcome judge(Step& step, const std::string& keyBefore, const std::vector<int>& heldBefore,
                const std::string& viewBefore) {
    const bool end = session_.atEnd();
    const bool progress = session_.progressKey() != keyBefore;
    const bool view = !viewBefore.empty() && session_.viewKey() != viewBefore;
    // A trial without effect leaves no lines in the answer, while carry_ stays as it is for the
    // next step that counts.
    if (!end && !progress && !view) return Outcome::Nothing;
    step.lines = std::move(carry_);
    carry_.clear();
    // Index of the action's first line: after three carried lines it is 3.
    step.actionAt = step.lines.size();
    step.lines.insert(step.lines.end(), session_.trial().begin(), session_.trial().end());
    // Reaching the end page counts as progress even if no saved field changed, so that markShown()
    // shows the step.
    step.progress = progress || end;
    itemChanges(heldBefore, heldItems(), step);
    // View changes are queued too, since the progress that follows may depend on what they opened.
    pending_.push_back(step);
    if (end) return Outcome::End;
    return progress ? Outcome::Progress : Outcome::ViewChanged;
  }

  const SolveOptions& options_;
  // Must stay declared before world_, which is built with a reference to it.
  Session session_;
  World world_;
  std::vector<Node> stack_;
  std::set<std::string> visited_;
  std::vector<Step> pending_;        // steps since the current node was reached
  std::vector<std::string> carry_;   // lines played since the last step that must go with the next
  size_t progressPlace_ = 0;
  long trials_ = 0;
  std::string lost_;
};

std::string itemName(int n) {
  const inv::Item* item = inv::itemByNumber(n);
  return item ? std::string(item->caption) : "item " + std::to_string(n);
}

std::string theItem(int n) { return "the " + itemName(n); }

std::string listItems(const std::vector<int>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // Three items read "the A, the B and the C"; an empty list gives an empty string.
    if (i) out += i + 1 == items.size() ? " and " : ", ";
    out += theItem(items[i]);
  }
  return out;
}

}  // namespace

// "the entrance hall" -> "the Entrance Hall"
std::string roomWords(const std::string& label) {
  const game::rooms::RoomInfo* room = game::rooms::roomByLabel(label);
  if (!room) return label;
  std::string name(room->name), out;
  bool start = true;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // Looked for only where a word starts, so a word that merely ends in "the" is not taken for
    // the article. The rest of the article is copied below and the index moved to its space, which
    // makes the next letter a word start.
    const bool article = name.compare(i, 4, "the ") == 0 && start;
    if (start && !article && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
    start = c == ' ';
    if (article) {
      out += name.substr(i + 1, 3);
      i += 3;
      start = true;
    }
  }
  return out;
}

namespace {

// The target below its view: "open2.mc" for root.downclip.dor.m3.open2.mc.
std::string shortTarget(const Step& step) {
  // The closing dot matters: without it the prefix for spot 3 would also match spot 31. A target
  // outside its view's prefix is returned whole.
  std::string prefix = step.panel ? "root.panel." : step.spot ? "root.downclip.dor.m" + std::to_string(step.spot) + "." : "root.room.";
  return step.target.rfind(prefix, 0) == 0 ? step.target.substr(prefix.size()) : step.target;
}

}  // namespace

SolveResult solveGame(const SolveOptions& options) {
  // The search plays in a copy: the player's own saved game is never touched.
  fs::path work;
  SolveResult result;
  try {
    std::error_code ec;
    // Only an existing path that is not a folder is refused. An empty or missing one passes, and
    // the search starts from an empty work folder.
    if (!options.dataDir.empty() && fs::exists(options.dataDir, ec) && !fs::is_directory(options.dataDir, ec))
      throw std::runtime_error(options.dataDir.string() + " is not a folder");
    work = freshFolder("escape-solve");
    if (!options.dataDir.empty() && fs::is_directory(options.dataDir, ec))
      fs::copy(options.dataDir, work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    {
      Search search(options, work);
      result = search.run();
    }
  } catch (const std::exception& e) {
    // Drops whatever was filled in before the exception, so no partial steps go out with the
    // message.
    result = SolveResult{};
    result.outcome = SolveResult::Outcome::CannotStart;
    result.message = e.what();
  }
  std::error_code ec;
  // work is still empty if the folder could not be made. The error code keeps a failed removal
  // from throwing away the result.
  if (!work.empty()) fs::remove_all(work, ec);
  return result;
}

std::string describe(const Step& step) {
  std::ostringstream out;
  if (step.panel) out << "panel of item " << step.panel << " (" << itemName(step.panel) << ")";
  else {
    out << step.room;
    if (step.spot) out << " spot " << step.spot;
    if (!step.title.empty()) out << " (" << step.title << ")";
  }
  out << ": ";
  switch (step.kind) {
    case Step::Kind::Enter: out << (step.panel ? "look at it" : "enter"); break;
    case Step::Kind::Tap: out << "tap " << shortTarget(step); break;
    case Step::Kind::Use: out << "use item " << step.item << " (" << itemName(step.item) << ") on " << shortTarget(step); break;
    case Step::Kind::Dials: out << "turn the dials of " << shortTarget(step) << " to " << step.move; break;
    case Step::Kind::Tiles: out << "swap the tiles of " << shortTarget(step) << ": " << step.move; break;
    case Step::Kind::Pieces: out << "drag the pieces of " << shortTarget(step) << " onto their outlines"; break;
  }
  if (!step.gained.empty()) {
    out << " -> gets";
    for (int n : step.gained) out << ' ' << n;
  }
  return out.str();
}

std::string hint(const Step& step) {
  std::string where;
  if (!step.room.empty()) where = " in " + roomWords(step.room);
  const std::string thing = step.title.empty() ? std::string() : step.title;
  std::string text;
  if (step.panel) {
    // The order of the cases matters: using an item is named first even when the step also brought
    // something, and any other kind that gained nothing reads as a tap.
    const std::string look = "Look closely at " + theItem(step.panel);
    if (step.kind == Step::Kind::Use) text = look + " and use " + theItem(step.item) + " on it";
    else if (!step.gained.empty()) text = look + " and take " + listItems(step.gained) + " from it";
    else if (step.kind == Step::Kind::Enter) text = look;
    else text = look + " and tap it";
  } else {
    // Stands in when the step has no title, so the sentences below have an object.
    const std::string on = thing.empty() ? "the room" : thing;
    switch (step.kind) {
      case Step::Kind::Enter:
        text = step.spot ? "Look at " + on + where : "Go to " + roomWords(step.room);
        break;
      case Step::Kind::Use:
        text = "Use " + theItem(step.item) + " on " + on + where;
        break;
      case Step::Kind::Dials:
        text = "Set the dials of " + on + where + " to " + step.move;
        break;
      case Step::Kind::Tiles:
        text = "Swap the pictures of " + on + where + " into order";
        break;
      case Step::Kind::Pieces:
        text = "Drag the pieces of " + on + where + " onto their outlines";
        break;
      case Step::Kind::Tap:
        // What was gained tells the player more than the tap itself, so it takes over the wording.
        if (!step.gained.empty()) text = "Pick up " + listItems(step.gained) + " from " + on + where;
        else text = "Tap " + on + where;
        break;
    }
  }
  return text + ".";
}

std::string solutionScript(const SolveResult& result) {
  std::ostringstream out;
  const long shown = std::count_if(result.steps.begin(), result.steps.end(), [](const Step& s) { return s.shown; });
  out << "# Written by escape-solve: " << shown << " steps from "
      << (result.continued ? "the saved game" : "a new game") << " to the end page.\n";
  for (const std::string& line : result.start) out << line << "\n";
  for (const Step& step : result.steps) {
    if (step.shown) out << "# " << describe(step) << "\n";
    // Lines of steps that are not shown are written too, without a heading, because later steps
    // were played from the state they left.
    for (const std::string& line : step.lines) out << line << "\n";
  }
  // Makes the replay check for itself that it finished on the end page.
  out << "expect root.label finalpages\n";
  return out.str();
}

}  // namespace solve
