// The game's files through POSIX: open and read for a file's text, std::filesystem for folders
// and links.
#include "platform/disk_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string reason(int code) { return std::error_code(code, std::generic_category()).message(); }

// Gives back false so that a bool method can end with `return fail(...)`; with a null `error` the
// text is dropped.
bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

std::optional<std::string> DiskFiles::read(const fs::path& file, std::string* error) const {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fail(error, reason(errno));
    return std::nullopt;
  }
  // Closes the descriptor on every return below. It comes after the failed-open check, so it holds
  // a valid descriptor.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // A folder opens like a file; reading it is what fails, with a reason that names the folder.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    fail(error, reason(errno));
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    fail(error, reason(EISDIR));
    return std::nullopt;
  }
  std::string text;
  // The size only saves regrowing the string; the loop reads to the end, whatever fstat reported.
  if (S_ISREG(info.st_mode) && info.st_size > 0) text.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // Part of a file is not handed out: the text read so far is dropped.
      fail(error, reason(errno));
      return std::nullopt;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

// Appends to `entries` without clearing it, in no promised order. When the walk breaks off, the
// entries found before stay in it.
bool DiskFiles::list(const fs::path& folder, std::vector<rt::FolderEntry>& entries, std::string* error) const {
  std::error_code ec;
  // increment(ec) reports a failure where ++ would throw. A failure ends the loop just as the last
  // entry does, so `ec` is checked again after it.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    rt::FolderEntry entry;
    entry.path = it->path();
    std::error_code linkEc, statEc;
    // Asks about the link itself, while status() follows it: a link to a folder sets both `link`
    // and `folder`.
    entry.link = it->is_symlink(linkEc);
    const fs::file_status status = it->status(statEc);
    if (statEc) {
      entry.error = statEc.message();
    } else {
      entry.regular = fs::is_regular_file(status);
      entry.folder = fs::is_directory(status);
    }
    entries.push_back(std::move(entry));
  }
  if (ec) return fail(error, ec.message());
  return true;
}

rt::FileLook DiskFiles::look(const fs::path& path) const {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  rt::FileLook look;
  // A path that cannot be examined looks the same as one that is not there.
  look.exists = !ec && fs::exists(status);
  look.regular = look.exists && fs::is_regular_file(status);
  look.folder = look.exists && fs::is_directory(status);
  return look;
}

fs::path DiskFiles::realPath(const fs::path& path, std::string* error) const {
  std::error_code ec;
  // canonical needs the whole path to exist; a missing part gives an empty path.
  fs::path real = fs::canonical(path, ec);
  if (ec) {
    fail(error, ec.message());
    return {};
  }
  return real;
}

rt::SymbolLibrary loadScenes(const fs::path& folder, const rt::BehaviourRegistry& behaviours) {
  return rt::loadScenes(DiskFiles{}, folder, behaviours);
}

void loadSceneText(rt::SymbolLibrary& library, const std::string& text, const std::string& fileName,
                   const fs::path& artFolder) {
  rt::loadSceneText(library, text, fileName, DiskFiles{}, artFolder);
}

}  // namespace platform
