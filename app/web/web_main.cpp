// The game in the browser: builds the services of the page, loads the scenes packed beside the
// program, starts the game and runs one pass of the runtime per animation frame of the page.
// Touch and mouse arrive from the page already in stage units, as the one pointer.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/launch/house_services.h"
#include "app/launch/launcher.h"
#include "platform/disk_files.h"
#include "platform/web/web_renderer.h"
#include "platform/web/web_services.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "shell/game.h"
#include "shell/keyboard.h"

namespace {

using namespace platform::web;

struct WebGame {
  WebStores stores;
  WebNetwork network;
  WebBrowser browser;
  WebApplication app;
  WebAudio audio;
  platform::DiskFiles files;  // the packed scenes and pages
  std::unique_ptr<launch::HouseServices> house;  // the house adverts and the rating dialog
  std::unique_ptr<game::Game> game;
  std::unique_ptr<rt::Runtime> runtime;
  game::KeyboardLayer keyboard;  // Escape, the arrows, Tab and Enter; the focus ring and hover look
  std::vector<rt::OverlayItem> keyboardItems;  // what it drew last
  rt::RenderList list;   // the frame last painted
  rt::RenderList next;   // the frame the tree shows now, painted only if it differs
  FramePainter painter;
  std::vector<rt::OverlayItem> overlayItems, nextOverlayItems;
  double lastMs = 0;
  // A loop with nothing to do until the game's next timer rests: no pass runs until then or until
  // the page hands in an event, so a still screen costs the page nothing.
  bool resting = false;
  double restFrom = 0, restFor = 0;  // when the rest began and how long it was meant to last
  double restedMs = 0;               // the rest just ended, fed to the clock whole
  bool dirty = true;
  bool overlayCaptured = false;  // the press went to an advert or the dialog: so do its move and release
  bool ended = false;
  bool hand = false;  // the cursor the page shows

