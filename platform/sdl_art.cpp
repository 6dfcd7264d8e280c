// Art: data folders, the icon set, SVG documents for shapes and icons, rasterising and glow.
#include "platform/sdl_art.h"

#include "platform/text_file.h"
#include "platform/user_folders.h"

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace platform {

namespace {

std::filesystem::path besideExecutable() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path p(base);
  SDL_free(base);
  return p;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

std::string opacity(rt::Color c) { return number(c.a / 255.0); }

}  // namespace

bool readWhole(const std::filesystem::path& file, std::string& out) {
  // A regular file only (a FIFO or a device in its place would never end) and bounded: the icon
  // set, the largest file read this way, is 6 MB.
  constexpr std::size_t kMaxBytes = 64u * 1024 * 1024;
  return readBoundedFile(file, kMaxBytes, FileContent::Bytes, out, nullptr);
}

std::vector<std::filesystem::path> ArtSources::dataRoots() {
  if (const char* env = std::getenv("ESCAPE_DATA"); env && *env) return {env};
  const std::filesystem::path exe = besideExecutable();
  if (exe.empty()) return {};
  // A build folder names the folders that hold the game's data in a file beside its programs,
  // one a line; an installed game has none and keeps its data in share/kestrel-tower beside its
  // bin (or games) folder.
  std::vector<std::filesystem::path> roots;
  std::ifstream marker(exe / kDataRootsFile);
  for (std::string line; std::getline(marker, line);)
    if (!line.empty()) roots.emplace_back(line);
  if (roots.empty()) roots.push_back(exe / ".." / "share" / "kestrel-tower");
  return roots;
}

ArtSources ArtSources::defaults() {
  const std::vector<std::filesystem::path> roots = dataRoots();
  // The first root that holds `rest`, else the place the first root would hold it.
  auto find = [&roots](std::initializer_list<std::filesystem::path> rests) {
    for (const auto& root : roots)
      for (const auto& rest : rests) {
        std::error_code ec;
        if (std::filesystem::exists(root / rest, ec)) return (root / rest).lexically_normal();
      }
    return roots.empty() ? std::filesystem::path() : (roots.front() / *rests.begin()).lexically_normal();
  };
  ArtSources s;
  if (const char* env = std::getenv("ESCAPE_SCENES"); env && *env) s.scenes = env;
  else s.scenes = find({"scenes"});
  // An install carries the pictures the game uses; a source tree the whole set from npm.
  s.icons = find({"icons/icons.json", "node_modules/@iconify-json/game-icons/icons.json"});
  s.fonts = find({"fonts/DejaVuSans.ttf"}).parent_path();
  s.windowIcon = find({"kestrel-tower.svg", "desktop/kestrel-tower.svg"});
  s.iconSets["noto"] = find({"icons/noto.json", "node_modules/@iconify-json/noto/icons.json"});
  // ESCAPE_RASTERS points the raster cache elsewhere: tests and escape-script keep theirs apart
  // from the player's.
  if (const char* own = std::getenv("ESCAPE_RASTERS"); own && *own) s.rasters = own;
  else if (const std::filesystem::path cache = userCacheFolder(); !cache.empty()) s.rasters = cache / "rasters";
  return s;
}

std::string ArtSources::missing() const {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(scenes / "root.json", ec))
    return "no scenes at " + scenes.string();
  if (!std::filesystem::is_regular_file(fonts / "DejaVuSans.ttf", ec))
    return "no font at " + (fonts / "DejaVuSans.ttf").string();
  if (!std::filesystem::is_regular_file(icons, ec)) return "no pictures at " + icons.string();
  return {};
}

// --- Icon set -------------------------------------------------------------------------------
// The set is a JSON file of thousands of icons, of which a game screen shows a few dozen. Rather
// than parse all of it or keep its text, it is read once for where each icon's object lies, and an
// icon's object is read back from the file and parsed when first asked for.

void IconSet::load() {
  loaded_ = true;
  std::string all;
  if (!readWhole(file_, all)) return;
  if (all.find("\"icons\"") == std::string::npos) return;
  // The set's own size comes last in the file, after every icon.
  const std::string tail = all.substr(all.size() > 256 ? all.size() - 256 : 0);
  auto topNumber = [&](const std::string& key, double fallback) {
    size_t at = tail.find(key);
    if (at == std::string::npos) return fallback;
    double v = std::strtod(tail.c_str() + at + key.size(), nullptr);
    return v > 0 ? v : fallback;
  };
  width_ = topNumber("\"width\":", 512);
  height_ = topNumber("\"height\":", 512);
  buildIndex(all);
  ok_ = true;
}

