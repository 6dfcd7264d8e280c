// The scene loader: a good scene read in full, and every kind of faulty scene refused with one
// message that names the file, the symbol and the child.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/disk_files.h"
#include "runtime/scene_loader.h"

namespace {

namespace fs = std::filesystem;

// Feeds scene data to the loader from three sources: a folder kept in the source tree, text held
// in tables, and temporary folders written by the tests. Good data is checked field by field
// through the library it gives. Faulty data must end in a SceneError whose text is compared with
// the expected message, so a change of wording in the loader has to be made here as well. Text
// cases call loadSceneText and then checkLibrary, while folder cases go through loadScenes; no
// library is shared between tests.
const fs::path kData = fs::path(ESCAPE_SOURCE_DIR) / "tests/scenes/data";

// The strings are paths to children the behaviour needs. "dor.d1" goes one level down: the child
// "dor" must exist, and the symbol it places must have a child "d1".
rt::BehaviourRegistry doorBehaviours() {
  rt::BehaviourRegistry reg;
  reg.add("Door", rt::Behaviour{nullptr, {"knob", "dor.d1"}});
  return reg;
}

// Each test gets a fixture of its own, so the good folder is loaded afresh before every one of
// them.
class GoodScene : public ::testing::Test {
 protected:
  void SetUp() override { lib = platform::loadScenes(kData / "good", doorBehaviours()); }
  // Throws rather than asserts, because the ASSERT macros work only in functions that return void.
  // The exception ends the test with the missing symbol's name in place of a null dereference.
  const rt::Symbol& sym(const std::string& name) {
    const rt::Symbol* s = lib.find(name);
    if (!s) throw std::runtime_error("no symbol " + name);
    return *s;
  }
  // Frames count from 1 but the vectors from 0, hence frame - 1; index 0 is the bottom piece. A
  // frame or index out of range throws from at().
  const rt::ArtSpec& artOn(const rt::Symbol& s, int frame, size_t index) {
    return lib.art(s.art.at(static_cast<size_t>(frame - 1)).at(index));
  }
  rt::SymbolLibrary lib;
};

TEST_F(GoodScene, SymbolFieldsFramesLabelsAndHitShape) {
  const rt::Symbol& hall = sym("hall");
  EXPECT_EQ(hall.file, "good/rooms/hall.json");
  EXPECT_EQ(hall.frames, 3);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(hall.labels, (std::map<std::string, int>{{"open", 2}, {"end", 3}}));
  EXPECT_EQ(hall.behaviour, "Door");
  EXPECT_FALSE(hall.autoplay);
  // An ASSERT, not an EXPECT: the next check dereferences the optional, so the test must stop here
  // if it is empty.
  ASSERT_TRUE(hall.hitShape);
  EXPECT_EQ(hall.hitShape->h, 200);
  EXPECT_TRUE(sym("knob").autoplay);
  EXPECT_EQ(sym("knob").frames, 1);
}

TEST_F(GoodScene, ArtIsPlacedOnTheFramesOfItsSpanBottomFirst) {
  const rt::Symbol& hall = sym("hall");
  ASSERT_EQ(hall.art.size(), 3u);
  // rect, ellipse, icon, text on frame 1; rect, ellipse, svg, text on frames 2 and 3.
  auto kinds = [&](int frame) {
    // Turns a frame's ids into kinds in stacking order, so that one comparison checks the number
    // of pieces, their kinds and their order.
    std::vector<rt::ArtSpec::Kind> out;
    for (rt::ArtId id : hall.art[static_cast<size_t>(frame - 1)]) out.push_back(lib.art(id).kind);
    return out;
  };
  using K = rt::ArtSpec::Kind;
  EXPECT_EQ(kinds(1), (std::vector<K>{K::Rect, K::Ellipse, K::Icon, K::Text}));
  EXPECT_EQ(kinds(2), (std::vector<K>{K::Rect, K::Ellipse, K::Svg, K::Text}));
  EXPECT_EQ(kinds(3), kinds(2));
  // Ids are compared, not contents: two equal copies of the svg, one for each frame, would pass
  // the kind checks above but fail here.
  EXPECT_EQ(hall.art[1][2], hall.art[2][2]) << "one art piece shared by the frames of its span";

  const rt::ArtSpec& rect = artOn(hall, 1, 0);
  EXPECT_EQ(rect.box.w, 120);
  EXPECT_EQ(rect.fill, (rt::Color{0x6b, 0x4a, 0x2b, 255}));
  ASSERT_TRUE(rect.gradientTo && rect.stroke);
  EXPECT_EQ(*rect.gradientTo, (rt::Color{0x4a, 0x2f, 0x18, 255}));
  EXPECT_FALSE(rect.gradientHorizontal);
  EXPECT_EQ(rect.strokeWidth, 3);
  EXPECT_EQ(rect.radius, 8);

  const rt::ArtSpec& ellipse = artOn(hall, 1, 1);
  // 0x80 is 128 of 255, about half opaque. A loader that dropped the last pair of an #rrggbbaa
  // colour would give 255.
  EXPECT_EQ(ellipse.fill.a, 0x80);
  EXPECT_TRUE(ellipse.gradientHorizontal);
  EXPECT_EQ(ellipse.box.x, 40);

  const rt::ArtSpec& icon = artOn(hall, 1, 2);
  EXPECT_EQ(icon.icon, "wooden-door");
  EXPECT_EQ(icon.box.h, 180);

  const rt::ArtSpec& svg = artOn(hall, 2, 2);
  EXPECT_EQ(svg.file, "art/door_open.svg");
  EXPECT_EQ(svg.opacity, 0.5);

  const rt::ArtSpec& text = artOn(hall, 1, 3);
  EXPECT_EQ(text.text, "Exit");
  EXPECT_EQ(text.fontSize, 20);
  EXPECT_EQ(text.align, rt::TextAlign::Center);
  EXPECT_TRUE(text.bold);
  EXPECT_FALSE(text.wrap);

  std::set<std::string> keys;
  // Goes through the art of the whole library, not just that of the hall, since keys must be
  // unique across symbols and files. insert() returns false in its second member when the key is
  // already in the set.
  for (const rt::ArtSpec& a : lib.allArt()) {
    EXPECT_FALSE(a.key.empty());
    EXPECT_TRUE(keys.insert(a.key).second) << "art key given twice: " << a.key;
  }
}

TEST_F(GoodScene, ChildrenWithPlacementSpansInlineArtAndTextFields) {
  const rt::Symbol& hall = sym("hall");
  // The children are read by index below, so a wrong count must stop the test before any index
  // runs past the end.
  ASSERT_EQ(hall.children.size(), 5u);
  const rt::ChildSpec& knob = hall.children[0];
  EXPECT_EQ(knob.name, "knob");
  EXPECT_EQ(knob.symbol, "knob");
  EXPECT_EQ(knob.x, 90);
  EXPECT_EQ(knob.y, 100);
  EXPECT_EQ(knob.scaleX, 2);
  EXPECT_EQ(knob.scaleY, 3);
  EXPECT_EQ(knob.firstFrame, 1);
  EXPECT_EQ(knob.lastFrame, 2);

  const rt::ChildSpec& lid = hall.children[1];
  // A child that carries its own art gets a symbol made for it, named after the parent and the
  // child. It is stored in the library like any written symbol and keeps the parent's file for
  // messages.
  EXPECT_EQ(lid.symbol, "hall/lid");
  EXPECT_EQ(lid.firstFrame, 1);
  EXPECT_EQ(lid.lastFrame, 3) << "a child without a span exists on every frame";
  const rt::Symbol& lidSym = sym("hall/lid");
  EXPECT_EQ(lidSym.file, "good/rooms/hall.json");
  ASSERT_EQ(lidSym.art.size(), 1u);
  ASSERT_EQ(lidSym.art[0].size(), 1u);
  ASSERT_TRUE(lidSym.hitShape);
  EXPECT_EQ(lidSym.hitShape->h, 44);
  ASSERT_EQ(lid.motion.size(), 2u);
  EXPECT_EQ(lid.motion[0].frame, 1) << "keyframes sorted by frame";
  EXPECT_EQ(lid.motion[0].y, 0);
  // A value the keyframe leaves out stays unset rather than becoming 0. Here the first keyframe
  // has no alpha and the second no x, which differs from fading to 0 or moving to x 0.
  EXPECT_FALSE(lid.motion[0].alpha);
  EXPECT_EQ(lid.motion[1].frame, 3);
  EXPECT_EQ(lid.motion[1].y, -40);
  EXPECT_EQ(lid.motion[1].alpha, 0.5);
  EXPECT_FALSE(lid.motion[1].x);

  const rt::ChildSpec& unnamed = hall.children[2];
  // With no name to use, the made symbol takes the child's place counted from 1: index 2 gives
  // "hall/3". Fault messages count in the same way, as in "child #1".
  EXPECT_EQ(unnamed.symbol, "hall/3");
  EXPECT_EQ(unnamed.rotation, 45);
  EXPECT_EQ(unnamed.alpha, 0.25);
  EXPECT_FALSE(unnamed.visible);
  EXPECT_FALSE(unnamed.mouseEnabled);

  const rt::ChildSpec& caption = hall.children[3];
  // A text field places no symbol, so its symbol name stays empty; code that follows children must
  // check for that before looking the symbol up.
  EXPECT_TRUE(caption.symbol.empty());
  ASSERT_TRUE(caption.textField);
  EXPECT_EQ(caption.textField->text, "Hall");
  EXPECT_EQ(caption.textField->fontSize, 22);
  EXPECT_EQ(caption.textField->color, (rt::Color{0xff, 0xee, 0xdd, 255}));
  EXPECT_EQ(caption.textField->align, rt::TextAlign::Right);
  EXPECT_EQ(caption.y, 12);

  EXPECT_EQ(hall.children[4].firstFrame, 3);
  // The hall places "knob" too: one definition can serve several parents.
  EXPECT_EQ(sym("spots").children.at(0).symbol, "knob");
}

// One faulty file each; the registry's "Door" needs the children "knob" and "dor.d1".
struct Fault {
  // Names the case in the test's own name, so ids must still differ once everything but letters
  // and digits has become an underscore.
  const char* id;
  // The whole content of the scene file, loaded under the name "bad.json".
  const char* text;
  // The full message, compared character by character.
  const char* message;
};

// Each row holds one fault, so the expected message does not hang on which check runs first. The
// values beyond 32 bits are picked to look valid once cut to 32 bits: 4294967309 - 4294967296 is
// 13 frames, 4294967298 becomes label frame 2, and -4294967295 becomes 1, a proper end for a span
// that starts at 1. The range must therefore be checked before the number is narrowed. Doubled
// keys need a check of their own during parsing, because a parsed JSON object keeps just one value
// for each key.
const Fault kFaults[] = {
    {"bad json", "{\n  \"symbols\": {\n    \"a\": { \"frames\": 2, }\n  }\n}",
     "bad.json: bad JSON at line 3, column 25: syntax error while parsing object key - unexpected '}'; expected "
     "string literal"},
    {"unknown symbol", R"({"symbols": {"a": {"children": [{"name": "k", "symbol": "nothing"}]}}})",
     "bad.json: symbol 'a': child 'k': unknown symbol 'nothing'"},
    {"span outside the frames", R"({"symbols": {"a": {"frames": 2, "children": [
        {"name": "b", "symbol": "a2"}, {"name": "d3", "symbol": "a2", "frames": [1, 3]}]}, "a2": {}}})",
     "bad.json: symbol 'a': child 'd3': span 1..3 is outside the symbol's 2 frames"},
    {"span backwards", R"({"symbols": {"a": {"frames": 4, "children": [{"symbol": "a2", "frames": [3, 2]}]}, "a2": {}}})",
     "bad.json: symbol 'a': child #1: span 3..2 runs backwards"},
    {"art span outside the frames", R"({"symbols": {"a": {"art": [{"rect": [0, 0, 1, 1], "frames": [0, 1]}]}}})",
     "bad.json: symbol 'a': span 0..1 is outside the symbol's 1 frame"},
    {"label given twice", R"({"symbols": {"a": {"frames": 3, "labels": {"end": 2, "end": 3}}}})",
     "bad.json: symbol 'a': label 'end' is given twice"},
    {"label outside the frames", R"({"symbols": {"a": {"frames": 3, "labels": {"end": 4}}}})",
     "bad.json: symbol 'a': label 'end' names frame 4, outside the symbol's 3 frames"},
    {"two labels on one frame", R"({"symbols": {"a": {"frames": 3, "labels": {"s1": 2, "s2": 2}}}})",
     "bad.json: symbol 'a': labels 's1' and 's2' both name frame 2"},
    {"symbol given twice", R"({"symbols": {"a": {}, "a": {}}})", "bad.json: symbol 'a' is given twice"},
    {"field of the wrong type", R"({"symbols": {"a": {"children": [{"name": "k", "symbol": "a2", "x": "10"}]}, "a2": {}}})",
     "bad.json: symbol 'a': child 'k': field 'x' must be a number, not a string"},
    {"frames of the wrong type", R"({"symbols": {"a": {"frames": 2.5}}})",
     "bad.json: symbol 'a': field 'frames' must be a whole number, not a number"},
    {"unknown field", R"({"symbols": {"a": {"frmes": 2}}})", "bad.json: symbol 'a': unknown field 'frmes' in a symbol"},
    {"child without a source", R"({"symbols": {"a": {"children": [{"name": "k", "x": 1}]}}})",
     "bad.json: symbol 'a': child 'k': a child needs exactly one of 'symbol', 'art' or 'textfield'"},
    {"required child missing", R"({"symbols": {"a": {"behaviour": "Door", "children": [{"name": "dor", "symbol": "s"}]},
        "s": {"children": [{"name": "d1", "symbol": "s2"}]}, "s2": {}}})",
     "bad.json: symbol 'a': child 'knob': behaviour 'Door' needs it, but symbol 'a' has no child 'knob'"},
    {"required child missing deeper", R"({"symbols": {"a": {"behaviour": "Door", "children": [{"name": "knob", "symbol": "s"},
        {"name": "dor", "symbol": "s"}]}, "s": {}}})",
     "bad.json: symbol 'a': child 'dor.d1': behaviour 'Door' needs it, but symbol 's' has no child 'd1'"},
    {"unknown behaviour", R"({"symbols": {"a": {"behaviour": "Dorr"}}})", "bad.json: symbol 'a': unknown behaviour 'Dorr'"},
    {"bad colour", R"({"symbols": {"a": {"art": [{"rect": [0, 0, 1, 1], "fill": "#12345"}]}}})",
     "bad.json: symbol 'a': field 'fill': bad colour '#12345' (use #rrggbb or #rrggbbaa)"},
    {"bad colour in a text field", R"({"symbols": {"a": {"children": [{"name": "t", "textfield": {"box": [0, 0, 1, 1], "fill": "red"}}]}}})",
     "bad.json: symbol 'a': child 't': field 'fill': bad colour 'red' (use #rrggbb or #rrggbbaa)"},
    {"missing svg file", R"({"symbols": {"a": {"children": [{"name": "pic", "art": [{"svg": "art/none.svg", "box": [0, 0, 1, 1]}]}]}}})",
     "bad.json: symbol 'a': child 'pic': svg file 'art/none.svg' is missing"},
    {"icon without a box", R"({"symbols": {"a": {"art": [{"icon": "key"}]}}})",
     "bad.json: symbol 'a': art piece 1 needs a 'box' [x, y, w, h]"},
    {"two kinds in one piece", R"({"symbols": {"a": {"art": [{"rect": [0, 0, 1, 1], "icon": "key", "box": [0, 0, 1, 1]}]}}})",
     "bad.json: symbol 'a': art piece 1 must be exactly one of rect, ellipse, icon, svg or text"},
    {"motion frame outside the frames", R"({"symbols": {"a": {"frames": 2, "children": [{"name": "m", "art": [], "motion": [{"frame": 5}]}]}}})",
     "bad.json: symbol 'a': child 'm': motion keyframe 1: frame 5 is outside the symbol's 2 frames"},
    {"symbol containing itself", R"({"symbols": {"a": {"children": [{"name": "b", "symbol": "b"}]}, "b": {"children": [{"name": "x", "symbol": "a"}]}}})",
     "bad.json: symbol 'b': child 'x': symbol 'a' contains itself (a > b > a)"},
    // Numbers the loader once wrapped or passed to an allocation unchecked.
    {"frames beyond the limit", R"({"symbols": {"a": {"frames": 2147483647}}})",
     "bad.json: symbol 'a': frames must be at most 10000, not 2147483647"},
    {"frames beyond 32 bits", R"({"symbols": {"a": {"frames": 4294967309}}})",
     "bad.json: symbol 'a': field 'frames': 4294967309 is beyond the whole numbers the game counts with"},
    {"label beyond 32 bits", R"({"symbols": {"a": {"frames": 3, "labels": {"end": 4294967298}}}})",
     "bad.json: symbol 'a': label 'end': 4294967298 is beyond the whole numbers the game counts with"},
    {"span beyond 32 bits", R"({"symbols": {"a": {"frames": 3, "art": [{"rect": [0, 0, 1, 1], "frames": [1, -4294967295]}]}}})",
     "bad.json: symbol 'a': a span's last frame: -4294967295 is beyond the whole numbers the game counts with"},
    {"number beyond a double", R"({"symbols": {"a": {"art": [{"rect": [0, 0, 1e400, 1]}]}}})",
     "bad.json: bad JSON at line 1, column 48: number overflow parsing '1e400'"},
    {"key twice in a children object", R"({"symbols": {"a": {"children": {"x": {"k": 1, "k": 2}}}}})",
     "bad.json: symbol 'a': field 'k' is given twice"},
    {"svg path out of the scenes folder", R"({"symbols": {"a": {"art": [{"svg": "art/../../secret.svg", "box": [0, 0, 1, 1]}]}}})",
     "bad.json: symbol 'a': svg 'art/../../secret.svg' must be a path within the scenes folder"},
    {"field given twice in a child", R"({"symbols": {"a": {"children": [{"symbol": "a2", "x": 1, "x": 2}]}, "a2": {}}})",
     "bad.json: symbol 'a': child #1: field 'x' is given twice"},
};

