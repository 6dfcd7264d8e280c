// The game's files on the disk: a file read whole, and every way a read or a listing fails
// reported with its reason rather than as an empty file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/disk_files.h"
#include "tests/services/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Builds small trees of files, folders and links in a temporary folder and checks what
// platform::DiskFiles says of them through read, list, realPath and look. A failure has two halves
// that are checked together: the return value (nullopt, false or an empty path) and the system's
// own words in the error string. write() makes the parent folders first and writes in binary, so
// the bytes on the disk are those of the string. The tests share nothing but this helper.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(DiskFiles, AFileIsReadWholeBytesAsTheyStand) {
  TempDir dir;
  // Longer than one read, with a zero byte and a line end that no text mode may change.
  std::string text(200000, 'k');
  // The zero byte would end a read that treats the data as a C string, leaving 70000 bytes of
  // 200000.
  text[70000] = '\0';
  text[140000] = '\r';
  write(dir / "scenes/big.json", text);
  write(dir / "scenes/empty.json", "");
  const platform::DiskFiles files;
  std::string error;
  EXPECT_EQ(files.read(dir / "scenes/big.json", &error), text) << error;
  EXPECT_EQ(files.read(dir / "scenes/empty.json", &error), "") << error;
}

TEST(DiskFiles, AFileThatCannotBeReadSaysWhy) {
  TempDir dir;
  write(dir / "scenes/room.json", "{}");
  // A relative target is resolved from the link's own folder, so this link names itself and
  // opening it can't end.
  fs::create_symlink("loop.json", dir / "scenes/loop.json");
  struct Case {
    const char* what;
    fs::path path;
    std::string reason;
  } cases[] = {
      {"missing", dir / "scenes/none.json", "No such file or directory"},
      {"a folder where a file should be", dir / "scenes", "Is a directory"},
      {"below a file", dir / "scenes/room.json/inner.json", "Not a directory"},
      {"a link that loops", dir / "scenes/loop.json", "Too many levels of symbolic links"},
  };
  const platform::DiskFiles files;
  for (const Case& c : cases) {
    // A fresh string for each case, so a reason left by the case before can't pass for this one.
    std::string error;
    EXPECT_EQ(files.read(c.path, &error), std::nullopt) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
}

TEST(DiskFiles, AFileWithoutReadPermissionSaysWhy) {
  TempDir dir;
  write(dir / "locked.json", "{}");
  fs::permissions(dir / "locked.json", fs::perms::none);
  // Permission bits don't hold back a privileged user such as root, so a plain stream tries the
  // file first.
  if (std::ifstream(dir / "locked.json").good()) GTEST_SKIP() << "this user reads files without permission";
  std::string error;
  EXPECT_EQ(platform::DiskFiles().read(dir / "locked.json", &error), std::nullopt);
  EXPECT_EQ(error, "Permission denied");
}

TEST(DiskFiles, AFolderListsWhatEachEntryIsAndAMissingOneSaysWhy) {
  TempDir dir;
  write(dir / "scenes/room.json", "{}");
  fs::create_directories(dir / "scenes/art");
  fs::create_symlink("art", dir / "scenes/pictures");
  fs::create_symlink("loop.json", dir / "scenes/loop.json");
  const platform::DiskFiles files;
  std::vector<rt::FolderEntry> entries;
  std::string error;
  // The listing succeeds although loop.json can't be followed: that failure belongs to the entry's
  // own error, not to the call.
  ASSERT_TRUE(files.list(dir / "scenes", entries, &error)) << error;
  // Sorted by path to match the rows below, so the test doesn't depend on the order the listing
  // gives.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  struct Row {
    std::string name;
    // link speaks of the entry itself, regular and folder of what it reaches, so pictures is both
    // a link and a folder.
    bool link, regular, folder;
    std::string error;
  } expected[] = {
      {"art", false, false, true, ""},
      {"loop.json", true, false, false, "Too many levels of symbolic links"},
      {"pictures", true, false, true, ""},
      {"room.json", false, true, false, ""},
  };
  // Must stop the test on a mismatch, since the loop indexes expected by the number of entries.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    const Row& row = expected[i];
    EXPECT_EQ(entries[i].path, dir / "scenes" / row.name);
    EXPECT_EQ(entries[i].link, row.link) << row.name;
    EXPECT_EQ(entries[i].regular, row.regular) << row.name;
    EXPECT_EQ(entries[i].folder, row.folder) << row.name;
    EXPECT_EQ(entries[i].error, row.error) << row.name;
  }

  entries.clear();
  EXPECT_FALSE(files.list(dir / "none", entries, &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(files.list(dir / "scenes/room.json", entries, &error));
  EXPECT_EQ(error, "Not a directory");
}

TEST(DiskFiles, LinksAreFollowedToWhatTheyReach) {
  TempDir dir;
  write(dir / "scenes/art/pic.svg", "<svg/>");
  fs::create_symlink("art/pic.svg", dir / "scenes/same.svg");
  fs::create_symlink("nowhere.svg", dir / "scenes/dangling.svg");
  const platform::DiskFiles files;
  // The temporary folder may itself be reached through a link, which realPath would resolve too.
  const fs::path real = fs::canonical(dir.path());
  EXPECT_EQ(files.realPath(dir / "scenes/./art/../same.svg"), real / "scenes/art/pic.svg");
  std::string error;
  EXPECT_EQ(files.realPath(dir / "scenes/dangling.svg", &error), fs::path());
  EXPECT_EQ(error, "No such file or directory");

  struct Case {
    const char* name;
    // exists is about the end of the link: dangling.svg is there as a link, yet counts as absent.
    bool exists, regular, folder;
  } cases[] = {
      {"scenes/same.svg", true, true, false},
      {"scenes/art", true, false, true},
      {"scenes/dangling.svg", false, false, false},
      {"scenes/none", false, false, false},
  };
  for (const Case& c : cases) {
    const rt::FileLook look = files.look(dir / c.name);
    EXPECT_EQ(look.exists, c.exists) << c.name;
    EXPECT_EQ(look.regular, c.regular) << c.name;
    EXPECT_EQ(look.folder, c.folder) << c.name;
  }
}

}  // namespace