void IconSet::buildIndex(const std::string& text) {
  // Icons and aliases are the objects one level inside the top-level ones ("icons", "aliases");
  // the first object of a name counts.
  constexpr int kIconDepth = 2;
  int depth = 0;
  std::string key;               // a key at the icons' depth whose value is an object
  size_t objectStart = std::string::npos;
  const size_t n = text.size();
  auto skipSpace = [&](size_t i) {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    return i;
  };
  for (size_t i = 0; i < n; ++i) {
    const char ch = text[i];
    if (ch == '"') {
      const size_t start = i + 1;
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      if (i >= n) break;
      if (depth == kIconDepth && objectStart == std::string::npos) {
        const size_t colon = skipSpace(i + 1);
        if (colon < n && text[colon] == ':') {
          const size_t open = skipSpace(colon + 1);
          if (open < n && text[open] == '{') {
            key = text.substr(start, i - start);
            i = open - 1;  // the brace is taken next
          }
        }
      }
    } else if (ch == '{') {
      if (depth == kIconDepth && !key.empty() && objectStart == std::string::npos) objectStart = i;
      ++depth;
    } else if (ch == '}') {
      if (--depth == kIconDepth && objectStart != std::string::npos) {
        index_.emplace(std::move(key), std::make_pair(objectStart, i - objectStart + 1));
        key.clear();
        objectStart = std::string::npos;
      }
      if (depth < 0) break;
    }
  }
}

std::string IconSet::objectOf(const std::string& name) const {
  auto it = index_.find(name);
  if (it == index_.end()) return {};
  const auto [offset, length] = it->second;
  std::ifstream in(file_, std::ios::binary);
  std::string object(length, '\0');
  if (!in.seekg(static_cast<std::streamoff>(offset)) || !in.read(object.data(), static_cast<std::streamsize>(length)))
    return {};
  return object;
}

bool IconSet::available() {
  if (!loaded_) load();
  return ok_;
}

std::optional<IconSet::Icon> IconSet::find(const std::string& name) {
  if (!available() || name.empty()) return std::nullopt;
  if (auto it = icons_.find(name); it != icons_.end()) return it->second;
  std::string current = name;
  for (int hops = 0; hops < 4; ++hops) {  // aliases point at a parent icon
    std::string object = objectOf(current);
    if (object.empty()) break;
    // A file changed since it was indexed reads as something else and is not an icon.
    nlohmann::json j = nlohmann::json::parse(object, nullptr, false);
    if (!j.is_object()) break;
    if (j.contains("body") && j["body"].is_string()) {
      Icon icon;
      icon.body = j["body"].get<std::string>();
      icon.width = j.value("width", width_);
      icon.height = j.value("height", height_);
      icons_[name] = icon;
      return icon;
    }
    if (!j.contains("parent") || !j["parent"].is_string()) break;
    current = j["parent"].get<std::string>();
  }
  return std::nullopt;
}

IconLibrary::IconLibrary(const ArtSources& sources) : glyphs_(sources.icons) {
  for (const auto& [prefix, file] : sources.iconSets) colour_.emplace(prefix, IconSet(file));
}

IconSet* IconLibrary::setOf(const std::string& name, std::string* inSet) {
  const size_t colon = name.find(':');
  if (colon == std::string::npos) {
    *inSet = name;
    return &glyphs_;
  }
  auto it = colour_.find(name.substr(0, colon));
  if (it == colour_.end()) return nullptr;
  *inSet = name.substr(colon + 1);
  return &it->second;
}

// --- SVG documents ----------------------------------------------------------------------------

