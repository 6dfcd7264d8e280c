#include "platform/user_folders.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path prefPath(const char* org, const char* app) {
  char* pref = SDL_GetPrefPath(org, app);
  if (!pref) return {};
  fs::path p(pref);
  SDL_free(pref);
  return p;
}

bool holdsFiles(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec)) return true;
  return false;
}

}  // namespace

bool moveSavesOver(const fs::path& from, const fs::path& to, std::string* error) {
  auto fail = [error](const std::string& what, const std::error_code& ec) {
    if (error) *error = what + ": " + ec.message();
    return false;
  };
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return fail("cannot make " + to.string(), ec);
  // Copies first, under a passing name, so that a failure half-way leaves the old folder whole and
  // the new one without a partial save.
  std::vector<fs::path> moved;
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::path target = to / entry.path().filename();
    if (fs::exists(target, ec)) continue;  // the new folder's own file wins; the old one stays
    fs::path passing = target;
    passing += ".moving";
    fs::copy_file(entry.path(), passing, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::error_code ignored;
      fs::remove(passing, ignored);
      for (const auto& p : moved) fs::remove(to / (p.filename().string() + ".moving"), ignored);
      return fail("cannot copy " + entry.path().string(), ec);
    }
    moved.push_back(entry.path());
  }
  if (ec) return fail("cannot read " + from.string(), ec);
  for (const auto& p : moved) {
    fs::rename(to / (p.filename().string() + ".moving"), to / p.filename(), ec);
    if (ec) return fail("cannot move " + p.string(), ec);
  }
  for (const auto& p : moved) fs::remove(p, ec);  // the copies are in place: the old files may go
  return true;
}

fs::path userDataFolder(const std::function<void(const std::string&)>& trace) {
  // Org "" leaves SDL's organisation level out: ~/.local/share/kestrel-tower/.
  const fs::path folder = prefPath("", kGameFolder);
  if (folder.empty()) return fs::current_path();
  // Before 1.1 the game kept its save in ~/.local/share/kestrel/escape/.
  const fs::path base = folder.filename().empty() ? folder.parent_path() : folder;
  const fs::path old = base.parent_path() / "kestrel" / "escape";
  if (holdsFiles(old)) {
    std::string error;
    if (moveSavesOver(old, folder, &error)) {
      std::error_code ec;
      fs::remove(old, ec);  // only when empty now
      fs::remove(old.parent_path(), ec);
      if (trace) trace("data: the saved game moved from " + old.string() + " to " + folder.string());
    } else {
      if (trace) trace("data: " + error + "; playing from " + old.string());
      return old;
    }
  }
  return folder;
}

fs::path scenesFolder() {
  if (const char* env = std::getenv("ESCAPE_SCENES"); env && *env) return env;
  return "scenes";
}

fs::path userCacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / kGameFolder;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / kGameFolder;
  return {};
}

}  // namespace platform
