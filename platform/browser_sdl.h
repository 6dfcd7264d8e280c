// The system browser, for the walkthrough page, the ratings page and the store pages.
#pragma once
#include <filesystem>

#include "runtime/runtime.h"
#include "runtime/services/browser.h"

namespace platform {

// Opens http and https addresses with SDL_OpenURL, which hands them to the desktop's opener
// directly, never through a shell. The game's own pages (rt::isOwnPage) open as the file: address
// of exactly that page in `pages`, when it is there. Anything else is refused with a trace line.
class SdlBrowser : public rt::Browser {
 public:
  explicit SdlBrowser(rt::TraceSink trace, std::filesystem::path pages = {})
      : trace_(std::move(trace)), pages_(std::move(pages)) {}
  bool open(const std::string& url) override;
  std::filesystem::path pagesFolder() const override { return pages_; }

  // The file: address an own page opens as, "" when it is no own page or not installed.
  std::string addressOf(const std::string& ownPage) const;
  // $ESCAPE_PAGES, else the pages folder beside the executable (a build tree), else an installed
  // game's (../share/kestrel-tower/pages); empty when none exists.
  static std::filesystem::path defaultPagesFolder();

 private:
  rt::TraceSink trace_;
  std::filesystem::path pages_;
};

// file:///... of an absolute path, every byte outside the unreserved set and '/' percent-encoded.
std::string fileAddress(const std::filesystem::path& absolute);

}  // namespace platform
