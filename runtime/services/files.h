// The files the game reads (the scene folder, the table of the walkthrough's steps), from
// wherever the platform keeps them: the desktop's disk, the browser's packed files. The game and
// runtime/ never open a file themselves.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// What lies at a path, links followed.
struct FileLook {
  bool exists = false;   // something is there
  bool regular = false;  // a regular file
  bool folder = false;
};

// One entry of a folder, as the folder lists it.
struct FolderEntry {
  std::filesystem::path path;  // the folder's path joined with the entry's name
  bool link = false;           // the entry itself is a symbolic link
  bool regular = false;        // what it leads to, links followed: a regular file
  bool folder = false;         // ... or a folder
  std::string error;           // why what it leads to cannot be looked at (a link that loops); "" when it can
};

class FileSource {
 public:
  virtual ~FileSource() = default;
  // The whole file, or nullopt with the reason in *error ("No such file or directory").
  virtual std::optional<std::string> read(const std::filesystem::path& file, std::string* error = nullptr) const = 0;
  // The entries of `folder`, in no particular order. False, with the entries found so far and the
  // reason in *error, when the folder cannot be listed to its end.
  virtual bool list(const std::filesystem::path& folder, std::vector<FolderEntry>& entries,
                    std::string* error = nullptr) const = 0;
  virtual FileLook look(const std::filesystem::path& path) const = 0;
  // `path` with every link followed and no "." or "..", or empty with the reason in *error.
  virtual std::filesystem::path realPath(const std::filesystem::path& path, std::string* error = nullptr) const = 0;
};

}  // namespace rt
