// The painter: the render list and the overlays onto an SDL renderer.
#include "platform/sdl_painter.h"

#include "platform/svg_check.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

constexpr int kMaxPixels = 4096;  // no raster larger than this on a side
// Pictures kept, in whole screens of pixels at the window's size: a room draws about four
// (full-window layers), so the screen on show, its close-ups and the next screens fit, and the
// rest of the game is made again when it comes back. Bounded both ways for tiny and huge windows.
constexpr double kScreensKept = 16;
constexpr size_t kMinCacheBudget = 24u * 1024 * 1024;
constexpr size_t kMaxCacheBudget = 96u * 1024 * 1024;

rt::Affine translate(double x, double y) { return rt::Affine{1, 0, 0, 1, x, y}; }

Uint8 alphaByte(double alpha) { return static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5); }

std::string glowId(const rt::Glow& g, double blurPx) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "|glow:%s:%d:%.2f", svgColor(g.color).c_str(), g.color.a, blurPx);
  return buf;
}

// A text piece of a symbol's art as the text field it is drawn as.
rt::TextFieldSpec textStyle(const rt::ArtSpec& art) {
  rt::TextFieldSpec style;
  style.text = art.text;
  style.box = art.box;
  style.fontSize = art.fontSize;
  style.color = art.fill;
  style.align = art.align;
  style.bold = art.bold;
  style.wrap = art.wrap;
  return style;
}

}  // namespace

rt::Affine toPixels(double sx, double sy, const rt::Affine& m) {
  return rt::Affine{sx * m.a, sy * m.b, sx * m.c, sy * m.d, sx * m.tx, sy * m.ty};
}

int quantisePixels(double n) {
  // Any size from the scene or a script (a scale of 1e10, not a number) lands in 0..kMaxPixels
  // before it becomes an int.
  if (!(n > 0)) return 0;
  int v = n >= kMaxPixels ? kMaxPixels : static_cast<int>(std::ceil(n - 1e-6));
  if (v <= 32) return std::max(v, 0);
  v = std::min(v, kMaxPixels);
  int step = 1;
  while ((step << 5) < v) step <<= 1;  // about v / 32 .. v / 16
  return std::min(kMaxPixels, (v + step - 1) / step * step);
}

Painter::Painter(SDL_Renderer* renderer, ArtSources sources, Trace trace)
    : renderer_(renderer), sources_(std::move(sources)), trace_(std::move(trace)), icons_(sources_), rasters_(sources_.rasters) {
  if (TTF_Init() == 0) ttfStarted_ = true;
  else traceOnce("ttf", std::string("text: font engine failed to start: ") + TTF_GetError());
}

