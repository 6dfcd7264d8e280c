#include "app/script/invariants.h"

#include <vector>

#include "app/script/commands.h"
#include "app/script/runner.h"
#include "inventory/item_table.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace script {

namespace {

bool startsWithNumber(std::string_view name, std::string_view prefix) {
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
  for (char c : name.substr(prefix.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

bool endsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

struct ProgressFlag {
  const char* name;
  bool* value;
};

// Found once: the check runs after every event of a long run.
const std::vector<ProgressFlag>& progressFlags() {
  static const std::vector<ProgressFlag> flags = [] {
    std::vector<ProgressFlag> out;
    for (const game::FieldInfo& f : game::MyVar::fields())
      if (bool* const* b = std::get_if<bool*>(&f.ref); b && isProgressFlag(f.name)) out.push_back({f.name, *b});
    return out;
  }();
  return flags;
}

bool onStage(const rt::Rect& r) {
  return r.x < rt::kStageWidth && r.x + r.w > 0 && r.y < rt::kStageHeight && r.y + r.h > 0;
}

std::string inventoryFault(bool inPlay) {
  bool held[inv::kItemCount + 1] = {};
  for (const game::ListItem& entry : game::MyVar::array) {
    const int n = game::itemNumber(entry, -1);
    const inv::Item* item = inv::itemByNumber(n);
    if (!item) return "the inventory holds " + std::to_string(n) + ", which is no item";
    if (held[n]) return "item " + std::to_string(n) + " twice in the inventory";
    held[n] = true;
    const bool* flag = game::MyVar::flag(item->flag);
    if (inPlay && (!flag || !*flag)) return "item " + std::to_string(n) + " held without " + std::string(item->flag);
  }
  return {};
}

}  // namespace

bool isProgressFlag(std::string_view name) {
  return endsWith(name, "_taken") || endsWith(name, "_hitted") || startsWithNumber(name, "open") ||
         startsWithNumber(name, "puzzlesolved");
}

std::string Invariants::check(Context& ctx) {
  // What the touches since the last check hit: never anything that lies off the stage.
  std::vector<Context::Touched> touched;
  touched.swap(ctx.touched);
  for (const Context::Touched& t : touched)
    if (!onStage(t.bounds))
      return "a touch at (" + std::to_string(int(t.at.x)) + ", " + std::to_string(int(t.at.y)) + ") hit '" + t.name +
             "', which lies off the stage";

  auto* ads = ctx.runtime ? dynamic_cast<game::Ads*>(ctx.runtime->root()) : nullptr;
  if (!ads) return "the game's root is gone";
  const int frame = ads->currentFrame();
  if (const long launch = launches(ctx); launch != launch_) {
    // The application started again. A finished game is not saved as it ends (a record of it
    // would continue into a game that can no longer end): continue returns to the record before.
    if (finishing_) reached_.clear();
    launch_ = launch;
  }
  finishing_ = ads->gameStatus || game::MyVar::open14;
  // A new game starts its progress afresh. Play is entered only from the instructions page or by
  // continue; a finished game's record is wiped, so after the end page too a new game passes there.
  if (frame == game::Ads::kInstructionsFrame) reached_.clear();
  const bool inPlay = game::Ads::isRoomFrame(frame) || frame == game::Ads::kEndFrame;

  if (std::string fault = inventoryFault(inPlay); !fault.empty()) return fault;

  // Progress never goes back within a game; after a relaunch it comes back with continue, so it
  // is looked at only in play.
  if (inPlay) {
    for (const ProgressFlag& f : progressFlags()) {
      if (*f.value) reached_.insert(f.name);
      else if (reached_.count(f.name)) return std::string("the flag ") + f.name + " went back to false";
    }
  }

  // The input lock never outlasts an animation (the intro plays without input; the connection popup
  // holds the lock as long as it stands).
  if (frame != game::Ads::kIntroFrame && ctx.runtime->inputLocked() && !game::MyVar::monVal) {
    if (lockedSince_ < 0) lockedSince_ = ctx.runtime->now();
    if (ctx.runtime->now() - lockedSince_ > kLongestLockMs) return "the input lock has been on for over 5 s";
  } else {
    lockedSince_ = -1;
  }
  return {};
}

namespace {

void registerInvariantCommands() {
  addCommand("expect invariants", "expect invariants", [](Context& ctx, const Args& a) {
    a.expectCount(0, 0);
    Invariants& inv = ctx.state<Invariants>();
    if (std::string fault = inv.check(ctx); !fault.empty()) ctx.fail("every invariant to hold", fault);
  });
  // The progress a game had reached before the script begins (a monkey's replay starts in the middle).
  addCommand("progress reached", "progress reached FLAG...", [](Context& ctx, const Args& a) {
    for (const std::string& flag : a.words) {
      if (!isProgressFlag(flag) || !game::MyVar::flag(flag)) throw ScriptError("'" + flag + "' is no progress flag");
      ctx.state<Invariants>().reach(flag);
    }
  });
}

}  // namespace

void addInvariantCommands() { registerInvariantCommands(); }

}  // namespace script
