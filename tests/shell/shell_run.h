// A headless run of the game's screens with scripted services, real pointer input and the
// virtual clock. The ports of the subsystems can be replaced before the root is built.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/launch/launcher.h"
#include "platform/late_host.h"
#include "platform/disk_files.h"
#include "platform/user_folders.h"
#include "runtime/runtime.h"
#include "runtime/services/services.h"
#include "shell/ads.h"
#include "shell/game.h"
#include "shell/game_context.h"
#include "state/my_var.h"

namespace shelltest {

// One store for every name; a relaunch keeps only what was flushed, as a new process would.
class TestStores : public rt::StoreFactory {
 public:
  rt::Store& open(const std::string& name) override {
    opened.push_back(name);
    return *store;
  }
  void restartProcess() {
    auto kept = store->flushed();
    store = std::make_unique<rt::MemoryStore>();
    for (auto& [k, v] : kept) store->set(k, v);
    store->flush();
  }
  std::unique_ptr<rt::MemoryStore> store = std::make_unique<rt::MemoryStore>();
  std::vector<std::string> opened;
};

// Records how the music was started, which RecordingAudio does not keep.
class LoopAudio : public rt::RecordingAudio {
 public:
  void playLooped(const std::string& asset, double startMs, int loops) override {
    rt::RecordingAudio::playLooped(asset, startMs, loops);
    lastStart = startMs;
    lastLoops = loops;
    ++loopsStarted;
  }
  void stopAll() override {
    rt::RecordingAudio::stopAll();
    ++stops;
  }
  double lastStart = -1;
  int lastLoops = 0, loopsStarted = 0, stops = 0;
};

// An advert service that only notes what it was asked.
class NotingAds : public rt::AdService {
 public:
  bool supported() const override { return true; }
  void setup(const std::string&) override { calls.push_back("setup"); }
  void setListener(Listener) override {}
  void showBanner(rt::BannerKind, rt::HAlign, rt::VAlign) override { calls.push_back("banner"); }
  void removeBanner() override { calls.push_back("remove banner"); }
  bool loadInterstitial(const std::string&, bool) override {
    calls.push_back("load interstitial");
    return true;
  }
  bool interstitialReady() const override { return true; }
  void showInterstitial() override { calls.push_back("show interstitial"); }
  bool loadRewarded(const std::string&, bool) override {
    calls.push_back("load rewarded");
    return true;
  }
  bool rewardedReady() const override { return false; }
  void showRewarded() override { calls.push_back("show rewarded"); }
  std::vector<std::string> calls;
};

inline constexpr double kFrameMs = 1000.0 / 30;
// From the start through the intro's wait and its 250 frames, with a little to spare.
inline constexpr double kIntroMs = 4000 + 250 * kFrameMs + 100;

// The inventory port with some of its operations replaced; the others reach the game's own.
class InventoryStandIn : public game::InventoryPort {
 public:
  explicit InventoryStandIn(std::shared_ptr<game::InventoryPort> real) : real_(std::move(real)) {}
  std::function<void()> onInventrys, onLayout;
  void inventrys() override { onInventrys ? onInventrys() : real_->inventrys(); }
  void layoutInventory() override { onLayout ? onLayout() : real_->layoutInventory(); }
  void resetInventory() override { real_->resetInventory(); }
  void panMdFun() override { real_->panMdFun(); }
  game::Record recordPart() override { return real_->recordPart(); }
  const std::vector<Item>& items() const override { return real_->items(); }

 private:
  std::shared_ptr<game::InventoryPort> real_;
};

// The walkthrough port with the walk button's operation replaced.
class WalkthroughStandIn : public game::WalkthroughPort {
 public:
  explicit WalkthroughStandIn(std::shared_ptr<game::WalkthroughPort> real) : real_(std::move(real)) {}
  std::function<void()> onWalk;
  void walk_fun() override { onWalk ? onWalk() : real_->walk_fun(); }
  void onRewardedVideoClosed(const rt::AdEvent& e) override { real_->onRewardedVideoClosed(e); }

