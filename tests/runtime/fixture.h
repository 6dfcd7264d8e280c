// Small symbol libraries built in code for the runtime's tests.
#pragma once
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace rt::testing {

inline ChildSpec childOf(std::string name, std::string symbol, int first = 1, int last = 1) {
  ChildSpec c;
  c.name = std::move(name);
  c.symbol = std::move(symbol);
  c.firstFrame = first;
  c.lastFrame = last;
  return c;
}

inline Symbol symbolOf(std::string name, int frames, std::vector<ChildSpec> children = {}, bool autoplay = false) {
  Symbol s;
  s.name = std::move(name);
  s.frames = frames;
  s.autoplay = autoplay;
  s.children = std::move(children);
  return s;
}

// A symbol of one frame drawing one box.
inline void addBox(SymbolLibrary& lib, const std::string& name, Rect box) {
  ArtSpec art;
  art.box = box;
  art.key = name;
  Symbol s = symbolOf(name, 1);
  s.art = {{lib.addArt(art)}};
  lib.add(std::move(s));
}

}  // namespace rt::testing
