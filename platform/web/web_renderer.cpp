#include "platform/web/web_renderer.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace platform::web {

namespace {

EM_JS(void, js_art_table, (const char* json), { Kestrel.setArt(JSON.parse(UTF8ToString(json))); });
EM_JS(void, js_draw_frame, (const double* numbers, int count, const char* texts, const char* overlays), {
  Kestrel.drawFrame(HEAPF64.subarray(numbers >> 3, (numbers >> 3) + count), JSON.parse(UTF8ToString(texts)),
                    JSON.parse(UTF8ToString(overlays)));
});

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

void packFrame(const rt::RenderList& list, const std::vector<rt::OverlayItem>& overlays, PackedFrame& out) {
  out.numbers.clear();
  nlohmann::json texts = nlohmann::json::array();
  for (const rt::DrawCommand& c : list.commands) {
    const bool text = c.kind == rt::DrawCommand::Kind::Text;
    const rt::Glow glow = c.glow.value_or(rt::Glow{});
    const double row[kCommandStride] = {
        text ? 1.0 : 0.0, static_cast<double>(c.art), c.transform.a, c.transform.b, c.transform.c, c.transform.d,
        c.transform.tx, c.transform.ty, c.box.x, c.box.y, c.box.w, c.box.h, c.alpha, c.glow ? 1.0 : 0.0,
        double(glow.color.r), double(glow.color.g), double(glow.color.b), glow.color.a / 255.0, glow.blur,
        glow.strength, text ? static_cast<double>(texts.size()) : -1.0};
    out.numbers.insert(out.numbers.end(), row, row + kCommandStride);
    if (text)
      texts.push_back({{"text", c.text}, {"size", c.style.fontSize}, {"fill", c.style.color.hex()},
                       {"align", alignName(c.style.align)}, {"bold", c.style.bold}, {"wrap", c.style.wrap}});
  }
  out.texts = texts.dump();
  nlohmann::json items = nlohmann::json::array();
  for (const rt::OverlayItem& i : overlays) {
    const char* kind = i.kind == rt::OverlayItem::Kind::Box ? "box" : i.kind == rt::OverlayItem::Kind::Text ? "text" : "icon";
    items.push_back({{"kind", kind}, {"rect", box(i.rect)}, {"fill", i.color.hex()}, {"radius", i.radius},
                     {"text", i.text}, {"size", i.fontSize}, {"align", alignName(i.align)}, {"bold", i.bold}});
  }
  out.overlays = items.dump();
}

void drawFrame(const PackedFrame& frame) {
  js_draw_frame(frame.numbers.data(), static_cast<int>(frame.numbers.size()), frame.texts.c_str(),
                frame.overlays.c_str());
}

void sendArtTable(const std::string& json) { js_art_table(json.c_str()); }

}  // namespace platform::web
