#include "shell/connectivity.h"

#include <memory>

#include "runtime/button.h"
#include "shell/ads.h"
#include "shell/lifecycle.h"
#include "state/my_var.h"

namespace game {

void ConnectionGuard::isConnectionOn(Ads& ads) {
  // The first active interface means a connection; each inactive one passed clears both.
  if (rt::NetworkInfo* net = context_.services.network; net && net->supported()) {
    for (const rt::NetworkInterface& i : net->interfaces()) {
      if (i.active) {
        ads.hasWifi = true;
        break;
      }
      ads.hasWifi = ads.hasMobile = false;
    }
  }
  const bool guarded = ads.once || MyVar::monopen;
  rt::DisplayObject* popUp = ads.child("popUp");
  if (ads.hasWifi || ads.hasMobile) {
    if (popUp) popUp->visible = false;
    if (guarded && MyVar::monVal) {
      context_.trace("network: connected again; play goes on");
      MyVar::monVal = false;
      ++regained_;
      if (ads.gametimeStart) {
        ads.destroyAd();
        banner_new(ads);
        soundFun_new(ads);
      }
    }
    return;
  }
  // Before play has been entered the network is not required.
  if (!guarded) return;
  if (!MyVar::monVal) context_.trace("network: no active interface during play; the game waits for one");
  MyVar::monVal = true;
  const unsigned regainedWhenLost = regained_;
  std::weak_ptr<ConnectionGuard> self = weak_from_this();
  ads.runtime()->setTimeout(kPopupDelayMs, [self, regainedWhenLost] {
    // Only if the connection has stayed away since: one that came back (and perhaps went again)
    // meanwhile leaves this timer with nothing to do.
    auto guard = self.lock();
    if (!guard || guard->regained_ != regainedWhenLost || !MyVar::monVal || !guard->context_.ads) return;
    guard->raisePopup(*guard->context_.ads);
  });
}

void ConnectionGuard::raisePopup(Ads& ads) {
  ads.stopAllSounds();
  ads.destroyAd();
  if (rt::DisplayObject* popUp = ads.child("popUp")) popUp->visible = true;
}

void ConnectionGuard::banner_new(Ads& ads) {
  if (ads.gametimeStart) ads.showSmartBanner();
}

void ConnectionGuard::popupOk(Ads& ads) {
  saveBeforeExit(ads);
  if (rt::Application* app = context_.services.app) app->exit();
}

namespace {

// The popup over every screen: its only button ends the application.
class ConnectionPopup : public rt::Clip {
 public:
  ConnectionPopup(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context,
                  std::shared_ptr<ConnectionGuard> guard)
      : rt::Clip(runtime, symbol) {
    addFrameScript(1, [this, &context, guard] {
      stop();
      rt::armButton(child("okBtn"), rt::EventType::Tap, [&context, guard] {
        if (context.ads) guard->popupOk(*context.ads);
      });
    });
  }
};

// A small invisible clip that checks the connection whenever it is built and shown.
class NetProbe : public rt::Clip {
 public:
  NetProbe(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context) : rt::Clip(runtime, symbol) {
    addFrameScript(1, [this, &context] {
      stop();
      if (context.ads) context.connection->isConnectionOn(*context.ads);
    });
  }
};

}  // namespace

void installConnectivity(rt::BehaviourRegistry& registry, GameContext& context) {
  auto guard = std::make_shared<ConnectionGuard>(context);
  GameContext* c = &context;
  registry.add("ConnectionPopup",
               rt::Behaviour{[c, guard](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                               return std::make_shared<ConnectionPopup>(runtime, symbol, *c, guard);
                             },
                             {"okBtn"}});
  registry.add("NetProbe", rt::Behaviour{[c](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                           return std::make_shared<NetProbe>(runtime, symbol, *c);
                                         },
                                         {}});
  context.connection = guard;
}

}  // namespace game