Painter::~Painter() {
  cache_.clear();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

void Painter::traceOnce(const std::string& what, const std::string& line) {
  if (!traced_.insert(what).second) return;
  if (trace_) trace_(line);
  else SDL_Log("%s", line.c_str());
}

void Painter::setScale(double sx, double sy) {
  if (sx == sx_ && sy == sy_) return;
  sx_ = sx;
  sy_ = sy;
  // Rasters were made for the old size; the pictures of the new one are made as they are drawn.
  cache_.clear();
  cacheBytes_ = 0;
  plan_.clear();
  next_ = 0;
}

size_t Painter::cacheBudget() const {
  const double screen = rt::kStageWidth * sx_ * rt::kStageHeight * sy_ * 4;
  const double bytes = std::isfinite(screen) ? kScreensKept * screen : 0;
  return static_cast<size_t>(std::clamp(bytes, double(kMinCacheBudget), double(kMaxCacheBudget)));
}

void Painter::prepare(std::vector<PlannedPicture> plan, const rt::SymbolLibrary& library) {
  plan_ = std::move(plan);
  next_ = 0;
  planLibrary_ = &library;
  planFrame_ = frame_;
  ++planCount_;
  blockedAt_ = 0;
}

bool Painter::prepareSome(double budgetMs) {
  const Uint64 start = SDL_GetPerformanceCounter();
  const double toMs = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  while (next_ < plan_.size()) {
    // Room for one more: the least recently drawn go, never what is on show nor what this plan
    // made; with nothing else left the plan waits for the next frame. It fills the cache to less
    // than a frame's eviction leaves, so the pictures frames make themselves do not push out what
    // was made ahead.
    if (cacheBytes_ >= cacheBudget() * 5 / 8 && !evict(cacheBudget() * 9 / 16, lastWholeFrame_, true)) {
      blockedAt_ = frame_;
      break;
    }
    prepareOne(plan_[next_++]);
    if (static_cast<double>(SDL_GetPerformanceCounter() - start) * toMs >= budgetMs) break;
  }
  return next_ < plan_.size();
}

void Painter::prepareOne(const PlannedPicture& p) {
  const rt::Affine px = toPixels(sx_, sy_, p.toStage);
  const int madeBefore = rasterisations_;
  preparingOne_ = true;
  if (p.text) {
    int size = 0, wrapPx = 0;
    if (!p.text->text.empty() && p.text->text.size() <= kMaxDrawnTextBytes &&
        textLayout(*p.text, p.text->box, px, &size, &wrapPx))
      textPicture(*p.text, p.text->text, size, wrapPx, nullptr);
  } else if (planLibrary_ && p.art >= 0 && static_cast<size_t>(p.art) < planLibrary_->allArt().size()) {
    const rt::ArtSpec& art = planLibrary_->art(p.art);
    if (art.kind == rt::ArtSpec::Kind::Text) {
      const rt::TextFieldSpec style = textStyle(art);
      int size = 0, wrapPx = 0;
      if (!art.text.empty() && art.text.size() <= kMaxDrawnTextBytes && textLayout(style, art.box, px, &size, &wrapPx))
        textPicture(style, art.text, size, wrapPx, nullptr);
    } else if (!art.box.empty()) {
      const int w = quantisePixels(art.box.w * std::hypot(px.a, px.b));
      const int h = quantisePixels(art.box.h * std::hypot(px.c, px.d));
      if (w > 0 && h > 0) picture(art, w, h, nullptr);
    }
  }
  preparingOne_ = false;
  // Made ahead: counted apart from the pictures a frame had to make itself.
  prepared_ += rasterisations_ - madeBefore;
  rasterisations_ = madeBefore;
}

void Painter::drawFrame(const rt::RenderList& list, const rt::SymbolLibrary& library,
                        const std::vector<rt::Overlay*>& overlays, const SDL_Rect* clip) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, clip);
  } else {
    SDL_RenderClear(renderer_);
  }
  if (SDL_GetRendererOutputSize(renderer_, &outW_, &outH_) != 0) outW_ = outH_ = 0;
  view_ = clip ? *clip : SDL_Rect{0, 0, outW_, outH_};  // what lies outside is not drawn at all
  if (!clip) lastWholeFrame_ = frame_;
  const auto& cmds = list.commands;
  for (size_t i = 0; i < cmds.size();) {
    if (!cmds[i].glow) {
      draw(cmds[i], library);
      ++i;
      continue;
    }
    // The pieces of one glowing object share its glow: every glow layer goes behind every piece.
    size_t end = i + 1;
    while (end < cmds.size() && cmds[end].glow == cmds[i].glow) ++end;
    layer_ = Layer::Glow;
    for (size_t j = i; j < end; ++j) draw(cmds[j], library);
    layer_ = Layer::Picture;
    for (size_t j = i; j < end; ++j) draw(cmds[j], library);
    layer_ = Layer::Both;
    i = end;
  }
  for (rt::Overlay* o : overlays)
    if (o && o->showing()) drawOverlay(*o);
  if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
  endFrame();
}

void Painter::draw(const rt::DrawCommand& c, const rt::SymbolLibrary& library) {
  if (c.alpha <= 0) return;
  if (c.kind == rt::DrawCommand::Kind::Text) {
    const rt::Rect box = c.box.empty() ? c.style.box : c.box;
    drawText(c.style, c.text, box, c.transform, c.alpha, c.glow);
    return;
  }
  if (c.art < 0 || static_cast<size_t>(c.art) >= library.allArt().size()) return;
  drawArt(library.art(c.art), c.transform, c.alpha, c.glow);
}

