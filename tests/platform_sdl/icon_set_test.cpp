// The icon set read by name from its file: icons, aliases, and names that are not icons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl_art.h"

namespace {

TEST(IconSet, FindsIconsAndAliasesByNameAndNothingElse) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kestrel-icons-" + std::to_string(getpid()) + ".json");
  std::ofstream(file) << R"({
  "prefix": "t",
  "info": { "name": "Test set", "author": { "name": "someone", "url": "x" } },
  "icons": {
    "key": { "body": "<path d=\"M0 0h1\"/>" },
    "tall": { "body": "<g>\"{braces}\" in a string</g>", "height": 800 },
    "nested": { "body": "<rect/>", "extra": { "body": "not an icon" } }
  },
  "aliases": {
    "key-alt": { "parent": "key" },
    "key-alt-alt": { "parent": "key-alt" },
    "lost": { "parent": "nowhere" },
    "loop": { "parent": "loop" }
  },
  "width": 512,
  "height": 640
})";
  platform::IconSet set(file);
  ASSERT_TRUE(set.available());
  struct Case {
    const char* name;
    const char* body;  // nullptr: not found
    double height;
  };
  const Case cases[] = {
      {"key", "<path d=\"M0 0h1\"/>", 640},
      {"tall", "<g>\"{braces}\" in a string</g>", 800},
      {"nested", "<rect/>", 640},
      {"key-alt", "<path d=\"M0 0h1\"/>", 640},      // an alias
      {"key-alt-alt", "<path d=\"M0 0h1\"/>", 640},  // an alias of an alias
      {"lost", nullptr, 0},                          // its parent is missing
      {"loop", nullptr, 0},                          // its own parent
      {"extra", nullptr, 0},                         // a field inside an icon, not an icon
      {"info", nullptr, 0},                          // the set's own fields
      {"author", nullptr, 0},
      {"missing", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto icon = set.find(c.name);
    ASSERT_EQ(icon.has_value(), c.body != nullptr);
    if (!icon) continue;
    EXPECT_EQ(icon->body, c.body);
    EXPECT_EQ(icon->width, 512);
    EXPECT_EQ(icon->height, c.height);
  }
  // Found once, an icon no longer needs the file.
  std::filesystem::remove(file);
  EXPECT_TRUE(set.find("key").has_value());
}

TEST(IconSet, AFileThatIsNoIconSetIsNotAvailable) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kestrel-not-icons-" + std::to_string(getpid()) + ".json");
  std::ofstream(file) << R"({ "name": { "body": "x" } })";
  platform::IconSet set(file);
  EXPECT_FALSE(set.available());
  EXPECT_FALSE(set.find("name").has_value());
  std::filesystem::remove(file);
  platform::IconSet missing(file);
  EXPECT_FALSE(missing.available());
}

}  // namespace
