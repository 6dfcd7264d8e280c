// The player's folders, all under the game's one name "kestrel-tower": the saved game in the data
// folder (SDL's per-user path, ~/.local/share/kestrel-tower/ on Linux), the art cache and the log
// in the cache folder (~/.cache/kestrel-tower/).
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

inline constexpr const char* kGameFolder = "kestrel-tower";

// The per-user data folder. Saves an earlier version kept under its old name are moved into it
// once, before anything is read (`trace` hears what was moved or why not); when a save cannot be
// moved, the old folder is used as it stands, so no save is ever lost.
std::filesystem::path userDataFolder(const std::function<void(const std::string&)>& trace = {});

// The folder holding the scene files: $ESCAPE_SCENES if set, else ./scenes (the headless tools
// and tests run from the source tree). The game in a window and in the browser pass their own.
std::filesystem::path scenesFolder();

// $XDG_CACHE_HOME/kestrel-tower or ~/.cache/kestrel-tower; empty when neither is known.
std::filesystem::path userCacheFolder();

// Moves every file of `from` that `to` does not hold yet into `to` (made when missing). false, with
// `error`, when one could not be moved; files already moved stay moved, and none is deleted.
bool moveSavesOver(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);

}  // namespace platform
