// Where the developers' trace lines of the game in a window go: a log file in the cache folder
// (kestrel-tower/escape.log, the previous run's kept as escape.log.1), so the terminal stays quiet
// during play, and with --verbose to stderr as well.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

class TraceLog {
 public:
  // `file` empty: no log file (only stderr when `echo`). A file that cannot be opened leaves the
  // log without one; path() is then empty.
  TraceLog(const std::filesystem::path& file, bool echo);
  ~TraceLog();
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  void line(const std::string& text);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  bool echo_;
};

}  // namespace platform
