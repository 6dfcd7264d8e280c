// Reading a file that a command line or a scene names, without trusting it: only a regular file
// is opened (a FIFO, a device or a folder would block or never end), at most `maxBytes` of it, and
// only text: no NUL byte and valid UTF-8. Each refusal is one line naming the file.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

enum class FileContent {
  Text,   // UTF-8 text without NUL bytes
  Bytes,  // anything (raster files and the like)
};

// True with the whole file in `out`; false with `error` saying why ("FILE: is not a regular file").
bool readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, FileContent content, std::string& out,
                     std::string* error);

// Where `text` stops being UTF-8 text: the byte offset of a NUL byte or of an invalid sequence, or
// std::string::npos when it is all text.
std::size_t firstNonText(const std::string& text);

}  // namespace platform
