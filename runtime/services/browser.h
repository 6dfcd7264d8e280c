// Opens web addresses in the system browser.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace rt {

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens an http or https address, or one of the game's own pages (isOwnPage); anything else
  // is refused (false, with a trace line).
  virtual bool open(const std::string& url) = 0;
  // The folder holding the game's own pages on this platform, so the game can read what they
  // ship beside them; empty where there is none.
  virtual std::filesystem::path pagesFolder() const { return {}; }
};

// Records the addresses it was asked to open, for tests.
class RecordingBrowser : public Browser {
 public:
  bool open(const std::string& url) override;  // same rule as the real one
  std::filesystem::path pagesFolder() const override { return pages; }
  std::filesystem::path pages;       // where the game's own pages are, for the walkthrough's table
  std::vector<std::string> opened;
  std::vector<std::string> refused;  // addresses turned away by the rule
  const std::string& last() const;   // the last address opened, "" for none
};

bool isWebAddress(const std::string& url);  // http:// or https:// with a host

// The game's own pages, shipped with it and named relative to its pages folder: exactly one of
// kOwnPages, optionally followed by a fragment of letters, digits and '-' ("walkthrough/index.html#step-12").
// Each platform opens them its own way (a file: address of the installed page, a page of the site).
inline constexpr const char* kOwnPages[] = {"walkthrough/index.html", "about.html"};
bool isOwnPage(const std::string& address);
// The page of an own-page address without its fragment ("walkthrough/index.html"), "" if it is none.
std::string ownPagePath(const std::string& address);

}  // namespace rt
