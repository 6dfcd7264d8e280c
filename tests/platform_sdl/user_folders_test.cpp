// The player's folders: one name for data and cache, and the save of an earlier version moved
// into the new data folder once, never lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/user_folders.h"
#include "tests/services/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks on real temporary directories how the platform layer picks the scenes, data and cache
// folders and how it carries old saves over. The tests set an environment variable or hand folders
// straight to moveSavesOver, lay out files with write, call the platform function and read the
// results back. Environment variables belong to the whole process, so EnvVar puts the former value
// back at the end of its scope. Where a TempDir is used with it, the TempDir comes first and so
// outlives the variable that names it.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for one test.
class EnvVar {
 public:
  // had_ tells an unset variable from one set to an empty text, so the destructor can unset the
  // first and restore the second as empty. The old value is copied before setenv, which may
  // invalidate the pointer from getenv.
  EnvVar(const char* name, const std::string& value) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had_) setenv(name_, saved_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

TEST(UserFolders, TheScenesFolderIsTheSettingOrTheSourceTreesOwn) {
  struct Case {
    const char* setting;
    fs::path expected;
  } cases[] = {
      {"/opt/kestrel/scenes", "/opt/kestrel/scenes"},
      {"", "scenes"},  // set but empty: as if not set
  };
  for (const Case& c : cases) {
    EnvVar scenes("ESCAPE_SCENES", c.setting);
    EXPECT_EQ(platform::scenesFolder(), c.expected) << c.setting;
  }
}

TEST(UserFolders, OldSaveMovesOverOnceAndNewerFilesWin) {
  struct Case {
    const char* what;
    bool newHasSave;
    std::string expectSave;  // in the new folder afterwards
    bool oldKeepsSave;
  } cases[] = {
      {"fresh new folder: the old save moves", false, "old record", false},
      {"new folder has its own save: it wins, the old one stays", true, "new record", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    EnvVar data("XDG_DATA_HOME", dir.path().string());
    const fs::path old = dir / "kestrel" / "escape";
    write(old / "kestrel06.db", "old record");
    write(old / "rating.db", "old rating");
    // rating.db is never put in the new folder, so it has to move even when kestrel06.db stays
    // behind: the choice is made file by file.
    if (c.newHasSave) write(dir / "kestrel-tower" / "kestrel06.db", "new record");

    const fs::path folder = platform::userDataFolder();
    EXPECT_EQ(fs::path(folder).lexically_normal(), (dir / "kestrel-tower/").lexically_normal()) << c.what;
    EXPECT_EQ(read(folder / "kestrel06.db"), c.expectSave) << c.what;
    EXPECT_EQ(read(folder / "rating.db"), "old rating") << c.what;
    EXPECT_EQ(fs::exists(old / "kestrel06.db"), c.oldKeepsSave) << c.what;
    EXPECT_FALSE(fs::exists(folder / "kestrel06.db.moving")) << c.what;
    // A second start finds nothing more to move and changes nothing.
    EXPECT_EQ(platform::userDataFolder(), folder) << c.what;
    EXPECT_EQ(read(folder / "kestrel06.db"), c.expectSave) << c.what;
  }
}

TEST(UserFolders, SaveThatCannotMoveIsPlayedWhereItIs) {
  TempDir dir;
  const fs::path old = dir / "old";
  write(old / "kestrel06.db", "old record");
  write(dir / "blocked", "a file where the new folder would be");
  std::string error;
  EXPECT_FALSE(platform::moveSavesOver(old, dir / "blocked", &error));
  EXPECT_NE(error, "");
  EXPECT_EQ(read(old / "kestrel06.db"), "old record");
}

TEST(UserFolders, CacheFolderHasTheGamesName) {
  TempDir dir;
  EnvVar cache("XDG_CACHE_HOME", dir.path().string());
  EXPECT_EQ(platform::userCacheFolder(), dir / "kestrel-tower");
}

}  // namespace