 private:
  std::shared_ptr<game::WalkthroughPort> real_;
};

// The game started as every program starts it (app/launch), on these scripted services. A test
// that runs the house adverts gives their service and the host of its timers.
class ShellRun {
 public:
  // Called once the subsystems have set the ports, before the root is built.
  std::function<void(game::Ports&)> ports;
  // Changes the loaded scenes before the runtime is built (a variant of a screen).
  std::function<void(rt::SymbolLibrary&)> tweak;
  // The advert service the game is given (the NotingAds when null), and the host its timers run
  // on, attached to each runtime before the game starts.
  rt::AdService* advertService = nullptr;
  platform::LateHost* serviceHost = nullptr;

  void launch() {
    end();
    launch::Steps steps;
    if (ports) steps.madeBehaviours = [this](game::Game& g) { ports(g.context().ports); };
    steps.tweak = tweak;
    steps.beforeStart = [this](game::Game&, rt::Runtime& r) {
      r.setTraceSink([this](const std::string& line) { traces.push_back(line); });
      if (serviceHost) serviceHost->attach(r);
    };
    launch::Launched launched = launch::start(services(), scenes, steps);
    game = std::move(launched.game);
    runtime = std::move(launched.runtime);
  }
  // The application ends and starts again on what the store flushed.
  void relaunch() {
    game->shutdown();
    end();
    stores.restartProcess();
    audio = LoopAudio{};
    launch();
  }

  rt::Services services() {
    return {.stores = &stores, .network = &network, .browser = &browser, .ads = advertService ? advertService : &ads,
            .audio = &audio, .app = &app, .files = &files};
  }

  game::Ads& shell() { return *dynamic_cast<game::Ads*>(runtime->root()); }
  rt::DisplayObject& at(const std::string& path) {
    rt::DisplayObject* o = runtime->root()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  rt::Clip& clip(const std::string& path) { return *at(path).asClip(); }
  int frame() { return runtime->root()->currentFrame(); }
  std::string label() { return runtime->root()->currentLabel(); }

  // A down and an up at the centre of the object, through the runtime's hit test.
  void press(const std::string& path) {
    rt::Rect b = at(path).stageBounds();
    double x = b.x + b.w / 2, y = b.y + b.h / 2;
    runtime->pointerDown(x, y);
    runtime->tick();
    runtime->pointerUp(x, y);
    runtime->tick();
  }
  // A tap on an object a player cannot reach yet (a menu parked above the stage).
  void tapOffStage(const std::string& path) {
    rt::DisplayObject& o = at(path);
    rt::Event e;
    e.type = rt::EventType::Tap;
    e.target = o.weak_from_this();
    e.currentTarget = e.target;
    o.dispatch(e);
  }
  void wait(double ms) { runtime->advance(ms); }

  void toTitle() {
    launch();
    wait(kIntroMs);
  }
  void toInstructions() {
    toTitle();
    press("play_btn");
  }
  void toMain() {
    toInstructions();
    press("next_btn");
  }

  TestStores stores;
  rt::ScriptedNetwork network;
  rt::RecordingBrowser browser;
  LoopAudio audio;
  rt::ScriptedApplication app;
  platform::DiskFiles files;
  NotingAds ads;
  std::vector<std::string> traces;
  launch::Scenes scenes{platform::scenesFolder()};  // read once, for every launch of the run
  std::unique_ptr<game::Game> game;
  std::unique_ptr<rt::Runtime> runtime;  // last: it goes first

  virtual ~ShellRun() { end(); }

 protected:
  // The runtime goes, with the services' timers on it, and then the game.
  void end() {
    if (serviceHost) serviceHost->detach();
    runtime.reset();
    game.reset();
  }
};

}  // namespace shelltest
