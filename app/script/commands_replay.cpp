// escape-script's commands for replaying what the window recorded (escape --record): the pointer
// and outside events exactly as the window hands them to the game, and the saves it started from.
//
//   input down|move|up X Y     the pointer at stage point X Y, routed between the overlays and the
//                              stage as the window does it, handled in the next tick (no tick runs)
//   event activate|deactivate  the application's lifecycle, queued for the next tick
//   event key NAME             a key, queued for the next tick
//   event network LIST         the interfaces changed (none, or NAME:up|down,...): the game hears
//                              it at once, between ticks, as from the window's network watcher
//   saved STORE KEY VALUE      before launch: KEY holds VALUE (its stored form) in the store STORE
#include <string>
#include <vector>

#include "app/script/commands.h"
#include "app/script/script.h"
#include "platform/pointer_router.h"
#include "platform/replay_recorder.h"
#include "platform/store_sqlite.h"
#include "runtime/services/store.h"

namespace {

using script::Args;
using script::Context;
using script::ScriptError;

struct ReplayPointer {
  platform::PointerRouter router;
};

rt::Application& application(Context& ctx) {
  ctx.rt();
  if (!ctx.services.app) throw ScriptError("'" + std::string("event") + "': no game is running: 'launch' first");
  return *ctx.services.app;
}

void registerReplayCommands() {
  using script::addCommand;

  addCommand("input", "input down|move|up X Y", [](Context& ctx, const Args& a) {
    a.expectCount(3, 3);
    const std::string& kind = a.at(0);
    using Kind = platform::PointerRouter::Kind;
    Kind k = Kind::Down;
    if (kind == "move") k = Kind::Move;
    else if (kind == "up") k = Kind::Up;
    else if (kind != "down") throw ScriptError("'input': down, move or up, not '" + kind + "'");
    // The window's overlays, bottom first: the runner keeps them topmost first.
    std::vector<rt::Overlay*> overlays(ctx.overlays.rbegin(), ctx.overlays.rend());
    ctx.state<ReplayPointer>().router.route(ctx.rt(), overlays, k, {a.number(1), a.number(2)});
  });

  addCommand("event", "event activate | deactivate | key NAME | network none|NAME:up|down,...",
             [](Context& ctx, const Args& a) {
               a.expectCount(1, 2);
               rt::Application* app = &application(ctx);
               const std::string& what = a.at(0);
               if (what == "activate" || what == "deactivate") {
                 a.expectCount(1, 1);
                 if (what == "activate") {
                   ctx.rt().post([app] {
                     app->emit(rt::AppEvent::Activate);
                     app->emit(rt::AppEvent::StageActivate);
                   });
                 } else {
                   ctx.rt().post([app] { app->emit(rt::AppEvent::Deactivate); });
                 }
               } else if (what == "key") {
                 const std::string name = a.at(1);
                 ctx.rt().post([app, name, keyboard = ctx.keyboard] {
                   app->emit(rt::AppEvent::KeyDown, name);
                   if (keyboard) keyboard(name);
                 });
               } else if (what == "network") {
                 std::vector<rt::NetworkInterface> list;
                 if (!platform::parseInterfaces(a.at(1), list))
                   throw ScriptError("'event network': none or NAME:up|down,... (eth0:up,wlan0:down)");
                 if (!ctx.network) throw ScriptError("'event network': the game has no scripted network");
                 ctx.network->list = list;
                 app->emit(rt::AppEvent::NetworkChange);
               } else {
                 throw ScriptError("'event': activate, deactivate, key NAME or network LIST, not '" + what + "'");
               }
             });

  addCommand("saved", "saved STORE KEY VALUE", [](Context& ctx, const Args& a) {
    a.expectCount(3, 3);
    if (ctx.gameRunning) throw ScriptError("'saved' comes before 'launch': the running game holds its stores");
    std::optional<rt::StoreValue> value = rt::decodeStoreValue(a.at(2));
    if (!value) throw ScriptError("'saved': not a stored value: " + a.at(2));
    platform::SqliteStoreFactory stores(ctx.dataDir, [](const std::string&) {});
    rt::Store& store = stores.open(a.at(0));
    store.set(a.at(1), *value);
    if (!store.flush()) throw ScriptError("'saved': cannot write the store " + a.at(0));
  });
}

}  // namespace

void script::addReplayCommands() { registerReplayCommands(); }
