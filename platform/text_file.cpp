/*
 * Reads one whole file into memory under a size bound and, for text, checks its encoding.
 * readBoundedFile opens the path once and asks everything else of that descriptor, so the file
 * whose kind and size were checked is the one read. What it read then goes through firstNonText,
 * whose byte offset lineOf turns into a line number for the message.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string lineOf(const std::string& text, std::size_t byte) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return std::to_string(line);
}

// Closes the descriptor on every return of readBoundedFile; the negative one of a failed open is
// left alone.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::size_t firstNonText(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c == 0) return i;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The length of the sequence and the smallest value it may encode (no overlong forms).
    std::size_t len = 0;
    unsigned long value = 0, least = 0;
    // The lead byte gives the top bits and each later byte adds six: C3 A9 starts as 3 and becomes
    // 0xE9. C0 80 comes to 0, below its least of 0x80, and is refused.
    if ((c & 0xE0) == 0xC0) len = 2, value = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, value = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, value = c & 0x07, least = 0x10000;
    else return i;
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (i + len > n) return i;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return i;
      value = (value << 6) | (s[i + k] & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return i;
    i += len;
  }
  return std::string::npos;
}

// After a refusal `out` may hold part of the file or padding, so it counts only when this returns
// true.
bool readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, FileContent content, std::string& out,
                     std::string* error) {
  const std::string name = file.string();
  auto refuse = [&](const std::string& why) {
    if (error) *error = name + ": " + why;
    return false;
  };
  // Non-blocking, so that opening a FIFO returns at once (and is then refused as one).
  Fd f{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (f.fd < 0) return refuse("cannot be read: " + std::string(std::strerror(errno)));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return refuse("cannot be read: " + std::string(std::strerror(errno)));
  if (S_ISDIR(st.st_mode)) return refuse("is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return refuse("is not a regular file (a device, a FIFO or a socket)");
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
    return refuse("is " + std::to_string(st.st_size) + " bytes long, more than the " + std::to_string(maxBytes) +
                  " it may be");
  // Read to the end, never past the bound: the file may grow while it is read.
  out.assign(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  for (;;) {
    // A full buffer must grow first: a read of zero bytes returns 0, which would pass for the end
    // of the file.
    if (got == out.size()) {
      if (out.size() > maxBytes) return refuse("grew past " + std::to_string(maxBytes) + " bytes while it was read");
      out.resize(out.size() + 4096);
    }
    const ssize_t n = ::read(f.fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse("cannot be read whole: " + std::string(std::strerror(errno)));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  // Catches growth that ended inside the last 4096 bytes added, which the check in the loop
  // doesn't see.
  if (got > maxBytes) return refuse("grew past " + std::to_string(maxBytes) + " bytes while it was read");
  if (content == FileContent::Text) {
    if (const std::size_t bad = firstNonText(out); bad != std::string::npos)
      return refuse(std::string("is not text: ") + (out[bad] == '\0' ? "a NUL byte" : "bytes that are not UTF-8") +
                    " on line " + lineOf(out, bad));
  }
  return true;
}

}  // namespace platform