class FaultyScene : public ::testing::TestWithParam<Fault> {};

// Runs once for each row of the table. Only SceneError counts as a refusal; another exception type
// leaves the test body and fails it.
TEST_P(FaultyScene, IsRefusedWithOneMessage) {
  const Fault& f = GetParam();
  rt::SymbolLibrary lib;
  try {
    // The good folder serves only as the root for svg paths; its scenes are not loaded into this
    // library.
    platform::loadSceneText(lib, f.text, "bad.json", kData / "good");
    // References between symbols can be judged only when all symbols are in, so this follows the
    // load. Both calls share the try block, and the test does not tell which of them refused the
    // scene.
    rt::checkLibrary(lib, doorBehaviours());
    FAIL() << "accepted";
  } catch (const rt::SceneError& e) {
    // Wrapped in a string so that the text is compared; two char pointers would be compared by
    // address.
    EXPECT_EQ(std::string(e.what()), f.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultyScene, ::testing::ValuesIn(kFaults), [](const ::testing::TestParamInfo<Fault>& p) {
  std::string name = p.param.id;
  // Test names may hold only letters, digits and underscores, so "bad json" becomes "bad_json".
  // The cast matters because isalnum is undefined for a negative char.
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// Scene data big or deep enough to exhaust the stack, the memory or the patience of a draw is
// refused with the limit and the symbol named.
TEST(SceneLimits, DeepAndLongDataIsRefusedNamingTheFileAndSymbol) {
  // Builds n symbols, each placing the next, with the last one empty. chainOf(2) gives {"symbols":
  // {"s0": {"children": [{"symbol": "s1"}]}, "s1": {}}}.
  auto chainOf = [](int n) {
    std::string t = R"({"symbols": {)";
    for (int i = 0; i < n; ++i) {
      if (i) t += ", ";
      t += "\"s" + std::to_string(i) + "\": {";
      if (i + 1 < n) t += R"("children": [{"symbol": "s)" + std::to_string(i + 1) + "\"}]";
      t += "}";
    }
    return t + "}}";
  };
  // 1 << 20 is 1048576, the length that the expected messages below repeat.
  const std::string megabyte(1 << 20, 'w');  // the play-test used 10 MB; one shows the same
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // empty: accepted
  };
  // Some rows stand right on a limit and must pass. A chain of 256 ends at s255 and is accepted,
  // while in the long chain s255 places s256, the 257th, and is refused. The largest box has a
  // height of -4000 and stands at -10000 and 10000, so limits are inclusive and apply to the size
  // without its sign. 1e300 still fits a double, so the JSON parser lets it through and the box
  // check has to catch it.
  const Case cases[] = {
      {"a chain of 30,000 symbols", chainOf(30000),
       "bad.json: symbol 's255': child #1: symbols are placed within each other more than 256 deep (s0 > s1 > s2 > s3 > "
       "... > s252 > s253 > s254 > s255 > s256)"},
      {"a chain 256 deep", chainOf(256), ""},
      {"a megabyte of text", R"({"symbols": {"a": {"art": [{"text": ")" + megabyte + R"(", "box": [0, 0, 9, 9]}]}}})",
       "bad.json: symbol 'a': art piece 1 is 1048576 bytes long, more than 4096"},
      {"a textfield's text", R"({"symbols": {"a": {"children": [{"name": "t", "textfield": {"text": ")" +
                                 std::string(5000, 'w') + R"(", "box": [0, 0, 9, 9]}}]}}})",
       "bad.json: symbol 'a': child 't': the textfield's text is 5000 bytes long, more than 4096"},
      {"a long icon name", R"({"symbols": {"a": {"art": [{"icon": ")" + std::string(200000, 'i') + R"(", "box": [0, 0, 9, 9]}]}}})",
       "bad.json: symbol 'a': the icon's name is 200000 bytes long, more than 128"},
      {"a megabyte svg name", R"({"symbols": {"a": {"art": [{"svg": ")" + megabyte + R"(", "box": [0, 0, 9, 9]}]}}})",
       "bad.json: symbol 'a': the svg's path is 1048576 bytes long, more than 256"},
      // A picture is rasterised at its box's size: 40000 x 40000 took a screenshot 6.3 GB.
      {"an icon box of 40000 x 40000", R"({"symbols": {"a": {"art": [{"icon": "key", "box": [0, 0, 40000, 40000]}]}}})",
       "bad.json: symbol 'a': field 'box': a box of 40000 x 40000 is larger than the 4000 x 4000 a box may be"},
      {"a child's rect of 1e300", R"({"symbols": {"a": {"children": [{"name": "r", "art": [{"rect": [0, 0, 9, 1e300]}]}]}}})",
       "bad.json: symbol 'a': child 'r': field 'rect': a box of 9 x 1e+300 is larger than the 4000 x 4000 a box may be"},
      {"a hit shape far away", R"({"symbols": {"a": {"hit": [-1e7, 0, 10, 10]}}})",
       "bad.json: symbol 'a': field 'hit': a box at (-1e+07, 0) stands further than 10000 from its origin"},
      {"a box of the largest size", R"({"symbols": {"a": {"art": [{"rect": [-10000, 10000, 4000, -4000]}]}}})", ""},
      {"lists 100,000 deep", R"({"symbols": {"a": {"art": )" + std::string(100000, '[') + std::string(100000, ']') + "}}}",
       "bad.json: symbol 'a': lists and objects nest deeper than 64"},
  };
  // A plain loop with EXPECT, so one failing case does not hide those after it.
  for (const Case& c : cases) {
    rt::SymbolLibrary lib;
    // Stays empty when nothing is thrown, which is how an accepted case matches its empty expected
    // message.
    std::string message;
    try {
      platform::loadSceneText(lib, c.text, "bad.json", kData / "good");
      // No case here names a behaviour, so an empty registry is enough.
      rt::checkLibrary(lib, {});
    } catch (const rt::SceneError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.what;
  }
}