void Painter::drawArt(const rt::ArtSpec& art, const rt::Affine& toStage, double alpha,
                      const std::optional<rt::Glow>& glow) {
  if (art.kind == rt::ArtSpec::Kind::Text) {
    const rt::TextFieldSpec style = textStyle(art);
    drawText(style, art.text, art.box, toStage, alpha, glow);
    return;
  }
  if (art.box.empty()) return;
  const rt::Affine px = toPixels(sx_, sy_, toStage);
  if (offScreen(art.box, px, glow ? glow->blur * std::max(sx_, sy_) : 0)) return;
  const int w = quantisePixels(art.box.w * std::hypot(px.a, px.b));
  const int h = quantisePixels(art.box.h * std::hypot(px.c, px.d));
  if (w <= 0 || h <= 0) return;
  if (glow && glow->strength > 0 && layer_ != Layer::Picture) {
    if (Entry* g = picture(art, w, h, &*glow)) blit(*g, art.box, px, alpha * glow->strength);
  }
  if (layer_ == Layer::Glow) return;
  if (Entry* e = picture(art, w, h, nullptr)) {
    blit(*e, art.box, px, alpha);
    return;
  }
  // Nothing to draw from: the icon set or the picture file is missing.
  placeholder(art.kind == rt::ArtSpec::Kind::Svg ? art.file : art.icon, art.box, toStage, alpha);
}

bool Painter::offScreen(const rt::Rect& box, const rt::Affine& m, double marginPx) const {
  if (outW_ <= 0 || outH_ <= 0) return false;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (auto [x, y] : {std::pair{box.x, box.y}, {box.x + box.w, box.y}, {box.x, box.y + box.h}, {box.x + box.w, box.y + box.h}}) {
    const double px = m.a * x + m.c * y + m.tx, py = m.b * x + m.d * y + m.ty;
    x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
  }
  return x1 + marginPx < view_.x || y1 + marginPx < view_.y || x0 - marginPx > view_.x + view_.w ||
         y0 - marginPx > view_.y + view_.h;
}

void Painter::placeholder(const std::string& label, const rt::Rect& box, const rt::Affine& toStage, double alpha) {
  rt::ArtSpec frame;
  frame.kind = rt::ArtSpec::Kind::Rect;
  frame.box = box;
  frame.fill = rt::Color{90, 90, 100, 220};
  frame.stroke = rt::Color{230, 230, 235, 255};
  frame.strokeWidth = 2;
  frame.radius = std::min(box.w, box.h) / 6;
  frame.key = "~placeholder";
  drawArt(frame, toStage, alpha, std::nullopt);
  rt::TextFieldSpec style;
  style.box = rt::Rect{box.x + 2, box.y + box.h / 2 - std::clamp(box.h / 4, 6.0, 14.0) * 0.7, box.w - 4, box.h / 2};
  style.fontSize = std::clamp(box.h / 4, 6.0, 14.0);
  style.color = rt::Color{255, 255, 255, 255};
  style.align = rt::TextAlign::Center;
  drawText(style, label, style.box, toStage, alpha, std::nullopt);
}

SDL_Surface* Painter::rasterise(const rt::ArtSpec& art, int w, int h) {
  if (art.kind == rt::ArtSpec::Kind::Svg) {
    // Only a sound picture from within the scenes folder reaches the rasteriser (svg_check.h).
    std::string text, why;
    if (!readPicture(sources_.scenes, art.file, text, why)) {
      traceOnce("svg:" + art.file, "art: " + why + "; a labelled box is drawn instead");
      return nullptr;
    }
    SDL_Surface* s = rasters_.rasterise(text, w, h);
    if (!s) traceOnce("svg:" + art.file, "art: picture file does not read as SVG: " + art.file);
    return s;
  }
  std::optional<IconSet::Icon> icon;
  if (art.kind == rt::ArtSpec::Kind::Icon) {
    std::string inSet;
    IconSet* set = icons_.setOf(art.icon, &inSet);
    if (!set) {
      traceOnce("icon:" + art.icon, "art: no icon set for \"" + art.icon + "\"");
      return nullptr;
    }
    if (!set->available()) {
      traceOnce("iconset:" + set->file().string(), "art: icon set not found at " + set->file().string() +
                                                       "; its icons are drawn as labelled boxes");
      return nullptr;
    }
    icon = set->find(inSet);
    if (!icon) {
      traceOnce("icon:" + art.icon, "art: no icon named \"" + art.icon + "\" in the icon set");
      return nullptr;
    }
  }
  return rasters_.rasterise(shapeSvg(art, w, h, icon ? &*icon : nullptr), w, h);
}

