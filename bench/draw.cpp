// Drawing benchmarks, each beside a bare SDL2 reference doing the least the same work needs:
//  - a 1,000-object stage with the painter, against SDL_RenderCopyF of the same textures at the same
//    places (target: at most 1.2 times the reference);
//  - a room screen of the game at 800 x 480 with the software renderer (target: at most 5 ms),
//    warm (art cached, as in play) and cold (everything rasterised, the first frame of a screen).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_scenes.h"
#include "platform/sdl_art.h"
#include "platform/sdl_painter.h"

namespace {

struct Target {
  platform::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ~Target() { SDL_DestroyRenderer(renderer); }
};

// 1,000 pieces of 48 x 48 units from 24 different pictures (icons and rounded boxes), spread over
// the stage, one in five half transparent.
struct Stage {
  rt::SymbolLibrary library;
  rt::RenderList list;
  Stage() {
    const char* icons[] = {"wooden-door", "key", "locked-chest", "candle-holder", "hourglass", "gears",
                           "scroll-unfurled", "potion-ball", "lantern-flame", "padlock", "compass", "crystal-ball"};
    std::vector<rt::ArtId> ids;
    for (int i = 0; i < 24; ++i) {
      rt::ArtSpec a;
      a.box = {0, 0, 48, 48};
      a.key = "bench" + std::to_string(i);
      a.fill = rt::Color{static_cast<std::uint8_t>(80 + i * 7), static_cast<std::uint8_t>(200 - i * 5), 120, 255};
      if (i < 12) {
        a.kind = rt::ArtSpec::Kind::Icon;
        a.icon = icons[i];
      } else {
        a.kind = rt::ArtSpec::Kind::Rect;
        a.radius = 8;
        a.gradientTo = rt::Color{20, 30, 60, 255};
      }
      ids.push_back(library.addArt(a));
    }
    for (int i = 0; i < 1000; ++i) {
      rt::DrawCommand c;
      c.art = ids[static_cast<size_t>(i % 24)];
      c.box = {0, 0, 48, 48};
      c.transform = rt::Affine{1, 0, 0, 1, static_cast<double>((i * 37) % 752), static_cast<double>((i * 53) % 432)};
      c.alpha = i % 5 == 0 ? 0.5 : 1;
      list.commands.push_back(c);
    }
  }
};

void BM_Stage1000_Painter(benchmark::State& state) {
  Target t;
  Stage stage;
  platform::Painter painter(t.renderer, platform::ArtSources::defaults());
  painter.setScale(1, 1);
  painter.drawFrame(stage.list, stage.library, {});  // art rasterised once, as on a screen's first frame
  for (auto _ : state) {
    painter.drawFrame(stage.list, stage.library, {});
    SDL_RenderPresent(t.renderer);
  }
}
BENCHMARK(BM_Stage1000_Painter)->Unit(benchmark::kMicrosecond);

void BM_Stage1000_BareSdl(benchmark::State& state) {
  Target t;
  Stage stage;
  platform::IconSet icons(platform::ArtSources::defaults().icons);
  std::vector<SDL_Texture*> textures;
  for (const rt::ArtSpec& a : stage.library.allArt()) {
    auto icon = a.kind == rt::ArtSpec::Kind::Icon ? icons.find(a.icon) : std::nullopt;
    SDL_Surface* s = platform::rasteriseSvg(platform::shapeSvg(a, 48, 48, icon ? &*icon : nullptr), 48, 48);
    textures.push_back(SDL_CreateTextureFromSurface(t.renderer, s));
    SDL_SetTextureBlendMode(textures.back(), SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 255);
    SDL_RenderClear(t.renderer);
    for (const rt::DrawCommand& c : stage.list.commands) {
      SDL_Texture* tex = textures[static_cast<size_t>(c.art)];
      SDL_SetTextureAlphaMod(tex, c.alpha < 1 ? 128 : 255);
      const SDL_FRect dst{static_cast<float>(c.transform.tx), static_cast<float>(c.transform.ty), 48, 48};
      SDL_RenderCopyF(t.renderer, tex, nullptr, &dst);
    }
    SDL_RenderPresent(t.renderer);
  }
  for (SDL_Texture* tex : textures) SDL_DestroyTexture(tex);
}
BENCHMARK(BM_Stage1000_BareSdl)->Unit(benchmark::kMicrosecond);

// A frame as the window draws it while playing: the render list built from the stage, then drawn.
void BM_RoomScreen_Software(benchmark::State& state) {
  Target t;
  auto runtime = benchscenes::roomScreen();
  platform::Painter painter(t.renderer, platform::ArtSources::defaults());
  painter.setScale(1, 1);
  rt::RenderList list;
  runtime->buildRenderList(list);
  painter.drawFrame(list, runtime->library(), {});
  for (auto _ : state) {
    runtime->buildRenderList(list);
    painter.drawFrame(list, runtime->library(), {});
    SDL_RenderPresent(t.renderer);
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_RoomScreen_Software)->Unit(benchmark::kMicrosecond);

// The first frame of a room screen: every picture rasterised.
void BM_RoomScreen_FirstFrame(benchmark::State& state) {
  Target t;
  auto runtime = benchscenes::roomScreen();
  rt::RenderList list;
  runtime->buildRenderList(list);
  for (auto _ : state) {
    platform::Painter painter(t.renderer, platform::ArtSources::defaults());
    painter.setScale(1, 1);
    painter.drawFrame(list, runtime->library(), {});
    SDL_RenderPresent(t.renderer);
  }
}
BENCHMARK(BM_RoomScreen_FirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