std::string svgColor(rt::Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

std::string shapeSvg(const rt::ArtSpec& piece, int pixelW, int pixelH, const IconSet::Icon* icon) {
  const double w = piece.box.w > 0 ? piece.box.w : 1, h = piece.box.h > 0 ? piece.box.h : 1;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(pixelW) +
                    "\" height=\"" + std::to_string(pixelH) + "\" viewBox=\"0 0 " + std::to_string(pixelW) +
                    " " + std::to_string(pixelH) + "\">";
  std::string fill = "fill=\"" + svgColor(piece.fill) + "\" fill-opacity=\"" + opacity(piece.fill) + "\"";
  if (piece.gradientTo && piece.kind != rt::ArtSpec::Kind::Icon) {
    const rt::Color to = *piece.gradientTo;
    // Percentages: the rasteriser reads plain fractions as user units.
    out += "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"" +
           std::string(piece.gradientHorizontal ? "100%" : "0%") + "\" y2=\"" +
           std::string(piece.gradientHorizontal ? "0%" : "100%") + "\">" +
           "<stop offset=\"0\" stop-color=\"" + svgColor(piece.fill) + "\" stop-opacity=\"" + opacity(piece.fill) +
           "\"/><stop offset=\"1\" stop-color=\"" + svgColor(to) + "\" stop-opacity=\"" + opacity(to) +
           "\"/></linearGradient></defs>";
    fill = "fill=\"url(#g)\"";
  }
  // Shapes are written in the box's own units and scaled to the pixel size.
  out += "<g transform=\"scale(" + number(pixelW / w) + " " + number(pixelH / h) + ")\">";
  std::string stroke;
  double inset = 0;
  if (piece.stroke && piece.strokeWidth > 0) {
    stroke = " stroke=\"" + svgColor(*piece.stroke) + "\" stroke-opacity=\"" + opacity(*piece.stroke) +
             "\" stroke-width=\"" + number(piece.strokeWidth) + "\"";
    inset = piece.strokeWidth / 2;  // the stroke stays inside the box
  }
  switch (piece.kind) {
    case rt::ArtSpec::Kind::Rect: {
      const double r = std::min(piece.radius, std::min(w, h) / 2);
      out += "<rect x=\"" + number(inset) + "\" y=\"" + number(inset) + "\" width=\"" +
             number(std::max(0.0, w - 2 * inset)) + "\" height=\"" + number(std::max(0.0, h - 2 * inset)) + "\"";
      if (r > 0) out += " rx=\"" + number(r) + "\" ry=\"" + number(r) + "\"";
      out += " " + fill + stroke + "/>";
      break;
    }
    case rt::ArtSpec::Kind::Ellipse:
      out += "<ellipse cx=\"" + number(w / 2) + "\" cy=\"" + number(h / 2) + "\" rx=\"" +
             number(std::max(0.0, w / 2 - inset)) + "\" ry=\"" + number(std::max(0.0, h / 2 - inset)) + "\" " +
             fill + stroke + "/>";
      break;
    case rt::ArtSpec::Kind::Icon:
      if (icon) {
        std::string body = icon->body;
        const std::string colour = svgColor(piece.fill);
        for (size_t at = 0; (at = body.find("currentColor", at)) != std::string::npos; at += colour.size())
          body.replace(at, 12, colour);
        out += "<g transform=\"scale(" + number(w / icon->width) + " " + number(h / icon->height) +
               ")\" fill=\"" + colour + "\" fill-opacity=\"" + opacity(piece.fill) + "\">" + body + "</g>";
      }
      break;
    default:
      break;
  }
  out += "</g></svg>";
  return out;
}

SDL_Surface* rasteriseSvg(const std::string& svg, int pixelW, int pixelH) {
  if (svg.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, pixelW, pixelH);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

// --- Raster cache -----------------------------------------------------------------------------
// A file holds "ESC2", width, height, the document's hash and the pixels' hash (4 bytes each but
// the hashes, 8), then the ARGB8888 pixels row by row. Written under a temporary name and renamed,
// so a reader never sees half a file; a file whose header, size or pixels do not match what it
// claims is made again, never drawn.

namespace {
std::uint64_t pixelHash(const SDL_Surface* s) {
  std::uint64_t v = 1469598103934665603ull;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) v = (v ^ row[x]) * 1099511628211ull;
  }
  return v;
}
constexpr long kRasterHeaderBytes = 4 + 4 + 4 + 8 + 8;
}  // namespace

std::filesystem::path RasterCache::fileFor(const std::string& svg, int w, int h, std::uint64_t* hash) const {
  std::uint64_t v = 1469598103934665603ull;
  for (unsigned char c : svg) v = (v ^ c) * 1099511628211ull;
  v = (v ^ static_cast<std::uint64_t>(w)) * 1099511628211ull;
  v = (v ^ static_cast<std::uint64_t>(h)) * 1099511628211ull;
  *hash = v;
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(v));
  return folder_ / name;
}

