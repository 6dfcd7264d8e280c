#include "platform/browser_sdl.h"

#include <SDL.h>

namespace platform {

bool SdlBrowser::open(const std::string& url) {
  if (!rt::isWebAddress(url)) {
    if (trace_) trace_("browser: refused, not an http or https address: " + url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    if (trace_) trace_("browser: cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
