// The bare SDL program the frontend's benchmarks measure the game against: a window of the given
// size, cleared once and again when exposed, until it is asked to quit.
#pragma once
#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace bench {

inline int minimalChild(int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_Window* w = SDL_CreateWindow("Escape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) return 2;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, 0);
  if (!r) return 2;
  auto present = [r] {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  };
  present();
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) present();
  }
  SDL_Quit();
  return 0;
}

// A benchmark program started again as the bare program: `PROGRAM --child=minimal WxH`. The exit
// code of that run, or -1 when this is not such a start.
inline int runIfBareChild(int argc, char** argv) {
  if (argc <= 2 || std::strcmp(argv[1], "--child=minimal") != 0) return -1;
  int w = 800, h = 480;
  if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2) return 2;
  return minimalChild(w, h);
}

}  // namespace bench
