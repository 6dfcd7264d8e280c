/*
 * Turns a render list into calls to the page's script. The art table is built and sent as JSON;
 * paint then packs the commands it keeps into rows of numbers, and textId gives each distinct text
 * an id for its row to carry. New text entries must reach the page before the numbers that name
 * them. The ids here and the page's text table stay in step, so clearing one goes with a reset
 * flag for the other.
 */
#include "platform/web/web_renderer.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace platform::web {

namespace {

EM_JS(void, js_art_table, (const char* json), { Kestrel.setArt(JSON.parse(UTF8ToString(json))); });
EM_JS(void, js_add_texts, (const char* json, int reset), { Kestrel.addTexts(JSON.parse(UTF8ToString(json)), !!reset); });
// overlays: null when the page's are still the ones to draw; clip: x y w h in stage units, or none.
EM_JS(void, js_draw_frame,
      (const double* numbers, int count, const char* overlays, int clipped, double x, double y, double w, double h), {
  Kestrel.drawFrame(HEAPF64.subarray(numbers >> 3, (numbers >> 3) + count),
                    overlays ? JSON.parse(UTF8ToString(overlays)) : null, clipped ? [x, y, w, h] : null);
});

// The page's text table starts anew past this many entries (a clock that counts adds one a second).
constexpr std::size_t kMaxTexts = 4096;

const char* alignName(rt::TextAlign a) {
  return a == rt::TextAlign::Center ? "center" : a == rt::TextAlign::Right ? "right" : "left";
}

const char* kindName(rt::ArtSpec::Kind k) {
  switch (k) {
    case rt::ArtSpec::Kind::Svg: return "svg";
    case rt::ArtSpec::Kind::Icon: return "icon";
    case rt::ArtSpec::Kind::Rect: return "rect";
    case rt::ArtSpec::Kind::Ellipse: return "ellipse";
    case rt::ArtSpec::Kind::Text: return "text";
  }
  return "rect";
}

nlohmann::json box(const rt::Rect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

// An entry carries no id of its own: its place in the array identifies it, so the order of
// allArt() must be kept. Optional fields are left out when unset.
std::string artTableJson(const rt::SymbolLibrary& library) {
  nlohmann::json table = nlohmann::json::array();
  for (const rt::ArtSpec& art : library.allArt()) {
    nlohmann::json a = {{"kind", kindName(art.kind)}, {"box", box(art.box)}, {"fill", art.fill.hex()}};
    if (!art.file.empty()) a["file"] = art.file;
    if (!art.icon.empty()) a["icon"] = art.icon;
    if (art.gradientTo) {
      a["to"] = art.gradientTo->hex();
      if (art.gradientHorizontal) a["horizontal"] = true;
    }
    if (art.stroke) {
      a["stroke"] = art.stroke->hex();
      a["strokeWidth"] = art.strokeWidth;
    }
    if (art.radius > 0) a["radius"] = art.radius;
    if (art.kind == rt::ArtSpec::Kind::Text) {
      a["text"] = art.text;
      a["size"] = art.fontSize;
      a["align"] = alignName(art.align);
      a["bold"] = art.bold;
      a["wrap"] = art.wrap;
    }
    table.push_back(std::move(a));
  }
  return table.dump();
}

void sendArtTable(const std::string& json) { js_art_table(json.c_str()); }

// The key is the text, a NUL, then the colour and the style numbers; a size of 24 adds "
// 24.000000". Equal keys share one id, so a text repeated in the same style and width is sent
// once.
int FramePainter::textId(const rt::DrawCommand& c) {
  const rt::TextFieldSpec& s = c.style;
  // The page lays a text out for its box's width, so the width is part of the entry.
  key_.assign(c.text);
  key_ += '\0';
  key_ += s.color.hex();
  for (double v : {s.fontSize, c.box.w, double(s.align), double(s.bold), double(s.wrap)}) {
    key_ += ' ';
    key_ += std::to_string(v);
  }
  if (const auto it = textIds_.find(key_); it != textIds_.end()) return it->second;
  // The id is the table's size before the insert, so ids run 0, 1, 2 and start at 0 again after a
  // clear.
  const int id = static_cast<int>(textIds_.size());
  textIds_.emplace(key_, id);
  const nlohmann::json entry = {{"id", id}, {"text", c.text}, {"size", s.fontSize}, {"fill", s.color.hex()},
                                {"align", alignName(s.align)}, {"bold", s.bold}, {"wrap", s.wrap}};
  newTexts_ += newTexts_.size() > 1 ? "," : "";
  newTexts_ += entry.dump();
  return id;
}

void FramePainter::paint(const rt::RenderList& list, const rt::SymbolLibrary& library,
                         const std::vector<rt::OverlayItem>& overlays, const std::optional<rt::Rect>& area) {
  numbers_.clear();
  newTexts_ = "[";
  // A full table starts anew before the frame, so that no command names an entry gone.
  if (textIds_.size() + list.commands.size() > kMaxTexts) {
    // Each command is counted as if it brought a new text: with 4000 entries, 96 commands still
    // fit and 97 clear the table.
    textIds_.clear();
    resetTexts_ = true;
  }
  for (const rt::DrawCommand& c : list.commands) {
    if (area && !rt::paintArea(c, library).intersects(*area)) continue;
    const bool text = c.kind == rt::DrawCommand::Kind::Text;
    const rt::Glow glow = c.glow.value_or(rt::Glow{});
    // The order of the slots is a contract with the page. Slot 13 tells whether the glow in slots
    // 14 to 19 is real, since a command without one fills them with defaults; slot 20 is the text
    // id, or -1 for art.
    const double row[kCommandStride] = {
        text ? 1.0 : 0.0, static_cast<double>(c.art), c.transform.a, c.transform.b, c.transform.c, c.transform.d,
        c.transform.tx, c.transform.ty, c.box.x, c.box.y, c.box.w, c.box.h, c.alpha, c.glow ? 1.0 : 0.0,
        double(glow.color.r), double(glow.color.g), double(glow.color.b), glow.color.a / 255.0, glow.blur,
        glow.strength, text ? static_cast<double>(textId(c)) : -1.0};
    numbers_.insert(numbers_.end(), row, row + kCommandStride);
  }
  if (newTexts_.size() > 1 || resetTexts_) {
    newTexts_ += "]";
    js_add_texts(newTexts_.c_str(), resetTexts_ ? 1 : 0);
    resetTexts_ = false;
  }
  std::string items;
  // The flag makes the first frame send its overlays even when the list is empty and so equals the
  // initial sentOverlays_. A list emptied later goes out as "[]", which differs from the null for
  // no change.
  if (!overlaysSent_ || overlays != sentOverlays_) {
    nlohmann::json json = nlohmann::json::array();
    for (const rt::OverlayItem& i : overlays) {
      const char* kind = i.kind == rt::OverlayItem::Kind::Box    ? "box"
                         : i.kind == rt::OverlayItem::Kind::Text ? "text"
                                                                 : "icon";
      json.push_back({{"kind", kind}, {"rect", box(i.rect)}, {"fill", i.color.hex()}, {"radius", i.radius},
                      {"text", i.text}, {"size", i.fontSize}, {"align", alignName(i.align)}, {"bold", i.bold}});
    }
    items = json.dump();
    sentOverlays_ = overlays;
    overlaysSent_ = true;
  }
  const rt::Rect clip = area.value_or(rt::Rect{});
  // The page reads numbers_ in place through a view of the wasm heap, where the byte address
  // shifted right by 3 is the index of a double: 4096 gives 512. The next paint refills the
  // vector, so the view must not be kept after the call.
  js_draw_frame(numbers_.data(), static_cast<int>(numbers_.size()), items.empty() ? nullptr : items.c_str(),
                area ? 1 : 0, clip.x, clip.y, clip.w, clip.h);
}

}  // namespace platform::web
