// The system browser, for the walkthrough page, the ratings page and the store pages.
#pragma once
#include "runtime/runtime.h"
#include "runtime/services/browser.h"

namespace platform {

// Opens http and https addresses with SDL_OpenURL, which hands them to the desktop's opener
// directly, never through a shell. Anything else is refused with a trace line.
class SdlBrowser : public rt::Browser {
 public:
  explicit SdlBrowser(rt::TraceSink trace) : trace_(std::move(trace)) {}
  bool open(const std::string& url) override;

 private:
  rt::TraceSink trace_;
};

}  // namespace platform
