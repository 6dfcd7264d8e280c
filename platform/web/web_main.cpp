// The game in the browser: builds the services of the page, loads the scenes packed beside the
// program, starts the game and runs one pass of the runtime per animation frame of the page.
// Touch and mouse arrive from the page already in stage units, as the one pointer.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/late_host.h"
#include "platform/local_ads.h"
#include "platform/local_rating.h"
#include "platform/web/web_renderer.h"
#include "platform/web/web_services.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "services/settings.h"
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
  platform::LateHost host;
  std::unique_ptr<platform::LocalAds> ads;
  std::unique_ptr<platform::LocalRating> rating;
  std::unique_ptr<game::Game> game;
  std::unique_ptr<rt::Runtime> runtime;
  game::KeyboardLayer keyboard;  // Escape, the arrows, Tab and Enter; the focus ring and hover look
  std::vector<rt::OverlayItem> keyboardItems;  // what it drew last
  rt::RenderList list;
  PackedFrame packed;
  std::vector<rt::OverlayItem> overlayItems;
  double lastMs = 0;
  bool dirty = true;
  bool overlayCaptured = false;  // the press went to an advert or the dialog: so do its move and release
  bool ended = false;
  bool hand = false;  // the cursor the page shows

  std::vector<rt::Overlay*> overlays() { return {ads.get(), rating.get()}; }  // the dialog above an advert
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

void draw(WebGame& g) {
  g.list.commands.clear();
  g.runtime->buildRenderList(g.list);
  g.overlayItems.clear();
  for (rt::Overlay* o : g.overlays())
    if (o && o->showing()) o->items(g.overlayItems);
  g.overlayItems.insert(g.overlayItems.end(), g.keyboardItems.begin(), g.keyboardItems.end());
  packFrame(g.list, g.overlayItems, g.packed);
  drawFrame(g.packed);
  g.dirty = false;
}

void frame() {
  WebGame& g = *theGame;
  if (g.ended) return;
  const double now = emscripten_get_now();
  // After a stall (a hidden tab, a slow load) the clock moves on by at most a tenth of a second.
  const double ms = std::clamp(now - g.lastMs, 0.0, 100.0);
  g.lastMs = now;
  g.runtime->advance(ms);
  if (const bool hand = overButton(*g.runtime); hand != g.hand) {
    g.hand = hand;
    js_cursor(hand ? 1 : 0);
  }
  bool overlayShowing = false;
  for (rt::Overlay* o : g.overlays()) overlayShowing = overlayShowing || (o && o->showing());
  // The focus ring and the hover look move only with a key or the pointer: drawn when they change.
  std::vector<rt::OverlayItem> keys;
  g.keyboard.items(keys);
  auto same = [](const rt::OverlayItem& a, const rt::OverlayItem& b) {
    return a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w && a.rect.h == b.rect.h &&
           a.color.a == b.color.a;
  };
  if (!std::equal(keys.begin(), keys.end(), g.keyboardItems.begin(), g.keyboardItems.end(), same)) {
    g.keyboardItems = std::move(keys);
    g.dirty = true;
  }
  // Overlays carry countdowns of their own, so a frame with one up is always drawn.
  if (g.dirty || g.runtime->changed() || overlayShowing) draw(g);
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
  if (theGame) theGame->app.emit(rt::AppEvent::NetworkChange);
}

EMSCRIPTEN_KEEPALIVE void web_key(const char* name) {
  if (!theGame) return;
  theGame->app.emit(rt::AppEvent::KeyDown, name);
  theGame->keyboard.key(name);
}

// A pointer that hovers (a mouse) gets the hover look of the buttons; a touch screen does not.
EMSCRIPTEN_KEEPALIVE void web_hover_look(int on) {
  if (theGame) theGame->keyboard.setHoverLook(on != 0);
}

EMSCRIPTEN_KEEPALIVE void web_resize() {
  if (theGame) theGame->dirty = true;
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
  const rt::Rect b = theGame && theGame->ads ? theGame->ads->closeButtonRect() : rt::Rect{};
  if (!b.empty())
    text = std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.w) + " " + std::to_string(b.h);
  return text.c_str();
}

// The frame a named clip shows, 0 when it is not shown or is no clip.
EMSCRIPTEN_KEEPALIVE int web_frame(const char* name) {
  rt::DisplayObject* o = findPath(name);
  rt::Clip* clip = o ? o->asClip() : nullptr;
  return clip && clip->onStage() ? clip->currentFrame() : 0;
}

}  // extern "C"

int main() {
  try {
    static WebGame g;
    theGame = &g;
    g.ads = std::make_unique<platform::LocalAds>(g.host, platform::AdSettings{}, trace, &g.browser);
    g.rating = std::make_unique<platform::LocalRating>(g.host, g.stores.open("rating"), g.browser, &g.network, trace, game::settings::ratingsPage);
    rt::Services services;
    services.stores = &g.stores;
    services.network = &g.network;
    services.browser = &g.browser;
    services.ads = g.ads.get();
    services.rating = g.rating.get();
    services.audio = &g.audio;
    services.app = &g.app;
    g.game = std::make_unique<game::Game>(services);
    g.runtime = g.game->buildRuntime("/game/scenes");
    g.runtime->setTraceSink(trace);
    g.host.attach(*g.runtime);
    g.keyboard.attach(g.runtime.get(), g.overlays());
    sendArtTable(artTableJson(g.runtime->library()));
    g.game->start(*g.runtime);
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
