// Opens web addresses in the system browser.
#pragma once
#include <string>
#include <vector>

namespace rt {

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens an http or https address; anything else is refused (false, with a trace line).
  virtual bool open(const std::string& url) = 0;
};

// Records the addresses it was asked to open, for tests.
class RecordingBrowser : public Browser {
 public:
  bool open(const std::string& url) override;  // same http/https rule as the real one
  std::vector<std::string> opened;
  std::vector<std::string> refused;  // addresses turned away by the rule
  const std::string& last() const;   // the last address opened, "" for none
};

bool isWebAddress(const std::string& url);  // http:// or https:// with a host

}  // namespace rt
