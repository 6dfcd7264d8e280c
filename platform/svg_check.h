// What a picture file must be before the SVG rasteriser is given it. The rasteriser trusts its
// input: one coordinate of 1e38 under a gradient crashes it, half a million points take it half a
// minute, and a document it cannot parse may leak. So each picture is first read as a small,
// well-formed XML document of the elements the game draws, with every number bounded, and what
// fails is drawn as the placeholder instead (the painter says why in one trace line).
//
// The bounds lie far beyond the game's own art (at most 25 KB, 300 elements, 1,200 numbers, 6 deep,
// no number above 800 but the xmlns year) and far inside what the rasteriser survives: the largest
// coordinate a picture can reach on screen (its numbers, summed along a path, through every
// transform and its viewBox, at the largest raster of 4096 pixels) stays below 1e14 pixels, where
// the rasteriser was seen to fail near 1e20.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

struct SvgLimits {
  std::size_t maxBytes = 256 * 1024;
  int maxDepth = 24;          // elements within each other, the root counting as 1
  int maxElements = 4000;
  int maxNumbers = 8000;      // numbers in attribute values: path points, coordinates, sizes
  double maxMagnitude = 1e4;  // the largest number a picture may write
  double maxZoom = 100;       // the most a viewBox and the transforms around an element may enlarge it
};

// "" when `text` is a picture the rasteriser may be given, else what is wrong with it, with its
// line ("line 3: a number beyond 10000 (1e38) in 'd' of <path>").
std::string svgProblem(const std::string& text, const SvgLimits& limits = {});

// Reads the picture `file` (a path below `scenes`, as a scene names it) for the rasteriser: its
// real path, links followed, must lie within the real scenes folder; it must be a regular text file
// within the size bound and pass svgProblem. False with `why` ("art/x.svg: lies outside the scenes
// folder") otherwise.
bool readPicture(const std::filesystem::path& scenes, const std::string& file, std::string& text, std::string& why,
                 const SvgLimits& limits = {});

// Whether `file` (below `scenes`) resolves, links followed, to a place within the scenes folder.
// `real` receives the resolved path.
bool withinFolder(const std::filesystem::path& scenes, const std::filesystem::path& file,
                  std::filesystem::path* real = nullptr);

}  // namespace platform
