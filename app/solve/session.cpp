#include "app/solve/session.h"

#include <cmath>
#include <set>
#include <sstream>

#include "app/script/runner.h"
#include "platform/store_sqlite.h"
#include "shell/ads.h"
#include "shell/ads_fields.h"
#include "state/my_var.h"

namespace solve {

namespace {

// Where the player stands is not progress: the room and spot last entered.
const std::set<std::string> kWhereFields = {"lastFrame", "ZoomCount", "TopCount", "HitClip"};

// The intro runs about twelve seconds; a title page later than this is a fault of the game.
constexpr double kLongestIntroMs = 30000;
// A touch's consequences (an animation under the input lock, an item's flight to the strip) are
// over within this; the final door's opening is the longest.
constexpr double kLongestSettleMs = 8000;
constexpr double kSettleStepMs = 100;

// Appends a field's value to a key. The key is built many times a step, so it is written straight
// into one string: a stream per field cost more than the game's own frame.
void appendValue(std::string& key, const game::FieldRef& ref) {
  std::visit(
      [&](auto p) {
        using P = decltype(p);
        if constexpr (std::is_same_v<P, std::monostate> || std::is_same_v<P, game::ObjectRef*>) return;
        else if constexpr (std::is_same_v<P, game::List*>) {
          for (const game::ListItem& e : *p) {
            key += std::to_string(game::itemNumber(e, -1));
            key += ',';
          }
        } else if constexpr (std::is_same_v<P, bool*>) key += *p ? '1' : '0';
        else if constexpr (std::is_same_v<P, int*>) key += std::to_string(*p);
        else key += *p;
      },
      ref);
}

// The saved fields that are progress, in declaration order, looked up once.
const std::vector<game::FieldRef>& progressFields() {
  static const std::vector<game::FieldRef> refs = [] {
    std::vector<game::FieldRef> out;
    for (const game::FieldInfo& f : game::MyVar::fields())
      if (f.saved && !kWhereFields.count(f.name)) out.push_back(f.ref);
    return out;
  }();
  return refs;
}

void viewOf(const rt::DisplayObject& o, std::string& out) {
  if (!o.visible) return;
  out += o.name;
  if (const rt::Clip* c = const_cast<rt::DisplayObject&>(o).asClip()) {
    out += ':';
    out += std::to_string(c->currentFrame());
  }
  out += '(';
  for (const auto& child : o.children()) viewOf(*child, out);
  out += ')';
}

}  // namespace

bool shown(const rt::DisplayObject* o) {
  if (!o || !o->onStage()) return false;
  for (const rt::DisplayObject* p = o; p; p = p->parent())
    if (!p->visible) return false;
  return o->stageBounds().intersects({0, 0, rt::kStageWidth, rt::kStageHeight});
}

std::string pathOf(const rt::DisplayObject& o) {
  std::vector<const rt::DisplayObject*> chain;
  for (const rt::DisplayObject* p = &o; p; p = p->parent()) chain.push_back(p);
  // chain.back() is the stage, the one before it the root.
  if (chain.size() < 2) return {};
  std::string path = "root";
  for (size_t i = chain.size() - 2; i-- > 0;) {
    if (chain[i]->name.empty()) return {};
    path += "." + chain[i]->name;
  }
  return path;
}

Session::Session(const std::filesystem::path& workDir, std::string arch) : arch_(std::move(arch)) {
  ctx_.dataDir = workDir;
  ctx_.file = "escape-solve";
}

Session::~Session() = default;

void Session::run(const std::string& line) {
  ++linesRun_;
  script::runLine(ctx_, line);
  trial_.push_back(line);
}

void Session::waitFor(double ms) {
  ctx_.wait(ms);
  // Waits in a row are one line.
  if (!trial_.empty() && trial_.back().rfind("wait ", 0) == 0) {
    const double before = std::stod(trial_.back().substr(5));
    std::ostringstream line;
    line << "wait " << before + ms;
    trial_.back() = line.str();
  } else {
    std::ostringstream line;
    line << "wait " << ms;
    trial_.push_back(line.str());
  }
}

void Session::settle() {
  // Still: no lock, and neither the progress nor the screen has changed for a few steps (a clip
  // may play on after it has let go of the input lock).
  std::string last = progressKey() + viewKey();
  int still = 0;
  waitFor(kSettleStepMs);
  for (double waited = kSettleStepMs; waited < kLongestSettleMs; waited += kSettleStepMs) {
    const std::string key = progressKey() + viewKey();
    if (!ctx_.rt().inputLocked() && key == last) {
      if (++still >= 3) return;
    } else {
      still = 0;
    }
    last = key;
    waitFor(kSettleStepMs);
  }
}

bool Session::waitForTitle() {
  for (double waited = 0; waited < kLongestIntroMs; waited += kSettleStepMs) {
    auto* ads = dynamic_cast<game::Ads*>(ctx_.rt().root());
    if (ads && ads->currentFrame() == game::Ads::kTitleFrame && !ctx_.rt().inputLocked()) {
      rt::DisplayObject* play = ctx_.find("root.play_btn");
      if (shown(play)) return true;
    }
    waitFor(kSettleStepMs);
  }
  return false;
}

bool Session::enter() {
  beginTrial();
  // No adverts and no rating dialog: outside events that would only stand in the way of a touch.
  run("launch store=keep ads=none rating=off arch=" + arch_);
  return enterFromTitle();
}

bool Session::relaunch() {
  run("relaunch");
  return enterFromTitle();
}

bool Session::enterFromTitle() {
  if (!waitForTitle()) return false;
  rt::DisplayObject* load = ctx_.find("root.loadbtn");
  rt::Clip* loadClip = rt::asClip(load);
  continued_ = loadClip && loadClip->currentFrame() == 2 && shown(load);
  if (continued_) {
    run("tap root.loadbtn");
  } else {
    run("press root.play_btn");
    run("press root.next_btn");
  }
  settle();
  if (start_.empty()) start_ = trial_;
  // A game closed on its end page continues there: the door opens again at once.
  return inRoom() || atEnd();
}

std::string Session::progressKey() const {
  std::string key;
  key.reserve(512);
  for (const game::FieldRef& ref : progressFields()) {
    appendValue(key, ref);
    key += ';';
  }
  return key;
}

std::string Session::viewKey() {
  std::string out;
  rt::Clip* root = ctx_.rt().root();
  if (!root) return out;
  out.reserve(4096);
  out += std::to_string(root->currentFrame());
  out += '|';
  for (const char* part : {"room", "downclip", "panel", "pannals"})
    if (rt::DisplayObject* o = root->child(part)) viewOf(*o, out);
  return out;
}

bool Session::atEnd() {
  auto* ads = ctx_.runtime ? dynamic_cast<game::Ads*>(ctx_.runtime->root()) : nullptr;
  return ads && ads->currentFrame() == game::Ads::kEndFrame;
}

bool Session::inRoom() {
  auto* ads = ctx_.runtime ? dynamic_cast<game::Ads*>(ctx_.runtime->root()) : nullptr;
  return ads && game::Ads::isRoomFrame(ads->currentFrame());
}

Snapshot Session::snapshot() {
  auto* ads = dynamic_cast<game::Ads*>(ctx_.rt().root());
  Snapshot snap;
  if (!ads || !game::MyVar::so) return snap;
  // The record as home would write it, over what the store already holds, taken in memory: the
  // search snapshots every state it reaches, and a write to disk each time cost a tenth of it.
  rt::MemoryStore copy;
  const rt::Store& store = *game::MyVar::so;
  for (const std::string& key : store.keys())
    if (auto v = store.get(key)) copy.set(key, *v);
  game::saveFun(*ads, copy);
  for (const std::string& key : copy.keys())
    if (auto v = copy.get(key)) snap.emplace(key, *v);
  return snap;
}

bool Session::restore(const Snapshot& snap) {
  ++restores_;
  // The game writes its record on the way out: the snapshot goes in after it has gone.
  script::runLine(ctx_, "quit");
  {
    platform::SqliteStoreFactory stores(ctx_.dataDir, [](const std::string&) {});
    rt::Store& store = stores.open(game::MyVar::kStoreName);
    store.clear();
    for (const auto& [key, value] : snap) store.set(key, value);
    stores.flushAll();
  }
  const bool ok = enter();
  resume_ = trial_;
  if (!resume_.empty()) resume_.front() = "relaunch";
  return ok && continued_;
}

}  // namespace solve