SDL_Surface* RasterCache::rasterise(const std::string& svg, int w, int h) {
  if (folder_.empty() || static_cast<long>(w) * h < kMinCachedPixels) return rasteriseSvg(svg, w, h);
  std::uint64_t hash = 0;
  const std::filesystem::path file = fileFor(svg, w, h, &hash);
  if (std::FILE* f = std::fopen(file.string().c_str(), "rb")) {
    char magic[4];
    std::uint32_t fw = 0, fh = 0;
    std::uint64_t fhash = 0, fpixels = 0;
    SDL_Surface* s = nullptr;
    std::error_code sizeEc;
    const auto bytes = std::filesystem::file_size(file, sizeEc);
    if (std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "ESC2", 4) == 0 && std::fread(&fw, 4, 1, f) == 1 &&
        std::fread(&fh, 4, 1, f) == 1 && std::fread(&fhash, 8, 1, f) == 1 && std::fread(&fpixels, 8, 1, f) == 1 &&
        fhash == hash && fw == static_cast<std::uint32_t>(w) && fh == static_cast<std::uint32_t>(h) && !sizeEc &&
        bytes == static_cast<std::uintmax_t>(kRasterHeaderBytes) + std::uintmax_t{fw} * fh * 4) {
      s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(fw), static_cast<int>(fh), 32, SDL_PIXELFORMAT_ARGB8888);
      bool ok = s != nullptr;
      for (int y = 0; ok && y < static_cast<int>(fh); ++y)
        ok = std::fread(static_cast<Uint8*>(s->pixels) + y * s->pitch, 4, fw, f) == fw;
      ok = ok && pixelHash(s) == fpixels;
      if (!ok && s) {
        SDL_FreeSurface(s);
        s = nullptr;
      }
    }
    std::fclose(f);
    if (s) {
      ++reads_;
      return s;
    }
  }
  SDL_Surface* s = rasteriseSvg(svg, w, h);
  if (!s) return nullptr;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(SDL_GetTicks64());
  if (std::FILE* f = std::fopen(temp.string().c_str(), "wb")) {
    const std::uint32_t fw = static_cast<std::uint32_t>(s->w), fh = static_cast<std::uint32_t>(s->h);
    const std::uint64_t pixels = pixelHash(s);
    bool ok = std::fwrite("ESC2", 1, 4, f) == 4 && std::fwrite(&fw, 4, 1, f) == 1 && std::fwrite(&fh, 4, 1, f) == 1 &&
              std::fwrite(&hash, 8, 1, f) == 1 && std::fwrite(&pixels, 8, 1, f) == 1;
    for (int y = 0; ok && y < s->h; ++y)
      ok = std::fwrite(static_cast<const Uint8*>(s->pixels) + y * s->pitch, 4, fw, f) == fw;
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) std::filesystem::remove(temp, ec);
    else ++writes_;
  }
  // Keep the folder bounded: past kMaxFiles, the oldest files go.
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
    if (e.path().extension() == ".raster") files.emplace_back(e.last_write_time(ec), e.path());
  if (files.size() > static_cast<size_t>(kMaxFiles)) {
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + kMaxFiles * 3 / 4 < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
  }
  return s;
}

// --- Glow -------------------------------------------------------------------------------------

namespace {

// One pass of a running-sum box blur of radius r over a line of n values with stride `step`.
void boxBlurLine(const float* in, float* out, int n, int step, int r) {
  const float norm = 1.0f / static_cast<float>(2 * r + 1);
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? in[i * step] : 0.0f;
  for (int i = 0; i < n; ++i) {
    out[i * step] = sum * norm;
    int add = i + r + 1, sub = i - r;
    if (add < n) sum += in[add * step];
    if (sub >= 0) sum -= in[sub * step];
  }
}

}  // namespace

SDL_Surface* glowSurface(SDL_Surface* picture, rt::Color color, double blurPx, int* pad) {
  if (!picture) return nullptr;
  SurfacePtr src(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!src) return nullptr;
  // A blur from the scene or a script is bounded before it becomes an int (and not-a-number is 1).
  const int p = blurPx > 1 ? static_cast<int>(std::ceil(std::min(blurPx, 256.0))) : 1;
  const int w = src->w + 2 * p, h = src->h + 2 * p;
  std::vector<float> a(static_cast<size_t>(w) * h, 0.0f), tmp(a.size(), 0.0f);
  SDL_LockSurface(src.get());
  for (int y = 0; y < src->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
    for (int x = 0; x < src->w; ++x) a[static_cast<size_t>(y + p) * w + x + p] = static_cast<float>(row[x] >> 24);
  }
  SDL_UnlockSurface(src.get());
  // Two box passes make a soft, nearly Gaussian edge reaching about `p` pixels out.
  const int r = std::max(1, p / 2);
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y) boxBlurLine(&a[static_cast<size_t>(y) * w], &tmp[static_cast<size_t>(y) * w], w, 1, r);
    for (int x = 0; x < w; ++x) boxBlurLine(&tmp[x], &a[x], h, w, r);
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_LockSurface(out);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      // Doubled so the glow reads as a halo rather than a faint shadow.
      float v = std::min(255.0f, 2.0f * a[static_cast<size_t>(y) * w + x]);
      Uint32 alpha = static_cast<Uint32>(v * color.a / 255.0f);
      row[x] = (alpha << 24) | (Uint32(color.r) << 16) | (Uint32(color.g) << 8) | color.b;
    }
  }
  SDL_UnlockSurface(out);
  SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
  if (pad) *pad = p;
  return out;
}

}  // namespace platform
