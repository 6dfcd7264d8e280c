// The render list: the visible tree flattened into draw commands for a frontend.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/symbol.h"

namespace rt {

class DisplayObject;
class SymbolLibrary;

struct DrawCommand {
  enum class Kind { Art, Text };
  Kind kind = Kind::Art;
  ArtId art = -1;            // Art: index into the symbol library's art
  Rect box;                  // local box the art or text fills
  Affine transform;          // local units -> stage units
  double alpha = 1;          // accumulated down the tree, times the art's own opacity
  std::optional<Glow> glow;  // the glow of the object that owns this command
  // Text only.
  std::string text;
  TextFieldSpec style;
  bool operator==(const DrawCommand&) const = default;
};

struct RenderList {
  std::vector<DrawCommand> commands;  // back to front
  // Rebuilds from the stage down; skips invisible objects and those with alpha 0.
  void build(const DisplayObject& stage, const SymbolLibrary& library);
  // Same commands in the same order: the same picture, so a frontend need not draw it again.
  bool operator==(const RenderList&) const = default;
};

// Where a command may put paint (stage units): its box on the stage, widened for strokes and
// anti-aliasing, for its glow, and for text across the whole width (a line runs past its box as
// its alignment says).
Rect paintArea(const DrawCommand& c, const SymbolLibrary& library);

// The stage area where `after` may draw differently from `before` (stage units; it may reach past
// the stage): the commands that differ, old and new, each with room for its strokes, glow and
// text that runs past its box. Empty when the lists are the same. A frontend that kept the last
// picture draws only this area again.
std::optional<Rect> changedArea(const RenderList& before, const RenderList& after, const SymbolLibrary& library);

}  // namespace rt
