// The bare SDL program the frontend's benchmarks measure the game against: a window of the given
// size, cleared once and again when exposed, until it is asked to quit.
#pragma once
#include <SDL.h>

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

}  // namespace bench