  std::vector<rt::Overlay*> overlays() {  // the dialog above an advert
    if (!house) return {};
    return {&house->ads(), &house->rating()};
  }
};

WebGame* theGame = nullptr;

EM_JS(void, js_failed, (const char* why), { Kestrel.failed(UTF8ToString(why)); });
EM_JS(void, js_cursor, (int hand), { Kestrel.cursor(hand); });

// The pointer is over something to press: the page shows the hand cursor.
bool overButton(const rt::Runtime& runtime) {
  for (const rt::DisplayObject* o = runtime.hovered(); o; o = o->parent())
    if (o->buttonMode) return true;
  return false;
}

void trace(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// Paints what differs from the frame last painted: a tick that moved something and put it back
// paints nothing, and a clock that counts paints only its own corner.
void draw(WebGame& g) {
  g.next.commands.clear();
  g.runtime->buildRenderList(g.next);
  g.nextOverlayItems.clear();
  for (rt::Overlay* o : g.overlays())
    if (o && o->showing()) o->items(g.nextOverlayItems);
  g.nextOverlayItems.insert(g.nextOverlayItems.end(), g.keyboardItems.begin(), g.keyboardItems.end());
  // Overlays are few and lie above everything: one that changed paints the whole frame again.
  const bool whole = g.dirty || g.nextOverlayItems != g.overlayItems;
  std::optional<rt::Rect> area = whole ? std::nullopt : rt::changedArea(g.list, g.next, g.runtime->library());
  std::swap(g.list, g.next);
  std::swap(g.overlayItems, g.nextOverlayItems);
  g.dirty = false;
  if (area) {
    // What shows of the change: a part off the stage paints nothing; most of the stage costs as
    // much as all of it.
    const double x0 = std::max(area->x, 0.0), y0 = std::max(area->y, 0.0);
    const double x1 = std::min(area->x + area->w, rt::kStageWidth), y1 = std::min(area->y + area->h, rt::kStageHeight);
    if (x1 <= x0 || y1 <= y0) return;
    area = rt::Rect{x0, y0, x1 - x0, y1 - y0};
    if (area->w * area->h > 0.6 * rt::kStageWidth * rt::kStageHeight) area.reset();
  } else if (!whole) {
    return;
  }
  g.painter.paint(g.list, g.runtime->library(), g.overlayItems, area);
}

void frame();

void endRest(void* = nullptr) {
  WebGame& g = *theGame;
  if (!g.resting) return;
  g.resting = false;
  // No more than was meant: a tab the browser held back wakes late, and that is a stall, not play.
  g.restedMs = std::clamp(emscripten_get_now() - g.restFrom, 0.0, g.restFor);
  emscripten_resume_main_loop();
}

void frame() {
  WebGame& g = *theGame;
  if (g.ended) return;
  const double now = emscripten_get_now();
  // After a stall (a hidden tab, a slow load) the clock moves on by at most a tenth of a second;
  // a rest the loop took on purpose is fed whole, so the game's timers keep time.
  const double ms = std::clamp(now - g.lastMs - g.restedMs, 0.0, 100.0) + g.restedMs;
  g.restedMs = 0;
  g.lastMs = now;
  g.runtime->advance(ms);
  if (const bool hand = overButton(*g.runtime); hand != g.hand) {
    g.hand = hand;
    js_cursor(hand ? 1 : 0);
  }
  // The focus ring and the hover look move only with a key or the pointer: drawn when they change.
  std::vector<rt::OverlayItem> keys;
  g.keyboard.items(keys);
  if (keys != g.keyboardItems) {
    g.keyboardItems = std::move(keys);
    g.dirty = true;
  }
  // Overlays tell the runtime when what they show changes (their countdowns run on its timers).
  if (g.dirty || g.runtime->changed()) draw(g);
  // Nothing moves until the next timer: rest until then. A rest shorter than a few frames is not
  // worth it; the page's events end a rest at once.
  const double until = g.runtime->nextWake() - g.runtime->clock();
  if (!g.dirty && !g.runtime->changed() && until > 50) {
    g.resting = true;
    g.restFrom = now;
    g.restFor = std::min(until, 60000.0);
    emscripten_pause_main_loop();
    emscripten_async_call(endRest, nullptr, static_cast<int>(std::ceil(g.restFor)));
  }
}

void endApplication(WebGame& g) {
  if (g.ended) return;
  g.app.emit(rt::AppEvent::Exiting);
  g.game->shutdown();
  g.stores.flushAll();
}

// An object by name, or by a dotted path of names ("open1.mc": the mc inside open1), each found
// depth-first below the one before.
rt::DisplayObject* findPath(std::string_view path) {
  rt::DisplayObject* o = theGame ? theGame->runtime->root() : nullptr;
  while (o && !path.empty()) {
    const std::size_t dot = path.find('.');
    o = o->findDeep(path.substr(0, dot));
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return o;
}

}  // namespace

extern "C" {

// kind: 0 down, 1 move, 2 up; x and y in stage units.
EMSCRIPTEN_KEEPALIVE void web_pointer(int kind, double x, double y) {
  if (!theGame) return;
  WebGame& g = *theGame;
  endRest();
  const rt::Point p{x, y};
  if (kind == 0) {
    g.overlayCaptured = false;
    // The topmost overlay that shows gets the press first (the dialog above an advert); one that
    // uses it, as a banner's button does, or that takes every touch keeps it from the stage.
    const std::vector<rt::Overlay*> overlays = g.overlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
      rt::Overlay* o = *it;
      if (!o || !o->showing()) continue;
      if (o->pointerDown(p) || o->takesTouches()) {
        g.overlayCaptured = true;
        g.dirty = true;
        return;
      }
    }
    g.runtime->pointerDown(x, y);
  } else if (g.overlayCaptured) {
    if (kind == 2) g.overlayCaptured = false;
  } else if (kind == 1) {
    g.runtime->pointerMove(x, y);
  } else {
    g.runtime->pointerUp(x, y);
  }
}

EMSCRIPTEN_KEEPALIVE void web_visibility(int visible) {
  if (!theGame) return;
  WebGame& g = *theGame;
  endRest();
  if (visible) {
    g.app.emit(rt::AppEvent::Activate);
    g.app.emit(rt::AppEvent::StageActivate);
    g.dirty = true;
  } else {
    g.app.emit(rt::AppEvent::Deactivate);
    // A hidden tab may be closed without another word: what the game holds is written now.
    g.stores.flushAll();
  }
}

EMSCRIPTEN_KEEPALIVE void web_network_changed() {
  if (!theGame) return;
  endRest();
  theGame->app.emit(rt::AppEvent::NetworkChange);
}

EMSCRIPTEN_KEEPALIVE void web_key(const char* name) {
  if (!theGame) return;
  endRest();
  theGame->app.emit(rt::AppEvent::KeyDown, name);
  theGame->keyboard.key(name);
}

// A pointer that hovers (a mouse) gets the hover look of the buttons; a touch screen does not.
EMSCRIPTEN_KEEPALIVE void web_hover_look(int on) {
  if (!theGame) return;
  endRest();
  theGame->keyboard.setHoverLook(on != 0);
}

EMSCRIPTEN_KEEPALIVE void web_resize() {
  if (!theGame) return;
  endRest();
  theGame->dirty = true;
}

EMSCRIPTEN_KEEPALIVE void web_exiting() {
  if (theGame) endApplication(*theGame);
}

// For the browser tests and anyone looking into a running page: the screen shown and where a
// named object stands on the stage, as "x y w h" ("" when it is not shown).
EMSCRIPTEN_KEEPALIVE const char* web_screen() {
  static std::string label;
  label = theGame && theGame->runtime->root() ? theGame->runtime->root()->currentLabel() : std::string();
  return label.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* web_bounds(const char* name) {
  static std::string text;
  text.clear();
  rt::DisplayObject* o = findPath(name);
  if (o && o->onStage()) {
    const rt::Rect b = o->stageBounds();
    text = std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.w) + " " + std::to_string(b.h);
  }
  return text.c_str();
}

// Where the full-screen advert's close button stands, as "x y w h" ("" while it cannot close yet):
// its cross is drawn as a row of dots, so no overlay item names it.
EMSCRIPTEN_KEEPALIVE const char* web_advert_close() {
  static std::string text;
  text.clear();
  const rt::Rect b = theGame && theGame->house ? theGame->house->ads().closeButtonRect() : rt::Rect{};
  if (!b.empty())
    text = std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.w) + " " + std::to_string(b.h);
  return text.c_str();
}

// The frame a named clip shows, 0 when it is not shown or is no clip.
EMSCRIPTEN_KEEPALIVE int web_frame(const char* name) {
  rt::DisplayObject* o = findPath(name);
  rt::Clip* clip = rt::asClip(o);
  return clip && clip->onStage() ? clip->currentFrame() : 0;
}

}  // extern "C"

int main() {
  try {
    static WebGame g;
    theGame = &g;
    g.house = std::make_unique<launch::HouseServices>(launch::PlatformServices{&g.stores, &g.network, &g.browser, &g.audio, &g.app, &g.files},
                                                      launch::HouseOptions{platform::AdSettings{}, true, trace});
    launch::Scenes scenes("/game/scenes");
    launch::Steps steps;
    steps.beforeStart = [](game::Game&, rt::Runtime& runtime) {
      runtime.setTraceSink(trace);
      g.house->attach(runtime);
      g.keyboard.attach(&runtime, g.overlays());
      sendArtTable(artTableJson(runtime.library()));
    };
    launch::Launched launched = launch::start(g.house->services(), scenes, steps);
    g.game = std::move(launched.game);
    g.runtime = std::move(launched.runtime);
    g.app.emit(rt::AppEvent::Invoke);
    g.lastMs = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, false);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "escape: %s\n", e.what());
    theGame = nullptr;  // the page's events find no half-built game
    js_failed(e.what());
    return 1;
  }
  return 0;
}
