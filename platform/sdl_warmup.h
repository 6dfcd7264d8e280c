// What the next screens will draw, read from the scenes alone, so the painter can rasterise it while
// the frame loop would sleep: a screen's first frame then finds its pictures made.
//
// A screen is a frame of the root clip. Its plan is every art piece and text field of every symbol
// placed on it, on every frame of theirs (a room's close-ups are frames of clips within it), at the
// scale the scene data places it; what the game's scripts move or scale is made on its first frame
// as before. The plan is the frontend's alone: the game never sees it.
#pragma once
#include <vector>

#include "runtime/geometry.h"
#include "runtime/symbol.h"

namespace platform {

struct PlannedPicture {
  rt::ArtId art = -1;                         // an art piece, or
  const rt::TextFieldSpec* text = nullptr;    // a text field with its text from the scene
  rt::Affine toStage;                         // where the scene data places it on the stage
};

// The pictures of `frame` of `root`, each (art or text, scale) once, in drawing order. With
// `firstLook`, only what the screen shows as it opens: every clip within it on its first frame.
std::vector<PlannedPicture> planScreen(const rt::SymbolLibrary& library, const rt::Symbol& root, int frame,
                                       bool firstLook = false);

// The screens to make ready, nearest first: `current` (its close-ups), then the frames on either
// side of it, the next one before the one before, up to `reach` frames away.
std::vector<int> screensNear(int current, int frames, int reach);

}  // namespace platform
