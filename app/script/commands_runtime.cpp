// The runner's commands that need only the runtime: the clock, pointer input, keys, expectations
// on the display tree, `dump` and `scene` (a scene folder started as the root, for runtime tests),
// with the small behaviour classes such a test scene may name.
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/script/commands.h"
#include "app/script/runner.h"
#include "platform/disk_files.h"
#include "runtime/scene_loader.h"

namespace script {
namespace {

namespace fs = std::filesystem;

// Lets a script start a test scene, touch it and check the result. `scene` replaces ctx.runtime,
// and later commands reach the display tree through ctx: pointer commands turn paths into stage
// points or take raw ones, `wait` and `key` advance the clock, and the expectations compare the
// tree as it stands, without running ticks of their own. The behaviour factories build clips whose
// listeners give a scene something to react with. `dump` prints what the registered sections add,
// among them the tree written by treeOf.
constexpr double kMaxWaitMs = 3600000;  // one `wait`: an hour of game time

// Stream formatting drops trailing zeros, so 1.5 reads "1.5" in a message where std::to_string
// would give "1.500000". It keeps six significant digits, so a value printed here may be rounded.
std::string show(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Numbers on the stage come from tweens and motion: equal within a thousandth of a unit.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-3; }

// ---- Behaviour classes for test scenes ----

std::shared_ptr<rt::Clip> makeClip(rt::Runtime& r, const rt::Symbol& s) { return std::make_shared<rt::Clip>(r, s); }

// Steps to its next frame (wrapping) on `type`.
rt::Behaviour stepper(rt::EventType type) {
  return {[type](rt::Runtime& r, const rt::Symbol& s) {
            auto clip = makeClip(r, s);
            clip->buttonMode = true;
            // The listener belongs to the clip itself, so it holds a bare pointer; a shared_ptr
            // there would make the clip own itself and never be freed.
            rt::Clip* self = clip.get();
            clip->on(type, [self](rt::Event&) { self->nextFrame(); });
            return clip;
          },
          {}};
}

// A tap locks the input for 500 ms, as an animation would.
rt::Behaviour locker() {
  return {[](rt::Runtime& r, const rt::Symbol& s) {
            auto clip = makeClip(r, s);
            rt::Runtime* run = &r;
            clip->on(rt::EventType::Tap, [run](rt::Event&) {
              rt::Clip* root = run->root();
              root->mouseEnabled = root->mouseChildren = false;
              // The root is looked up again when the timer fires, since the one locked above may
              // be gone by then.
              run->setTimeout(500, [run] {
                if (rt::Clip* again = run->root()) again->mouseEnabled = again->mouseChildren = true;
              });
            });
            return clip;
          },
          {}};
}

// Follows the pointer from a press until the pointer is released anywhere.
rt::Behaviour dragger() {
  return {[](rt::Runtime& r, const rt::Symbol& s) {
            auto clip = makeClip(r, s);
            rt::Runtime* run = &r;
            rt::Clip* self = clip.get();
            clip->on(rt::EventType::Press, [run, self](rt::Event& e) {
              // The listeners below sit on the stage and can outlive the clip, so they hold it
              // weakly and do nothing once it is gone.
              std::weak_ptr<rt::DisplayObject> weak = self->shared_from_this();
              // Keeps the grabbed point under the pointer instead of jumping the clip's origin to
              // it. A clip at x 100 pressed at stage x 130 has dx -30, so a move to 150 puts it at
              // 120.
              double dx = self->x - e.stageX, dy = self->y - e.stageY;
              // The release listener has to remove itself, but its id is known only after on()
              // returns. The shared pair is captured first and filled in afterwards.
              auto ids = std::make_shared<std::pair<rt::ListenerId, rt::ListenerId>>();
              ids->first = run->stage().on(rt::EventType::StageMove, [weak, dx, dy](rt::Event& m) {
                if (auto o = weak.lock()) {
                  o->x = m.stageX + dx;
                  o->y = m.stageY + dy;
                }
              });
              ids->second = run->stage().on(rt::EventType::StageRelease, [run, ids](rt::Event&) {
                // Both listeners go on release; left in place, the clip would keep following the
                // pointer and each new press would add another pair.
                run->stage().off(rt::EventType::StageMove, ids->first);
                run->stage().off(rt::EventType::StageRelease, ids->second);
              });
            });
            return clip;
          },
          {}};
}

// ---- Dump ----

nlohmann::json treeOf(rt::DisplayObject& o) {
  nlohmann::json j;
  j["name"] = o.name;
  j["x"] = o.x;
  j["y"] = o.y;
  // Visibility and alpha are written only when they differ from the default, so a reader must take
  // a missing key as visible, or as alpha 1.
  if (!o.visible) j["visible"] = false;
  if (o.alpha != 1) j["alpha"] = o.alpha;
  if (rt::Clip* c = o.asClip()) {
    j["symbol"] = c->symbol().name;
    j["frame"] = c->currentFrame();
    j["frames"] = c->totalFrames();
    if (std::string label = c->currentLabel(); !label.empty()) j["label"] = label;
  }
  if (rt::TextField* t = o.asTextField()) j["text"] = t->text();
  if (o.numChildren() > 0) {
    nlohmann::json kids = nlohmann::json::array();
    // Recurses in the order of the child list; an object without children gets no "children" key
    // at all.
    for (const auto& child : o.children()) kids.push_back(treeOf(*child));
    j["children"] = std::move(kids);
  }
  return j;
}

// ---- Expectations on the tree ----

void expectProperty(Context& ctx, const Args& a) {
  a.expectCount(2, 2);
  const std::string& target = a.at(0);
  const std::string& want = a.at(1);
  // Splits at the last dot, because the path has dots of its own: "root.menu.frame" is the
  // property "frame" of "root.menu".
  size_t dot = target.rfind('.');
  if (dot == std::string::npos) throw ScriptError("'expect " + target + "': give PATH.frame, .label, .visible, .alpha, .x, .y or .text");
  std::string path = target.substr(0, dot), prop = target.substr(dot + 1);
  static const std::set<std::string> props = {"frame", "label", "visible", "alpha", "x", "y", "text"};
  // Checked before the lookup, so a misspelt property is reported as a script error even when the
  // object is missing too.
  if (!props.count(prop)) throw ScriptError("'expect': unknown property '" + prop + "' (frame, label, visible, alpha, x, y or text)");
  std::string expected = target + " " + (prop == "text" ? "\"" + want + "\"" : want);
  rt::DisplayObject* o = ctx.find(path);
  if (!o) ctx.fail(expected, "no object " + path);

  if (prop == "frame" || prop == "label") {
    rt::Clip* clip = o->asClip();
    if (!clip) ctx.fail(expected, path + " is not a clip");
    if (prop == "frame") {
      if (clip->currentFrame() != a.integer(1)) ctx.fail(expected, std::to_string(clip->currentFrame()));
    } else if (clip->currentLabel() != want) {
      ctx.fail(expected, clip->currentLabel().empty() ? "no label" : clip->currentLabel());
    }
  } else if (prop == "visible") {
    if (o->visible != a.boolean(1)) ctx.fail(expected, o->visible ? "true" : "false");
  } else if (prop == "text") {
    rt::TextField* t = o->asTextField();
    if (!t) ctx.fail(expected, path + " is not a text field");
    if (t->text() != want) ctx.fail(expected, "\"" + t->text() + "\"");
  } else {
    // Only alpha, x and y are left here, since the set above lets no other name through. They are
    // compared with near(): 100.0004 passes for 100, 100.01 does not.
    double seen = prop == "alpha" ? o->alpha : prop == "x" ? o->x : o->y;
    if (!near(seen, a.number(1))) ctx.fail(expected, show(seen));
  }
}

void registerRuntimeCommands() {
  addCommand("wait", "wait MS", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    double ms = a.number(0);
    if (ms < 0) throw ScriptError("'wait': the time cannot go back");
    // The clock runs every tick of the wait: an hour of game time is about a second of CPU.
    if (ms > kMaxWaitMs)
      throw ScriptError("'wait': at most 3600000 ms (an hour) at a time, not " + a.at(0));
    ctx.wait(ms);
  });
  addCommand("press", "press PATH", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    ctx.press(a.at(0));
  });
  addCommand("release", "release PATH", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    ctx.release(a.at(0));
  });
  addCommand("tap", "tap PATH", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    ctx.tap(a.at(0));
  });
  addCommand("touch", "touch X Y", [](Context& ctx, const Args& a) {
    a.expectCount(2, 2);
    rt::Point p{a.number(0), a.number(1)};
    // The far edges are outside: x 799.5 is accepted, x 800 is not.
    if (p.x < 0 || p.x >= rt::kStageWidth || p.y < 0 || p.y >= rt::kStageHeight)
      throw ScriptError("'touch': (" + show(p.x) + ", " + show(p.y) + ") is outside the 800 x 480 stage");
    ctx.pointerDown(p);
    ctx.pointerUp(p);
  });
  addCommand("drag", "drag PATH to PATH [MS]", [](Context& ctx, const Args& a) {
    a.expectCount(3, 4);
    if (a.at(1) != "to") throw ScriptError("'drag': write drag PATH to PATH [MS]");
    double ms = a.size() == 4 ? a.number(3) : 250;
    if (ms < 0) throw ScriptError("'drag': the time cannot go back");
    // Both points are taken before the press, so a target that moves during the drag is not
    // followed.
    rt::Point from = ctx.touchPoint(a.at(0));
    rt::Point to = ctx.touchPoint(a.at(2));
    ctx.pointerDown(from);
    // One move a tick, so per-frame listeners see the drag as a player's hand would give it.
    int steps = std::max(1, static_cast<int>(std::lround(ms / rt::kTickMs)));
    // Counting from 1 skips the start, where the pointer already is, and makes the last move land
    // on the end point before the release.
    for (int i = 1; i <= steps; ++i) {
      double t = static_cast<double>(i) / steps;
      ctx.pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    ctx.pointerUp(to);
  });
  addCommand("key", "key NAME", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    if (ctx.services.app) ctx.services.app->emit(rt::AppEvent::KeyDown, a.at(0));
    if (ctx.keyboard) ctx.keyboard(a.at(0));
    // The tick lets the game handle the key before the next script line looks at it.
    ctx.tick();
  });
  addCommand("expect", "expect PATH.frame N | .label L | .visible true|false | .alpha N | .x N | .y N | .text \"T\"",
             expectProperty);
  addCommand("expect exists", "expect exists PATH", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    if (!ctx.find(a.at(0))) ctx.fail(a.at(0) + " to exist", "no such object");
  });
  addCommand("expect missing", "expect missing PATH", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    // An object that is found but off the stage still counts as present; the message tells the two
    // cases apart.
    rt::DisplayObject* o = ctx.find(a.at(0));
    if (o) ctx.fail(a.at(0) + " to be missing", "it" + (o->onStage() ? std::string(" on the stage") : std::string()));
  });
  addCommand("expect locked", "expect locked true|false", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    bool want = a.boolean(0), seen = ctx.rt().inputLocked();
    if (want != seen) ctx.fail(std::string("locked ") + (want ? "true" : "false"), seen ? "true" : "false");
  });
  addCommand("dump", "dump [FILE]", [](Context& ctx, const Args& a) {
    a.expectCount(0, 1);
    std::string text = dumpJson(ctx).dump(2) + "\n";
    if (a.empty()) {
      *ctx.out << text;
      return;
    }
    // Binary mode keeps the line ends as "\n" on every platform. A file that could not be opened
    // makes the write below fail, so one check covers both.
    std::ofstream file(a.at(0), std::ios::binary);
    if (!(file << text)) throw ScriptError("'dump': cannot write " + a.at(0));
  });
  addCommand("scene", "scene FOLDER SYMBOL", [](Context& ctx, const Args& a) {
    a.expectCount(2, 2);
    fs::path folder = ctx.locate(a.at(0));
    // The loader reads every file below the folder: the top of a file system is no scenes folder.
    std::error_code ec;
    // Normalising first catches roundabout spellings: "/scenes/.." becomes "/", whose relative
    // part is empty.
    const fs::path whole = fs::absolute(folder, ec).lexically_normal();
    if (whole.relative_path().empty() || whole.relative_path() == ".")
      throw ScriptError("'scene': '" + a.at(0) + "' is the top of the file system, not a scenes folder");
    // A copy, because the registry is moved into the runtime below and a later `scene` needs the
    // context's own again.
    rt::BehaviourRegistry behaviours = ctx.sceneBehaviours;
    rt::SymbolLibrary library = platform::loadScenes(folder, behaviours);
    // Checked while the old runtime still stands, so a wrong symbol name leaves the current scene
    // running.
    if (!library.find(a.at(1))) throw ScriptError("'scene': no symbol '" + a.at(1) + "' in " + a.at(0));
    // The old runtime is destroyed before the new one is built; assignment alone would have both
    // alive during construction.
    ctx.runtime.reset();
    ctx.runtime = std::make_unique<rt::Runtime>(std::move(library), std::move(behaviours));
    // Started only once ctx.runtime holds it, so code run by the start already finds the new
    // runtime in the context.
    ctx.runtime->start(a.at(1));
  });

  // Adds nothing when there is no runtime, and leaves out "tree" when the runtime has no root.
  addDumpSection([](const DumpView& view, nlohmann::json& j) {
    if (!view.runtime) return;
    j["time"] = view.runtime->now();
    j["locked"] = view.runtime->inputLocked();
    if (rt::Clip* root = view.runtime->root()) j["tree"] = treeOf(*root);
  });
}


}  // namespace

// The behaviour classes a test scene may name; a test adds its own to Context::sceneBehaviours.
// Made here so a fresh Context of any runner has them.
void addTestSceneBehaviours(rt::BehaviourRegistry& registry) {
  // The same factory serves two names, which differ only in the event that advances the frame.
  registry.add("Stepper", stepper(rt::EventType::Tap));
  registry.add("PressStepper", stepper(rt::EventType::Press));
  registry.add("Locker", locker());
  registry.add("Dragger", dragger());
}

}  // namespace script

// Neither addCommand nor addDumpSection takes a Context, so what is registered here is not tied to
// one run.
void script::addRuntimeCommands() { registerRuntimeCommands(); }
