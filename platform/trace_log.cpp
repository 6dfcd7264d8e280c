#include "platform/trace_log.h"

#include <system_error>

namespace platform {

TraceLog::TraceLog(const std::filesystem::path& file, bool echo) : echo_(echo) {
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path previous = file;
  previous += ".1";
  std::filesystem::rename(file, previous, ec);  // none there on a first run: nothing to keep
  file_ = std::fopen(file.string().c_str(), "w");
  if (file_) path_ = file;
}

TraceLog::~TraceLog() {
  if (file_) std::fclose(file_);
}

void TraceLog::line(const std::string& text) {
  if (file_) {
    std::fprintf(file_, "%s\n", text.c_str());
    std::fflush(file_);  // a crash keeps every line before it
  }
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace platform
