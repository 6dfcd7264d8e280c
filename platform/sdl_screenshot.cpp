// Screenshots with the software renderer.
#include "platform/sdl_screenshot.h"

#include <SDL_image.h>

#include "platform/sdl_painter.h"

namespace platform {

namespace {
struct RendererFree { void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); } };
}  // namespace

// Returns the drawn pixels, owned by the caller, or a null surface with the reason in error when
// error is not null. Renderer and painter are made anew for each call, so no picture cached for a
// window is reused here.
SurfacePtr renderToSurface(const rt::RenderList& list, const rt::SymbolLibrary& library,
                           const std::vector<rt::Overlay*>& overlays, int width, int height,
                           const ArtSources& sources, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return SurfacePtr{};
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("screenshot size must be between 1 and 16384 pixels a side");
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return fail(std::string("cannot make the screenshot surface: ") + SDL_GetError());
  {
    // The renderer draws straight into the surface's pixels, so the surface must outlive it. The
    // inner block ends renderer and painter before the surface is handed out; the painter,
    // declared last, goes first, while the renderer its textures belong to still exists.
    std::unique_ptr<SDL_Renderer, RendererFree> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return fail(std::string("cannot make the software renderer: ") + SDL_GetError());
    Painter painter(renderer.get(), sources, [](const std::string& line) { SDL_Log("%s", line.c_str()); });
    painter.setScale(width / rt::kStageWidth, height / rt::kStageHeight);
    painter.drawFrame(list, library, overlays);
    // SDL may queue draw calls; presenting flushes them, so the pixels are complete before the
    // renderer goes.
    SDL_RenderPresent(renderer.get());
  }
  return surface;
}

bool saveScreenshot(rt::Runtime& runtime, const std::vector<rt::Overlay*>& overlays, const std::filesystem::path& file,
                    int width, int height, const ArtSources& sources, std::string* error) {
  rt::RenderList list;
  // Built straight from the stage so that the runtime's "changed" mark stays for the window.
  list.build(runtime.stage(), runtime.library());
  SurfacePtr surface = renderToSurface(list, runtime.library(), overlays, width, height, sources, error);
  // The reason is already in error, set by renderToSurface.
  if (!surface) return false;
  // IMG_SavePNG returns 0 on success.
  if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
    if (error) *error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace platform