// Whole folders: files read in path order, names shown from the scenes folder down, checks across files.
class SceneFolder : public ::testing::Test {
 protected:
  // The test's name is part of the folder's name, so tests of this fixture that run at the same
  // time do not write into each other's files.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("scene_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that stopped before TearDown may have left; a missing folder is no error.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
  }
  // remove_all deletes a symbolic link itself and does not follow it. The tests rely on this,
  // since one of them puts a link to "/" in this folder.
  void TearDown() override { fs::remove_all(dir); }
  // The name is relative to the scenes folder and may contain subfolders. Writing a name again
  // replaces the file, which lets a test change one scene between loads. The stream is a
  // temporary, so the file is closed before the next statement loads it.
  void write(const std::string& name, const std::string& text) {
    fs::create_directories((dir / "scenes" / name).parent_path());
    std::ofstream(dir / "scenes" / name) << text;
  }
  // Loads the folder as it stands now and drops the library, so a test can write more files and
  // call this again. Exceptions other than SceneError pass through and fail the test.
  std::string loadError() {
    try {
      platform::loadScenes(dir / "scenes", doorBehaviours());
    } catch (const rt::SceneError& e) {
      return e.what();
    }
    return "accepted";
  }
  fs::path dir;
};

TEST_F(SceneFolder, AFaultNamesTheFileFromTheScenesFolderDown) {
  write("rooms/main.json", R"({"symbols": {"room_main": {"frames": 2, "children": [
      {"name": "d3", "symbol": "spot", "frames": [1, 3]}]}}})");
  // The symbol has to exist, or the scene would hold a second fault besides the span.
  write("parts/spot.json", R"({"symbols": {"spot": {}}})");
  EXPECT_EQ(loadError(), "scenes/rooms/main.json: symbol 'room_main': child 'd3': span 1..3 is outside the symbol's 2 frames");
}

