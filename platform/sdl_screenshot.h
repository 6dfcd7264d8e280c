// Screenshots: the stage drawn as the window would show it, into an offscreen surface, saved as
// PNG. Needs no display: the software renderer draws into memory.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl_art.h"
#include "runtime/render_list.h"
#include "runtime/runtime.h"
#include "runtime/services/overlay.h"

namespace platform {

// The frame of `list` (and the showing overlays) at width x height pixels: the 800 x 480 stage
// stretched on each axis. nullptr (and `error` set) if the surface or renderer cannot be made.
SurfacePtr renderToSurface(const rt::RenderList& list, const rt::SymbolLibrary& library,
                           const std::vector<rt::Overlay*>& overlays, int width, int height,
                           const ArtSources& sources = ArtSources::defaults(), std::string* error = nullptr);

// The runtime's stage now, saved to `file` as PNG. The runtime's picture is left marked as it was.
// false with `error` set on failure (a bad size, a folder that cannot be written).
bool saveScreenshot(rt::Runtime& runtime, const std::vector<rt::Overlay*>& overlays,
                    const std::filesystem::path& file, int width = 800, int height = 480,
                    const ArtSources& sources = ArtSources::defaults(), std::string* error = nullptr);

}  // namespace platform
