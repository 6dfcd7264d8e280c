// The game on damaged scene data: a copy of the scenes folder with one fault each, launched as a
// player would. A fault the game cannot play with is refused at launch naming the file and the
// symbol; damaged art is drawn as the placeholder and the game plays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/script/runner.h"
#include "tests/scene_art/game_scenes.h"

namespace {

namespace fs = std::filesystem;

class BadScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("escape-bad-scenes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    ::unsetenv("ESCAPE_SCENES");
    fs::remove_all(dir);
  }
  // A fresh copy of the game's scenes with `damage` done to it; the launch's outcome.
  script::Outcome launchWith(const std::function<void(const fs::path&)>& damage, const std::string& then = "") {
    const fs::path scenes = dir / "scenes";
    fs::remove_all(scenes);
    fs::copy(scene_art::kSource / "scenes", scenes, fs::copy_options::recursive);
    damage(scenes);
    ::setenv("ESCAPE_SCENES", scenes.c_str(), 1);
    return script::runScript("launch ads=none\n" + then, "t.escape");
  }
  static void replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = scene_art::readFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  fs::path dir;
};

TEST_F(BadScenes, AreRefusedAtLaunchNamingTheFileAndSymbol) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string message;
  };
  const Case cases[] = {
      {"the intro without its behaviour",
       [](const fs::path& s) { replace(s / "screens/intro.json", R"("behaviour": "Intro",)", ""); },
       "t.escape:1: launch: scenes/screens/intro.json: symbol 'intro': placed as 'intro' in symbol 'Ads' "
       "(scenes/root.json), it needs the behaviour 'Intro', but has none"},
      {"a state display renamed",
       [](const fs::path& s) {
         replace(s / "rooms/f6.json", R"("name": "show_coin_hitted")", R"("name": "show_coin_hitted2")");
       },
       "t.escape:1: scenes/rooms/f6.json: symbol 'room_f6', child 'show_coin_hitted2': a StateDisplay clip must be "
       "named by a row of the hotspot table"},
      {"an icon box of 40000 x 40000",
       [](const fs::path& s) {
         replace(s / "puzzles/final_door.json", R"("box": [0, 0, 104, 222])", R"("box": [0, 0, 40000, 40000])");
       },
       "t.escape:1: launch: scenes/puzzles/final_door.json: symbol 'finaldoor': child 'way': field 'box': a box of "
       "40000 x 40000 is larger than the 4000 x 4000 a box may be"},
      {"the tower linked to a system file",
       [](const fs::path& s) {
         fs::remove(s / "art/tower.svg");
         fs::create_symlink("/etc/passwd", s / "art/tower.svg");
       },
       // The first scene file, in path order, that draws the tower: the finished lamp's picture.
       "t.escape:1: launch: scenes/puzzles/fivepiece.json: symbol 'fivepiece': child 'picture': svg 'art/tower.svg' "
       "lies outside the scenes folder, through a link to /etc/passwd"},
  };
  for (const Case& c : cases) {
    const script::Outcome o = launchWith(c.damage);
    EXPECT_EQ(o.code, 2) << c.what << ": " << o.message;
    EXPECT_EQ(o.message, c.message) << c.what;
  }
}

// Pictures the rasteriser must not see (the crash of a far coordinate, documents cut short as the
// leaking ones were) are drawn as the placeholder, on the title page and in the first room.
TEST_F(BadScenes, DamagedPicturesAreDrawnAsThePlaceholderAndTheGamePlaysOn) {
  const std::string shot = (dir / "room.png").string();
  const script::Outcome o = launchWith(
      [](const fs::path& s) {
        replace(s / "art/tower.svg", "</svg>", R"svg(<path d="M114 226 L130 1e38 Z" fill="url(#lit)"/></svg>)svg");
        for (const char* name : {"art/door_way.svg", "art/chevron_up.svg", "art/chevron_down.svg"}) {
          std::ofstream(s / name, std::ios::trunc) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width";
        }
      },
      "wait 13000\nscreenshot " + (dir / "title.png").string() + "\npress @play_btn\ntap @next_btn\nexpect room main\n"
      "screenshot " + shot + "\n");
  EXPECT_EQ(o.code, 0) << o.message;
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
