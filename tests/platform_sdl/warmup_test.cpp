// Pictures made ahead of a screen: the plan read from the scenes, and the painter working it off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "bench/bench_scenes.h"
#include "platform/sdl_painter.h"
#include "platform/sdl_warmup.h"
#include "runtime/display_object.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"

namespace {

// The game's scenes with every behaviour a plain clip: what a screen draws as the scene data lays
// it out, without the game's scripts.
std::unique_ptr<rt::Runtime> gameScenes() { return benchscenes::load(); }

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

// Full-window boxes, each a picture of its own: a few of them fill the cache.
struct BigPieces {
  rt::SymbolLibrary library;
  rt::RenderList shown;                    // the screen on show
  std::vector<platform::PlannedPicture> plan;  // the screens to come
  BigPieces(int onShow, int ahead) {
    for (int i = 0; i < onShow + ahead; ++i) {
      rt::ArtSpec a;
      a.kind = rt::ArtSpec::Kind::Rect;
      a.box = {0, 0, 800, 480};
      a.fill = rt::Color{static_cast<std::uint8_t>(i * 3), 40, 90, 255};
      a.key = "big" + std::to_string(i);
      const rt::ArtId id = library.addArt(a);
      if (i < onShow) {
        rt::DrawCommand c;
        c.art = id;
        c.box = a.box;
        shown.commands.push_back(c);
      } else {
        plan.push_back({id, nullptr, rt::Affine{}});
      }
    }
  }
};

TEST(WarmUp, APlanLargerThanTheCacheWaitsForRoomAndNeverDropsWhatIsOnShow) {
  Offscreen target(1280, 800);
  platform::Painter painter(target.renderer, freshSources(), [](const std::string&) {});
  painter.setScale(1280 / rt::kStageWidth, 800 / rt::kStageHeight);
  const size_t picture = 1280u * 800u * 4u;
  const int fit = static_cast<int>(painter.cacheBudget() / picture);
  BigPieces pieces(3, fit * 2);
  painter.drawFrame(pieces.shown, pieces.library, {});
  ASSERT_EQ(painter.rasterisations(), 3);
  painter.prepare(pieces.plan, pieces.library);
  // Full: the rest of the plan waits for a frame, the loop is free to sleep.
  EXPECT_TRUE(painter.prepareSome(kEverything));
  EXPECT_FALSE(painter.preparing());
  const int first = painter.prepared();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, fit);
  EXPECT_LE(painter.cachedBytes(), painter.cacheBudget());
  // The screen on show was not dropped for the screens to come.
  painter.drawFrame(pieces.shown, pieces.library, {});
  EXPECT_EQ(painter.rasterisations(), 3);
  // The next screen opens on what was made ahead, and the one before it, no longer shown, makes
  // room for more of the plan.
  rt::RenderList next;
  for (int i = 0; i < first; ++i) {
    rt::DrawCommand c;
    c.art = pieces.plan[static_cast<size_t>(i)].art;
    c.box = {0, 0, 800, 480};
    next.commands.push_back(c);
  }
  painter.drawFrame(next, pieces.library, {});
  EXPECT_EQ(painter.rasterisations(), 3);
  EXPECT_TRUE(painter.preparing());
  painter.prepareSome(kEverything);
  EXPECT_GT(painter.prepared(), first);
  painter.drawFrame(next, pieces.library, {});
  EXPECT_EQ(painter.rasterisations(), 3);
}

TEST(WarmUp, ScreensNearComeNearestFirstWithinTheTimeline) {
  struct Case {
    int current, frames, reach;
    std::vector<int> want;
  };
  const Case cases[] = {
      {4, 13, 2, {4, 5, 3, 6, 2}},
      {1, 13, 2, {1, 2, 3}},
      {13, 13, 1, {13, 12}},
      {1, 1, 2, {1}},
      {0, 13, 2, {}},   // no screen on show yet
      {14, 13, 2, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::screensNear(c.current, c.frames, c.reach), c.want) << c.current << " of " << c.frames;
}

}  // namespace
