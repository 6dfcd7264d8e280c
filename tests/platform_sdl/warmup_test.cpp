// Pictures made ahead of a screen: the plan read from the scenes, and the painter working it off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/sdl_painter.h"
#include "platform/sdl_warmup.h"
#include "runtime/display_object.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"

namespace {

// The game's scenes with every behaviour a plain clip: what a screen draws as the scene data lays
// it out, without the game's scripts.
std::unique_ptr<rt::Runtime> gameScenes() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator("scenes"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  rt::SymbolLibrary library;
  for (const auto& f : files) {
    std::ifstream in(f);
    std::stringstream text;
    text << in.rdbuf();
    rt::loadSceneText(library, text.str(), f.filename().string());
  }
  rt::BehaviourRegistry registry;
  for (const auto& [name, symbol] : library.symbols())
    if (!symbol.behaviour.empty() && !registry.find(symbol.behaviour))
      registry.add(symbol.behaviour, rt::Behaviour{[](rt::Runtime& r, const rt::Symbol& s) {
                     return std::make_shared<rt::Clip>(r, s);
                   }, {}});
  return std::make_unique<rt::Runtime>(std::move(library), std::move(registry));
}

struct Offscreen {
  platform::SurfacePtr surface;
  SDL_Renderer* renderer = nullptr;
  Offscreen(int w, int h) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    renderer = SDL_CreateSoftwareRenderer(surface.get());
  }
  ~Offscreen() { SDL_DestroyRenderer(renderer); }
};

platform::ArtSources freshSources() {
  platform::ArtSources s = platform::ArtSources::defaults();
  s.rasters.clear();  // every picture made here, none read back from an earlier run
  return s;
}

constexpr double kEverything = std::numeric_limits<double>::infinity();

// Every screen of the game at two window sizes: once its plan is worked off, its first frame makes
// no picture of its own. A plan whose sizes differ from the drawn ones would leave them all to it.
TEST(WarmUp, AScreenPreparedAheadDrawsItsFirstFrameWithoutMakingPictures) {
  for (auto [w, h] : {std::pair{800, 480}, std::pair{1280, 800}}) {
    auto runtime = gameScenes();
    rt::Clip& root = runtime->start("Ads");
    for (int screen = 2; screen <= root.totalFrames(); ++screen) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " screen " + std::to_string(screen));
      Offscreen target(w, h);
      platform::Painter painter(target.renderer, freshSources(), [](const std::string&) {});
      painter.setScale(w / rt::kStageWidth, h / rt::kStageHeight);
      root.gotoAndStop(screen);
      for (const char* cover : {"BlackTween", "BlackTween1"})
        if (rt::DisplayObject* o = root.child(cover)) o->visible = false;
      rt::RenderList list;
      runtime->buildRenderList(list);
      painter.prepare(platform::planScreen(runtime->library(), root.symbol(), screen, true), runtime->library());
      EXPECT_FALSE(painter.prepareSome(kEverything));
      const int made = painter.prepared();
      painter.drawFrame(list, runtime->library(), {});
      EXPECT_EQ(painter.rasterisations(), 0) << made << " made ahead";
    }
  }
}

}  // namespace
