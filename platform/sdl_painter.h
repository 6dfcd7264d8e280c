// The painter: draws the runtime's render list and the overlays with an SDL renderer.
//
// Implemented:
//  - art (SVG files, icons, rectangles, ellipses, gradients, strokes) rasterised at the pixel size
//    it is shown at and cached by (art, pixel size); a new stage scale drops the cache;
//  - the cache bounded to a few screens of pixels, least recently drawn out first, never what is
//    on show; pictures of the next screens made ahead from a plan (sdl_warmup.h) while the window
//    has time to spare;
//  - text with the embedded DejaVu Sans: size, colour, alignment, wrapping, bold;
//  - alpha, and the glow: the picture blurred, tinted and drawn behind it;
//  - a labelled placeholder for an icon or picture that cannot be found, with one trace line.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl_art.h"
#include "platform/sdl_warmup.h"
#include "runtime/render_list.h"
#include "runtime/runtime.h"
#include "runtime/services/overlay.h"

namespace platform {

using Trace = std::function<void(const std::string&)>;

class Painter {
 public:
  Painter(SDL_Renderer* renderer, ArtSources sources, Trace trace = {});
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Stage units to output pixels, each axis on its own (the stage is stretched to the window).
  void setScale(double sx, double sy);
  double scaleX() const { return sx_; }
  double scaleY() const { return sy_; }

  // One whole frame: clear, the stage's commands back to front, then every showing overlay. With
  // `clip` (pixels), only that part of the target is cleared and drawn; the rest keeps its picture.
  void drawFrame(const rt::RenderList& list, const rt::SymbolLibrary& library,
                 const std::vector<rt::Overlay*>& overlays, const SDL_Rect* clip = nullptr);

  void draw(const rt::DrawCommand& command, const rt::SymbolLibrary& library);
  void drawArt(const rt::ArtSpec& art, const rt::Affine& toStage, double alpha, const std::optional<rt::Glow>& glow);
  void drawText(const rt::TextFieldSpec& style, const std::string& text, const rt::Rect& box,
                const rt::Affine& toStage, double alpha, const std::optional<rt::Glow>& glow);
  void drawOverlay(const rt::Overlay& overlay);
  // Ends a frame: rasters unused for a while are dropped when the cache is over its budget.
  void endFrame();

  // Pictures to make before they are drawn (the next screens), replacing those still waiting.
  // `library` must outlive the plan; a new stage scale drops it.
  void prepare(std::vector<PlannedPicture> plan, const rt::SymbolLibrary& library);
  bool preparing() const { return next_ < plan_.size() && blockedAt_ != frame_; }
  // Makes waiting pictures until about `budgetMs` has passed (a picture is never cut in two);
  // false when none is left. When the cache is full the least recently drawn go first, never one
  // on show nor one made ahead for this plan; with only those left, the plan waits for the next
  // frame drawn (a screen fading out leaves room once it is gone).
  bool prepareSome(double budgetMs);
  // Bytes of pictures kept before the least recently drawn go: a few screens' worth at the scale.
  size_t cacheBudget() const;

  // For tests and benchmarks.
  int rasterisations() const { return rasterisations_; }
  int prepared() const { return prepared_; }
  size_t cachedTextures() const { return cache_.size(); }
  size_t cachedBytes() const { return cacheBytes_; }
  const RasterCache& rasterCache() const { return rasters_; }