Painter::Entry* Painter::store(Key key, SDL_Surface* surface, int pad) {
  TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, surface));
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  Entry e;
  e.texture = std::move(tex);
  e.w = w;
  e.h = h;
  e.pad = pad;
  e.bytes = static_cast<size_t>(w) * h * 4;
  e.used = frame_;
  e.plan = preparingOne_ ? planCount_ : 0;
  cacheBytes_ += e.bytes;
  auto [it, inserted] = cache_.insert_or_assign(std::move(key), std::move(e));
  (void)inserted;
  return &it->second;
}

Painter::Entry* Painter::storeRaster(Key key, SDL_Surface* s, const rt::Glow* glow) {
  if (!s) {
    // Remember the failure so a missing picture is not looked for again on every frame.
    Entry none;
    none.used = frame_;
    cache_.insert_or_assign(std::move(key), std::move(none));
    return nullptr;
  }
  int pad = 0;
  if (glow) {
    SDL_Surface* g = glowSurface(s, glow->color, glow->blur * std::max(sx_, sy_), &pad);
    SDL_FreeSurface(s);
    if (!g) return nullptr;
    s = g;
  }
  return store(std::move(key), s, pad);
}

Painter::Entry* Painter::picture(const rt::ArtSpec& art, int w, int h, const rt::Glow* glow) {
  const std::string& id = art.key.empty() ? art.icon + art.file : art.key;
  std::string glowKey;
  if (glow) glowKey = id + glowId(*glow, glow->blur * std::max(sx_, sy_));
  const std::string_view look = glow ? std::string_view(glowKey) : std::string_view(id);
  if (auto it = cache_.find(KeyView{look, w, h}); it != cache_.end()) {
    it->second.used = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  ++rasterisations_;
  SDL_Surface* s = rasterise(art, w, h);
  return storeRaster(Key{std::string(look), w, h}, s, glow);
}

// --- Text -------------------------------------------------------------------------------------

TTF_Font* Painter::font(int px, bool bold) {
  auto key = std::make_pair(px, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const auto file = sources_.fonts / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  TTF_Font* f = ttfStarted_ ? TTF_OpenFont(file.string().c_str(), px) : nullptr;
  if (!f) traceOnce("font:" + file.string(), "text: cannot open the font " + file.string() + "; text is not drawn");
  fonts_[key] = f;
  return f;
}

SDL_Surface* Painter::renderTextSurface(const rt::TextFieldSpec& style, const std::string& text, int px, int wrapPx) {
  TTF_Font* f = font(px, style.bold);
  if (!f) return nullptr;
  const SDL_Color colour{style.color.r, style.color.g, style.color.b, 255};
  SDL_Surface* s = nullptr;
  if (style.wrap && wrapPx > 0) {
    TTF_SetFontWrappedAlign(f, style.align == rt::TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : style.align == rt::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_LEFT);
    s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), colour, static_cast<Uint32>(wrapPx));
  } else {
    s = TTF_RenderUTF8_Blended(f, text.c_str(), colour);
  }
  if (!s) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return argb;
}

