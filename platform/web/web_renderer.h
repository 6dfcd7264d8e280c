// The render list drawn on the page's 2D canvas. The art table goes to the page once; each frame
// then sends the draw commands as one array of numbers (and the texts beside it), and the page
// rasterises the SVG art, the icons and the text itself.
#pragma once
#include <string>
#include <vector>

#include "runtime/render_list.h"
#include "runtime/services/overlay.h"
#include "runtime/symbol.h"

namespace platform::web {

// Numbers per draw command in the array the page reads (web/game.js, drawFrame).
inline constexpr int kCommandStride = 21;

// The art table as JSON: one object per art id, the fields the page needs to draw it.
std::string artTableJson(const rt::SymbolLibrary& library);

// One frame's commands, and the texts they name, in the page's form.
struct PackedFrame {
  std::vector<double> numbers;
  std::string texts;     // JSON array: text commands' strings and styles
  std::string overlays;  // JSON array of overlay items, topmost last
};
void packFrame(const rt::RenderList& list, const std::vector<rt::OverlayItem>& overlays, PackedFrame& out);

// Hands a packed frame to the page.
void drawFrame(const PackedFrame& frame);
void sendArtTable(const std::string& json);

}  // namespace platform::web
