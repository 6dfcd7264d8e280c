/*
 * Hands a web address or one of the game's own pages to the system's browser and reports whether
 * that worked. Web addresses pass through open unchanged; anything else goes to addressOf, which
 * wants an existing file under the pages folder, and then to fileAddress, which percent-escapes
 * its path. An empty address means refusal.
 */
#include "platform/browser_sdl.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string fileAddress(const std::filesystem::path& absolute) {
  std::string out = "file://";
  for (unsigned char c : absolute.generic_string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // A space becomes %20: the percent sign, two hex digits and the closing zero fill the four
      // chars exactly.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::filesystem::path SdlBrowser::defaultPagesFolder() {
  std::error_code ec;
  auto usable = [&](const std::filesystem::path& p) { return !p.empty() && std::filesystem::is_directory(p, ec); };
  // A set variable is final: if it names no folder, the result is empty and the folders near the
  // program are not tried.
  if (const char* env = std::getenv("ESCAPE_PAGES"); env && *env) return usable(env) ? env : "";
  std::filesystem::path exe;
  if (char* base = SDL_GetBasePath()) {
    exe = base;
    SDL_free(base);
  }
  if (exe.empty()) return {};
  for (const auto& p : {exe / "pages", exe / ".." / "share" / "kestrel-tower" / "pages"})
    if (usable(p)) return std::filesystem::weakly_canonical(p, ec);
  return {};
}

std::string SdlBrowser::addressOf(const std::string& ownPage) const {
  const std::string page = rt::ownPagePath(ownPage);
  if (page.empty() || pages_.empty()) return {};
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::absolute(pages_ / page, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return {};
  // The fragment is joined on after escaping, since fileAddress would turn its # into %23.
  const std::size_t hash = ownPage.find('#');
  return fileAddress(file.lexically_normal()) + (hash == std::string::npos ? "" : ownPage.substr(hash));
}

bool SdlBrowser::open(const std::string& url) {
  std::string address = url;
  if (!rt::isWebAddress(url)) {
    address = addressOf(url);
    if (address.empty()) {
      if (trace_) trace_("browser: refused, neither an http or https address nor a page of the game: " + url);
      return false;
    }
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    if (trace_) trace_("browser: cannot open " + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
