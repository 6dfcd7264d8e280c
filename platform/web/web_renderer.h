// The render list drawn on the page's 2D canvas. The art table goes to the page once, and so does
// each text the first time it shows; each frame then sends the draw commands as one array of
// numbers, and the page rasterises the SVG art, the icons and the text itself.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/render_list.h"
#include "runtime/services/overlay.h"
#include "runtime/symbol.h"

namespace platform::web {

// Numbers per draw command in the array the page reads (web/game.js, drawFrame).
inline constexpr int kCommandStride = 21;

// The art table as JSON: one object per art id, the fields the page needs to draw it.
std::string artTableJson(const rt::SymbolLibrary& library);
void sendArtTable(const std::string& json);

// Hands frames to the page. A text command names an entry of a text table that the page keeps
// (and lays out once); new entries go to the page before the frame that shows them. Overlay items
// go only when they differ from the ones the page holds.
class FramePainter {
 public:
  // Paints `list` with `overlays` above it. With an `area` (stage units) the page paints again
  // only there, and only the commands that may put paint in it are sent.
  void paint(const rt::RenderList& list, const rt::SymbolLibrary& library,
             const std::vector<rt::OverlayItem>& overlays, const std::optional<rt::Rect>& area);

  // What the last paint sent, for the tests of the packing.
  const std::vector<double>& numbers() const { return numbers_; }

 private:
  int textId(const rt::DrawCommand& c);

  std::vector<double> numbers_;
  std::unordered_map<std::string, int> textIds_;  // a text and its style -> its entry in the page's table
  std::string newTexts_;                          // JSON array of entries the page has not had yet
  bool resetTexts_ = false;                       // the page starts its table anew first
  std::string key_;
  std::vector<rt::OverlayItem> sentOverlays_;
  bool overlaysSent_ = false;
};

}  // namespace platform::web