Painter::Entry* Painter::textPicture(const rt::TextFieldSpec& style, const std::string& text, int px, int wrapPx,
                                     const rt::Glow* glow) {
  char head[96];
  std::snprintf(head, sizeof head, "~text:%d:%d:%d:%d:%d:%s:", px, wrapPx, style.bold ? 1 : 0,
                static_cast<int>(style.align), style.wrap ? 1 : 0, svgColor(style.color).c_str());
  std::string id = head + text;
  if (glow) id += glowId(*glow, glow->blur * std::max(sx_, sy_));
  if (auto it = cache_.find(KeyView{id, px, wrapPx}); it != cache_.end()) {
    it->second.used = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  ++rasterisations_;
  SDL_Surface* s = renderTextSurface(style, text, px, wrapPx);
  return storeRaster(Key{id, px, wrapPx}, s, glow);
}

std::string_view drawableText(std::string_view text) {
  if (text.size() <= kMaxDrawnTextBytes) return text;
  size_t end = kMaxDrawnTextBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // not inside a character
  return text.substr(0, end);
}

bool Painter::textLayout(const rt::TextFieldSpec& style, const rt::Rect& box, const rt::Affine& px, int* size,
                         int* wrapPx) const {
  const double kx = std::hypot(px.a, px.b), ky = std::hypot(px.c, px.d);
  if (!(kx > 0) || !(ky > 0) || !(style.fontSize > 0)) return false;
  // Sizes are bounded while still doubles: a huge scale or box must not overflow an int.
  *size = static_cast<int>(std::lround(std::clamp(style.fontSize * ky, 1.0, 512.0)));
  // Text is laid out at the vertical scale and stretched across like the rest of the stage, so a
  // line wraps at the same word whatever the window's shape.
  *wrapPx =
      style.wrap && box.w > 0 ? static_cast<int>(std::lround(std::clamp(box.w * ky, 1.0, double(kMaxPixels)))) : 0;
  return true;
}

void Painter::drawText(const rt::TextFieldSpec& style, const std::string& fullText, const rt::Rect& box,
                       const rt::Affine& toStage, double alpha, const std::optional<rt::Glow>& glow) {
  if (fullText.empty() || !(style.fontSize > 0)) return;
  // The font engine lays a text out on the stack: what is drawn is cut to a size it can take.
  const std::string cut = fullText.size() > kMaxDrawnTextBytes ? std::string(drawableText(fullText)) : std::string();
  const std::string& text = cut.empty() ? fullText : cut;
  const rt::Affine px = toPixels(sx_, sy_, toStage);
  int size = 0, wrapPx = 0;
  if (!textLayout(style, box, px, &size, &wrapPx)) return;
  const double ky = std::hypot(px.c, px.d);
  if (offScreen(rt::Rect{box.x - box.w, box.y, box.w * 3, box.h + style.fontSize * 4}, px,
                glow ? glow->blur * std::max(sx_, sy_) : 0))
    return;  // generous: a line may run past its box
  const double a = alpha * style.color.a / 255.0;
  auto place = [&](const Entry& e) {
    const double w = (e.w - 2 * e.pad) / ky, h = (e.h - 2 * e.pad) / ky;
    double x = box.x;
    if (style.align == rt::TextAlign::Center) x = box.x + (box.w - w) / 2;
    else if (style.align == rt::TextAlign::Right) x = box.x + box.w - w;
    return rt::Rect{x, box.y, w, h};
  };
  if (glow && glow->strength > 0 && layer_ != Layer::Picture) {
    if (Entry* g = textPicture(style, text, size, wrapPx, &*glow)) blit(*g, place(*g), px, a * glow->strength);
  }
  if (layer_ == Layer::Glow) return;
  if (Entry* e = textPicture(style, text, size, wrapPx, nullptr)) blit(*e, place(*e), px, a);
}

// --- Overlays ---------------------------------------------------------------------------------

void Painter::drawOverlay(const rt::Overlay& overlay) {
  overlayItems_.clear();
  overlay.items(overlayItems_);
  for (const rt::OverlayItem& item : overlayItems_) {
    const rt::Affine at = translate(item.rect.x, item.rect.y);
    const rt::Rect local{0, 0, item.rect.w, item.rect.h};
    if (item.kind == rt::OverlayItem::Kind::Text) {
      rt::TextFieldSpec style;
      style.box = local;
      style.fontSize = item.fontSize;
      style.color = item.color;
      style.align = item.align;
      style.bold = item.bold;
      drawText(style, item.text, local, at, 1, std::nullopt);
      continue;
    }
    rt::ArtSpec art;
    art.box = local;
    art.fill = item.color;
    char key[96];
    if (item.kind == rt::OverlayItem::Kind::Box) {
      art.kind = rt::ArtSpec::Kind::Rect;
      art.radius = item.radius;
      std::snprintf(key, sizeof key, "~overlay-box:%s:%d:%g:%g:%g", svgColor(item.color).c_str(), item.color.a,
                    item.radius, item.rect.w, item.rect.h);
    } else {
      art.kind = rt::ArtSpec::Kind::Icon;
      art.icon = item.text;
      std::snprintf(key, sizeof key, "~overlay-icon:%s:%d:%g:%g:", svgColor(item.color).c_str(), item.color.a,
                    item.rect.w, item.rect.h);
    }
    art.key = key + (item.kind == rt::OverlayItem::Kind::Icon ? item.text : std::string());
    drawArt(art, at, 1, std::nullopt);
  }
}

// --- Blitting ---------------------------------------------------------------------------------

void Painter::blit(const Entry& e, rt::Rect box, const rt::Affine& m, double alpha) {
  if (!e.texture || alpha <= 0) return;
  if (e.pad > 0) {
    // A glow layer is larger than the picture by `pad` pixels on each side.
    const double iw = e.w - 2.0 * e.pad, ih = e.h - 2.0 * e.pad;
    const double ux = box.w / std::max(1.0, iw), uy = box.h / std::max(1.0, ih);
    box = rt::Rect{box.x - e.pad * ux, box.y - e.pad * uy, box.w + 2 * e.pad * ux, box.h + 2 * e.pad * uy};
  }
  SDL_Texture* t = e.texture.get();
  SDL_SetTextureAlphaMod(t, alphaByte(alpha));
  const double eps = 1e-9;
  if (std::abs(m.b) < eps && std::abs(m.c) < eps) {
    // The common case: moved and scaled only, perhaps mirrored.
    double x0 = m.a * box.x + m.tx, x1 = m.a * (box.x + box.w) + m.tx;
    double y0 = m.d * box.y + m.ty, y1 = m.d * (box.y + box.h) + m.ty;
    int flip = SDL_FLIP_NONE;
    if (x1 < x0) std::swap(x0, x1), flip |= SDL_FLIP_HORIZONTAL;
    if (y1 < y0) std::swap(y0, y1), flip |= SDL_FLIP_VERTICAL;
    const SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                        static_cast<float>(y1 - y0)};
    if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    else SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  const double kx = std::hypot(m.a, m.b), ky = std::hypot(m.c, m.d);
  if (kx > eps && ky > eps && std::abs(m.a * m.c + m.b * m.d) < 1e-6 * kx * ky) {
    // Rotated (and scaled alike on both axes of the picture): a rotated copy about the box's corner.
    const double det = m.a * m.d - m.b * m.c;
    const double angle = std::atan2(m.b, m.a);
    const double w = box.w * kx, h = box.h * ky;
    // Corner of the box on screen; a mirrored picture is flipped within its rectangle first.
    double qx = m.a * box.x + m.c * box.y + m.tx, qy = m.b * box.x + m.d * box.y + m.ty;
    int flip = SDL_FLIP_NONE;
    if (det < 0) {
      flip = SDL_FLIP_VERTICAL;
      qx -= -std::sin(angle) * h;
      qy -= std::cos(angle) * h;
    }
    const SDL_FRect dst{static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(w), static_cast<float>(h)};
    const SDL_FPoint centre{0, 0};
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle * 180.0 / M_PI, &centre, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // Sheared by a rotation inside a stretched stage: two textured triangles.
  auto corner = [&](double x, double y, float u, float v) {
    SDL_Vertex vx;
    vx.position = SDL_FPoint{static_cast<float>(m.a * x + m.c * y + m.tx), static_cast<float>(m.b * x + m.d * y + m.ty)};
    vx.color = SDL_Color{255, 255, 255, alphaByte(alpha)};
    vx.tex_coord = SDL_FPoint{u, v};
    return vx;
  };
  const SDL_Vertex v[4] = {corner(box.x, box.y, 0, 0), corner(box.x + box.w, box.y, 1, 0),
                           corner(box.x + box.w, box.y + box.h, 1, 1), corner(box.x, box.y + box.h, 0, 1)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureAlphaMod(t, 255);
  SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
}

void Painter::endFrame() {
  ++frame_;
  // Over budget: drop the rasters least recently drawn, never those on show.
  if (cacheBytes_ > cacheBudget()) evict(cacheBudget() * 3 / 4, lastWholeFrame_);
}

bool Painter::evict(size_t target, std::uint64_t keepFrom, bool keepPlan) {
  if (cacheBytes_ <= target) return true;
  std::vector<std::pair<std::uint64_t, const Key*>> order;
  order.reserve(cache_.size());
  // The order of going: pictures of older plans and those the frames drew, least recently drawn
  // first, then those made ahead for the screens to come.
  for (auto& [k, e] : cache_) {
    const bool planned = e.plan != 0 && e.plan == planCount_;
    // Of those made ahead, the last made (the screens least likely next) go first.
    if (e.used < keepFrom && !(planned && keepPlan))
      order.emplace_back(planned ? 2 * frame_ + 1 - e.used : e.used, &k);
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Key> drop;
  size_t bytes = cacheBytes_;
  for (auto& [used, key] : order) {
    if (bytes <= target) break;
    bytes -= cache_.find(*key)->second.bytes;
    drop.push_back(*key);
  }
  for (const Key& k : drop) cache_.erase(k);
  cacheBytes_ = bytes;
  return cacheBytes_ <= target;
}

}  // namespace platform
