// Art for the SDL frontend: where the game's pictures, icons and fonts are found, the SVG
// documents built for the scene format's shapes and icons, and their rasterising.
//
// Everything is rasterised at the pixel size it is shown at (box size x window scale x object
// scale), so art stays sharp whatever the window's size.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/symbol.h"

namespace platform {

inline constexpr const char* kDataRootsFile = "kestrel-tower-data";

// Where the frontend finds its data.
struct ArtSources {
  std::filesystem::path scenes;  // the scenes folder: SVG files are relative to it
  std::filesystem::path icons;   // the line-glyph set's icons.json: icons named without a prefix
  // The colour picture sets by prefix: "noto:violin" is the icon "violin" of the set "noto".
  std::map<std::string, std::filesystem::path> iconSets;
  std::filesystem::path fonts;   // folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf
  std::filesystem::path rasters; // where large rasters are kept between runs; empty: nowhere
  std::filesystem::path windowIcon;  // the game's icon (SVG), for the window
  // Each kind from the first data root that holds it ($ESCAPE_SCENES for the scenes alone).
  static ArtSources defaults();
  // Where the game's data is: $ESCAPE_DATA; else the folders named, one a line, in the file
  // kDataRootsFile beside the executable (a build folder has one); else an installed game's
  // share/kestrel-tower beside its program's folder. Nothing of the build is compiled in.
  static std::vector<std::filesystem::path> dataRoots();
  // What of the data is not there, in a few words; empty when scenes, font and pictures are.
  std::string missing() const;
};

// The icon set: 512 x 512 path bodies by name. The file is read when the first icon is asked for.
class IconSet {
 public:
  explicit IconSet(std::filesystem::path file) : file_(std::move(file)) {}
  bool available();  // the file exists and reads as an icon set
  struct Icon {
    std::string body;  // SVG elements drawn in "currentColor"
    double width = 512, height = 512;
  };
  // nullopt when the set is missing or has no icon of that name (aliases followed).
  std::optional<Icon> find(const std::string& name);
  const std::filesystem::path& file() const { return file_; }

 private:
  void load();
  void buildIndex(const std::string& text);
  std::string objectOf(const std::string& name) const;
  std::filesystem::path file_;
  bool loaded_ = false;
  bool ok_ = false;
  double width_ = 512, height_ = 512;
  // Where each icon's (or alias's) object lies in the file: the sets run to tens of megabytes, of
  // which a game shows a few dozen icons, so only this is kept and an icon is read when first used.
  std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> index_;
  std::map<std::string, Icon> icons_;   // icons already looked up
};

// Every icon set the scenes may name: the line glyphs by bare name, the colour sets as
// "prefix:name". Colour icons keep their own colours; a piece's fill only reaches the parts
// drawn in "currentColor".
class IconLibrary {
 public:
  explicit IconLibrary(const ArtSources& sources);
  // The set holding `name` and the name within it; null when the prefix names no set.
  IconSet* setOf(const std::string& name, std::string* inSet);

 private:
  IconSet glyphs_;
  std::map<std::string, IconSet> colour_;
};

// The whole of a regular file of at most 64 MB; false if it cannot be read so.
bool readWhole(const std::filesystem::path& file, std::string& out);

// "#rrggbb" of a colour (its alpha is given separately as an opacity).
std::string svgColor(rt::Color c);

// An SVG document of `pixelW` x `pixelH` pixels drawing a Rect, Ellipse or Icon piece filling its
// box. For an icon, `icon` is its body; nullopt draws nothing (the caller shows a placeholder).
std::string shapeSvg(const rt::ArtSpec& piece, int pixelW, int pixelH, const IconSet::Icon* icon = nullptr);

// Rasterises an SVG document to an RGBA surface of about `pixelW` x `pixelH` (an SVG file's own
// aspect ratio is kept). nullptr on a document that does not parse.
SDL_Surface* rasteriseSvg(const std::string& svg, int pixelW, int pixelH);

// Large pictures take the SVG rasteriser tens of milliseconds; the pixels of each (document, size)
// are kept in a folder so a later run, or a later screen, reads them back in a fraction of that.
// Only rasters of at least kMinCachedPixels pixels are kept: small ones are quicker to make again.
class RasterCache {
 public:
  static constexpr int kMinCachedPixels = 128 * 128;
  static constexpr int kMaxFiles = 256;  // past this the oldest are removed
  explicit RasterCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The raster of `svg` at pixelW x pixelH, from the folder or made (and kept) now.
  SDL_Surface* rasterise(const std::string& svg, int pixelW, int pixelH);
  int reads() const { return reads_; }
  int writes() const { return writes_; }

 private:
  std::filesystem::path fileFor(const std::string& svg, int w, int h, std::uint64_t* hash) const;
  std::filesystem::path folder_;
  int reads_ = 0, writes_ = 0;
};

// The glow layer of a picture: its silhouette blurred by `blurPx` pixels and tinted with the glow
// colour, on a surface `pad` pixels larger on every side (pad = ceil(blurPx)).
SDL_Surface* glowSurface(SDL_Surface* picture, rt::Color color, double blurPx, int* pad);

// RAII for SDL surfaces and textures.
struct SurfaceFree { void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); } };
struct TextureFree { void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); } };
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureFree>;

}  // namespace platform
