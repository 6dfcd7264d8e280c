// The game as the executables see it: its behaviour classes, the scene folder, the root.
#include "shell/game.h"

#include "runtime/scene_loader.h"
#include "shell/ads.h"
#include "shell/connectivity.h"
#include "shell/credits.h"
#include "shell/hover.h"
#include "shell/intro.h"
#include "shell/item_chain.h"
#include "shell/lifecycle.h"
#include "shell/menus.h"
#include "shell/quit_button.h"
#include "state/my_var.h"

namespace game {

struct GameState {
  GameContext context;
};

Game::Game(rt::Services services, Install install)
    : services_(services), install_(std::move(install)), state_(std::make_unique<GameState>()) {
  state_->context.services = services_;
  // The save store is opened once, at program start, and held by MyVar.
  MyVar::reset_fun();
  MyVar::so = services_.stores ? &services_.stores->open(MyVar::kStoreName) : nullptr;
}

Game::~Game() {
  shutdown();
  MyVar::so = nullptr;
}

GameState& Game::state() { return *state_; }

GameContext& Game::context() { return state_->context; }

rt::BehaviourRegistry Game::behaviours() {
  rt::BehaviourRegistry registry;
  GameContext& context = state_->context;
  registry.add("Ads", {[&context](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                         context.runtime = &runtime;
                         return std::make_shared<Ads>(runtime, symbol, context);
                       },
                       {"intro", "popUp", "play_btn", "loadbtn", "menubtn1", "menubg1", "rateBtn", "next_btn",
                        "more_btn", "Right_btn", "Left_btn", "Down_btn", "pannals", "ntxt", "called", "drops",
                        "panel", "menubtn", "menubg", "menubg.rateBtn", "menubg.more_btn", "menubg.hm_btn",
                        "walk_btn", "watch_vid", "nMc", "txt1", "timer_txt", "BlackTween", "BlackTween1",
                        "again_btn", "total_txt"},
                       // The screens and overlays that run on their own: a plain clip in their place
                       // would leave the game standing on the intro or a dialog that never answers.
                       {{"intro", "Intro"},
                        {"popUp", "ConnectionPopup"},
                        {"menubg", "InGameMenu"},
                        {"menubg1", "TitleMenu"},
                        {"panel", "InspectionPanel"},
                        {"watch_vid", "WalkthroughDialog"},
                        {"nMc", "AdvertBreak"}}});
  registry.add("Intro", {[&context](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                           return std::make_shared<Intro>(runtime, symbol, context);
                         },
                         {"bar"}});
  // The shell's own parts.
  installHover(registry);
  installMenus(registry, context);
  installCredits(registry);
  installQuitButton(registry, context);
  installLifecycle(context);
  installConnectivity(registry, context);
  // The subsystems above the shell, and the ports the shell calls in them.
  if (install_) install_(registry, context);
  // Last, once every subsystem has said what it takes and gives: the chain from the first item to
  // the last has no hole.
  context.sceneChecks.push_back([&context](const rt::SymbolLibrary&) {
    const std::vector<std::string> problems = itemChainProblems(context.itemLinks);
    if (problems.empty()) return;
    std::string message = "scenes: the item chain has holes:";
    for (const std::string& p : problems) message += "\n  " + p;
    throw rt::SceneError(message);
  });
  return registry;
}

std::unique_ptr<rt::Runtime> Game::buildRuntime(const std::filesystem::path& scenes) {
  rt::BehaviourRegistry registry = behaviours();
  if (!services_.files) throw rt::SceneError(scenes.string() + ": no files to read the scenes from");
  rt::SymbolLibrary library = rt::loadScenes(*services_.files, scenes, registry);
  return std::make_unique<rt::Runtime>(std::move(library), std::move(registry));
}

std::unique_ptr<rt::Runtime> Game::buildRuntime(rt::SymbolLibrary library) {
  rt::BehaviourRegistry registry = behaviours();
  rt::checkLibrary(library, registry);
  return std::make_unique<rt::Runtime>(std::move(library), std::move(registry));
}

void Game::start(rt::Runtime& runtime) {
  state_->context.runtime = &runtime;
  // Bad scene data stops the game here, with the file and symbol named, rather than mid-play.
  for (const auto& check : state_->context.sceneChecks) check(runtime.library());
  startOnCheckedScenes(runtime);
}

void Game::startOnCheckedScenes(rt::Runtime& runtime) {
  state_->context.runtime = &runtime;
  if (const std::vector<std::string> missing = state_->context.ports.missing(); !missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    throw MissingPortError("game: not set before the game started: the " + names +
                           (missing.size() == 1 ? " port" : " ports"));
  }
  if (!MyVar::so) runtime.trace("store: not supported here; no game is saved and continue is never offered");
  runtime.start("Ads");
}

void Game::shutdown() {
  if (MyVar::so) MyVar::so->flush();
}

}  // namespace game
