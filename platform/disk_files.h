// The game's files on the disk (on the desktop) or in the browser's packed file system: both
// speak POSIX, so one implementation serves both.
#pragma once
#include "runtime/scene_loader.h"
#include "runtime/services/files.h"

namespace platform {

class DiskFiles : public rt::FileSource {
 public:
  std::optional<std::string> read(const std::filesystem::path& file, std::string* error = nullptr) const override;
  bool list(const std::filesystem::path& folder, std::vector<rt::FolderEntry>& entries,
            std::string* error = nullptr) const override;
  rt::FileLook look(const std::filesystem::path& path) const override;
  std::filesystem::path realPath(const std::filesystem::path& path, std::string* error = nullptr) const override;
};

// The scene folder read from the disk, for the tools and tests that load scenes themselves.
rt::SymbolLibrary loadScenes(const std::filesystem::path& folder, const rt::BehaviourRegistry& behaviours);
// One file's text, its svg files checked on the disk below `artFolder`.
void loadSceneText(rt::SymbolLibrary& library, const std::string& text, const std::string& fileName,
                   const std::filesystem::path& artFolder);

}  // namespace platform