TEST_F(SceneFolder, SymbolsReferToEachOtherAcrossFilesButAreDefinedOnce) {
  // In path order a.json comes before b/knob.json, so it uses "knob" before its definition is
  // read. It is accepted because references are checked across the whole folder.
  write("a.json", R"({"symbols": {"room": {"children": [{"name": "k", "symbol": "knob"}]}}})");
  write("b/knob.json", R"({"symbols": {"knob": {}}})");
  EXPECT_EQ(loadError(), "accepted");
  // c.json comes last in path order, so it takes the blame, and the message points back to the
  // definition that was read first.
  write("c.json", R"({"symbols": {"knob": {}}})");
  EXPECT_EQ(loadError(), "scenes/c.json: symbol 'knob': symbol 'knob' is already defined in scenes/b/knob.json");
}

TEST_F(SceneFolder, SvgFilesAreFoundFromTheScenesFolderAndOtherFilesIgnored) {
  write("art/notes.txt", "not a scene");
  write("art/pic.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
  write("rooms/r.json", R"({"symbols": {"r": {"art": [{"svg": "art/pic.svg", "box": [0, 0, 10, 10]}]}}})");
  EXPECT_EQ(loadError(), "accepted");
  // The path counts from the scenes folder, not from the scene's own: "rooms/pic.svg" is looked
  // for in scenes/rooms, where no picture was written.
  write("rooms/s.json", R"({"symbols": {"s": {"art": [{"svg": "rooms/pic.svg", "box": [0, 0, 10, 10]}]}}})");
  EXPECT_EQ(loadError(), "scenes/rooms/s.json: symbol 's': svg file 'rooms/pic.svg' is missing");
}

// Art is read from within the scenes folder only, links followed: a link to a system file, a
// folder link used as a way out, a link to a device.
TEST_F(SceneFolder, SvgFilesReachedThroughLinksMustLieWithinTheFolder) {
  write("art/pic.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>");
  // A relative target is resolved from the link's own folder, so this one leads to art/pic.svg.
  fs::create_symlink("pic.svg", dir / "scenes" / "art" / "same.svg");
  fs::create_symlink("/etc/passwd", dir / "scenes" / "art" / "passwd.svg");
  // Reading this device does not come to an end, so the link must be refused before its content is
  // read.
  fs::create_symlink("/dev/zero", dir / "scenes" / "art" / "zero.svg");
  // Here the link is a folder in the middle of the path: the last part is an ordinary file, so
  // checking only that part for a link would miss the way out.
  fs::create_symlink("/", dir / "scenes" / "rootlink");
  fs::create_symlink("art", dir / "scenes" / "pictures");
  // A folder with a picture's name lies within the scenes folder, so the place check lets it
  // through and the file type has to be checked as well.
  fs::create_directories(dir / "scenes" / "art" / "folder.svg");
  struct Case {
    std::string svg;
    std::string message;
  };
  // The links and the folder stand there during each load, so the two accepted rows also show that
  // they cause no fault until a scene names them.
  const Case cases[] = {
      {"art/same.svg", "accepted"},
      {"pictures/pic.svg", "accepted"},
      {"art/passwd.svg", "scenes/r.json: symbol 'r': svg 'art/passwd.svg' lies outside the scenes folder, through a "
                         "link to /etc/passwd"},
      {"rootlink/etc/passwd", "scenes/r.json: symbol 'r': svg 'rootlink/etc/passwd' lies outside the scenes folder, "
                              "through a link to /etc/passwd"},
      {"art/zero.svg", "scenes/r.json: symbol 'r': svg 'art/zero.svg' lies outside the scenes folder, through a link "
                       "to /dev/zero"},
      {"art/folder.svg", "scenes/r.json: symbol 'r': svg file 'art/folder.svg' is not a regular file"},
  };
  for (const Case& c : cases) {
    // Overwrites the same scene file, so each load sees one case only.
    write("r.json", R"({"symbols": {"r": {"art": [{"svg": ")" + c.svg + R"(", "box": [0, 0, 10, 10]}]}}})");
    EXPECT_EQ(loadError(), c.message) << c.svg;
  }
}

// A behaviour may ask that a child runs a behaviour of its own: without it the child is a plain
// clip, and what it should run (the intro handing over to the title page) never happens.
TEST_F(SceneFolder, AChildThatMustRunABehaviourIsRefusedWithoutIt) {
  rt::BehaviourRegistry reg;
  // The third member pairs a child's path with the behaviour its symbol must run. The second alone
  // asks only that the child exists.
  reg.add("Root", rt::Behaviour{nullptr, {"intro"}, {{"intro", "Intro"}}});
  reg.add("Intro", rt::Behaviour{nullptr, {}});
  // Registered so that the last case fails for running the wrong behaviour and not for naming an
  // unknown one.
  reg.add("Other", rt::Behaviour{nullptr, {}});
  write("root.json", R"({"symbols": {"root": {"behaviour": "Root", "children": [{"name": "intro", "symbol": "intro"}]}}})");
  // Does the work of loadError with this test's registry, because the one used there has no
  // "Root". Each call replaces the intro's file and leaves root.json as it is.
  auto error = [&](const std::string& introText) {
    write("screens/intro.json", introText);
    try {
      platform::loadScenes(dir / "scenes", reg);
    } catch (const rt::SceneError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(error(R"({"symbols": {"intro": {"behaviour": "Intro"}}})"), "accepted");
  // The message opens with the intro's file, where the behaviour belongs, and then names the
  // parent that asks for it; each file taken alone is in order.
  EXPECT_EQ(error(R"({"symbols": {"intro": {}}})"),
            "scenes/screens/intro.json: symbol 'intro': placed as 'intro' in symbol 'root' (scenes/root.json), it needs "
            "the behaviour 'Intro', but has none");
  EXPECT_EQ(error(R"({"symbols": {"intro": {"behaviour": "Other"}}})"),
            "scenes/screens/intro.json: symbol 'intro': placed as 'intro' in symbol 'root' (scenes/root.json), it needs "
            "the behaviour 'Intro', but has 'Other'");
}

TEST_F(SceneFolder, ASceneFileLinkThatLoopsIsRefusedByName) {
  write("a.json", R"({"symbols": {"a": {}}})");
  // The link's target is its own name, so following it leads nowhere. Its .json ending makes it
  // count as a scene file.
  fs::create_symlink("loop.json", dir / "scenes" / "loop.json");
  // The words after "cannot be read" are the system's own text for this error, so they depend on
  // the platform.
  EXPECT_EQ(loadError(), "scenes/loop.json: cannot be read: Too many levels of symbolic links");
}

TEST_F(SceneFolder, AMissingFolderIsAClearError) {
  // Only the inner folder goes; the outer one stays for TearDown.
  fs::remove_all(dir / "scenes");
  // Looks for a part of the message only. "accepted" does not contain it, so a load that succeeds
  // fails the test too.
  EXPECT_NE(loadError().find("the scenes folder is missing"), std::string::npos);
}

}  // namespace