 private:
  struct Entry {
    TexturePtr texture;
    int w = 0, h = 0;  // texture size in pixels
    int pad = 0;       // glow layers: pixels added on every side
    size_t bytes = 0;
    std::uint64_t used = 0;
    std::uint64_t plan = 0;  // made ahead for this plan (planCount_), kept over older pictures
  };
  struct Key {
    std::string id;
    int w, h;
    bool operator==(const Key&) const = default;
  };
  struct KeyView {
    std::string_view id;
    int w, h;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.id, k.w, k.h}); }
    size_t operator()(const KeyView& k) const {
      return std::hash<std::string_view>()(k.id) ^ (static_cast<size_t>(k.w) * 73856093u) ^
             (static_cast<size_t>(k.h) * 19349663u);
    }
  };
  struct KeyEq {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const { return a == b; }
    bool operator()(const KeyView& a, const Key& b) const { return a.id == b.id && a.w == b.w && a.h == b.h; }
    bool operator()(const Key& a, const KeyView& b) const { return (*this)(b, a); }
  };

  // The picture of `art` at w x h pixels (glow: its glow layer), rasterised on first use.
  Entry* picture(const rt::ArtSpec& art, int w, int h, const rt::Glow* glow);
  Entry* textPicture(const rt::TextFieldSpec& style, const std::string& text, int px, int wrapPx, const rt::Glow* glow);
  SDL_Surface* rasterise(const rt::ArtSpec& art, int w, int h);
  SDL_Surface* renderTextSurface(const rt::TextFieldSpec& style, const std::string& text, int px, int wrapPx);
  Entry* store(Key key, SDL_Surface* surface, int pad);
  // The pixel size a text is laid out at and the width it wraps at; false when it is not drawn.
  bool textLayout(const rt::TextFieldSpec& style, const rt::Rect& box, const rt::Affine& px, int* size,
                  int* wrapPx) const;
  void prepareOne(const PlannedPicture& p);
  // Drops the least recently drawn pictures, those drawn on `keepFrom` or later excepted, until at
  // most `target` bytes are kept; pictures made ahead for the current plan go last (`keepPlan`:
  // never). False when that was not reached.
  bool evict(size_t target, std::uint64_t keepFrom, bool keepPlan = false);
  // A fresh raster into the cache, with its glow; a failed one (null) is remembered as missing.
  Entry* storeRaster(Key key, SDL_Surface* surface, const rt::Glow* glow);
  void placeholder(const std::string& label, const rt::Rect& box, const rt::Affine& toStage, double alpha);
  // Lies wholly outside the frame (hidden menus wait above the stage): neither drawn nor rasterised.
  bool offScreen(const rt::Rect& box, const rt::Affine& pixels, double marginPx) const;
  void blit(const Entry& e, rt::Rect box, const rt::Affine& pixels, double alpha);
  TTF_Font* font(int px, bool bold);
  void traceOnce(const std::string& what, const std::string& line);

  SDL_Renderer* renderer_;
  ArtSources sources_;
  Trace trace_;
  IconLibrary icons_;
  RasterCache rasters_;
  double sx_ = 1, sy_ = 1;
  int outW_ = 0, outH_ = 0;  // the frame being drawn, in pixels
  SDL_Rect view_{};          // the part of it being drawn
  std::unordered_map<Key, Entry, KeyHash, KeyEq> cache_;
  size_t cacheBytes_ = 0;
  std::uint64_t frame_ = 1;
  int rasterisations_ = 0;
  int prepared_ = 0;
  std::vector<PlannedPicture> plan_;
  size_t next_ = 0;
  const rt::SymbolLibrary* planLibrary_ = nullptr;
  std::uint64_t planFrame_ = 0;  // frame_ when the plan came
  std::uint64_t planCount_ = 0;  // plans so far
  bool preparingOne_ = false;    // what is made now is made ahead
  std::uint64_t blockedAt_ = 0;  // frame_ when the cache had no room for the plan
  // The last frame drawn whole: every picture on show was drawn on it or later (a frame drawn in
  // part leaves the rest of the window as it was).
  std::uint64_t lastWholeFrame_ = 0;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::set<std::string> traced_;
  std::vector<rt::OverlayItem> overlayItems_;
  bool ttfStarted_ = false;
  // Which layers of a glowing picture are drawn: a glowing object's glow goes behind all its pieces.
  enum class Layer { Both, Glow, Picture };
  Layer layer_ = Layer::Both;
};

// Stage units to pixels for a stage drawn at sx, sy: the pixel matrix of a transform.
rt::Affine toPixels(double sx, double sy, const rt::Affine& toStage);
// The cached size for `n` pixels: exact up to 32, then rounded up to steps of about 6 per cent, so
// a scale tween re-rasterises now and then rather than on every frame.
int quantisePixels(double n);
// The most of one text the painter lays out (a text set by code may be longer; scene data may not):
// the front of the text up to that many bytes, never cutting a character in two.
inline constexpr size_t kMaxDrawnTextBytes = 4096;
std::string_view drawableText(std::string_view text);

}  // namespace platform
