/*
 * Reports the processor family chosen at compile time and passes keep-awake on to SDL's screen
 * saver switch, remembering the last value asked for.
 */
#include "platform/sdl_application.h"

#include <SDL.h>

namespace platform {

std::string SdlApplication::cpuArchitecture() const {
#if defined(__arm__) || defined(__aarch64__)
  return "ARM";
#else
  return "x86";
#endif
}

void SdlApplication::setKeepAwake(bool on) {
  keepAwake_ = on;
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

}  // namespace platform
