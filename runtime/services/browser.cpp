// The web-address rule every browser applies, and the recording browser for tests.
#include "runtime/services/browser.h"

#include <cctype>

namespace rt {

bool isWebAddress(const std::string& url) {
  auto startsWithNoCase = [&](const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
      if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  std::size_t start = 0;
  if (startsWithNoCase("https://")) start = 8;
  else if (startsWithNoCase("http://")) start = 7;
  else return false;
  // No spaces or control characters anywhere: they are not part of an address and a browser
  // would read them differently from us.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  const std::size_t end = url.find_first_of("/?#", start);
  const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::size_t at = authority.rfind('@');
  const std::string hostPort = at == std::string::npos ? authority : authority.substr(at + 1);
  if (hostPort.empty()) return false;
  // A port after the last colon, unless that colon sits inside a bracketed address.
  const std::size_t colon = hostPort.rfind(':');
  const bool hasPort = colon != std::string::npos && hostPort.back() != ']';
  const std::string host = hasPort ? hostPort.substr(0, colon) : hostPort;
  return !host.empty();
}

std::string ownPagePath(const std::string& address) {
  const std::size_t hash = address.find('#');
  const std::string page = address.substr(0, hash);
  bool known = false;
  for (const char* own : kOwnPages) known = known || page == own;
  if (!known) return {};
  if (hash != std::string::npos) {
    const std::string fragment = address.substr(hash + 1);
    if (fragment.empty()) return {};
    for (unsigned char c : fragment)
      if (!std::isalnum(c) && c != '-') return {};
  }
  return page;
}

bool isOwnPage(const std::string& address) { return !ownPagePath(address).empty(); }

bool RecordingBrowser::open(const std::string& url) {
  if (!isWebAddress(url) && !isOwnPage(url)) {
    refused.push_back(url);
    return false;
  }
  opened.push_back(url);
  return true;
}

const std::string& RecordingBrowser::last() const {
  static const std::string none;
  return opened.empty() ? none : opened.back();
}

}  // namespace rt
