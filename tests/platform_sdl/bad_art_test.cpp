// Pictures the rasteriser must never see: documents that are not well-formed, too large, too deep,
// too complex or with numbers it cannot take; picture files reached through links out of the
// scenes folder, devices and FIFOs. Each is drawn as the labelled placeholder with one trace line
// naming the file, and whatever passes the check rasterises without fault (under the sanitizers
// too: nothing leaks on any path).
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl_art.h"
#include "platform/sdl_painter.h"
#include "platform/svg_check.h"

namespace {

namespace fs = std::filesystem;

const fs::path kArt = fs::path(ESCAPE_SOURCE_DIR) / "scenes" / "art";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string svg(const std::string& inner, const std::string& head = "width='100' height='100' viewBox='0 0 100 100'") {
  return "<svg xmlns='http://www.w3.org/2000/svg' " + head + ">" + inner + "</svg>";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The crash that was found: one coordinate far off the picture under a radial gradient.
std::string farCoordinate() {
  // 1e38 is the one number here beyond the check's limit of 10000; the others reach 226 at most.
  return svg("<defs><radialGradient id='g' cx='50%' cy='50%' r='50%'><stop offset='0' stop-color='#fff'/>"
             "<stop offset='1' stop-color='#000'/></radialGradient></defs>"
             "<path d='M114 226 L130 1e38 Z' fill='url(#g)'/>");
}

TEST(SvgCheck, TheGamesOwnPicturesPass) {
  int pictures = 0;
  for (const auto& e : fs::directory_iterator(kArt)) {
    if (e.path().extension() != ".svg") continue;
    ++pictures;
    EXPECT_EQ(platform::svgProblem(readText(e.path())), "") << e.path().filename();
  }
  // Guards against a loop that passes because it found next to nothing to check.
  EXPECT_GT(pictures, 40);
}

// Each row pairs a document with a part of the message it must bring. Many rows sit just past a
// limit, so a change to a limit in the check has to be followed here.
TEST(SvgCheck, RefusesWhatTheRasteriserCannotTakeNamingTheLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string problem;  // "" when accepted
  };
  // The 24 groups go inside the <svg> element, which makes the innermost one the 25th level.
  const std::string deep = repeat("<g>", 24) + repeat("</g>", 24);
  // 4001 points of two numbers are 8002, just over the 8000 allowed.
  const std::string points = repeat("1 2 ", 4001);
  // Some rows depend on exact counts. 4000 <g/> and their <svg> make 4001 elements. The nested
  // scales, 20 and 10, are each allowed, but multiply to 200, over 100. The 80 characters of the
  // cut document end inside the viewBox value. The NUL row gives its length, 8, because a plain
  // literal would stop at the NUL. The id g1e99 must not be read as a number.
  const Case cases[] = {
      {"a plain picture", svg("<rect x='1' y='2' width='3' height='4' fill='#1e38ff'/>"), ""},
      {"comments, a prolog and references", "<?xml version='1.0'?><!-- hi -->" +
           svg("<defs><linearGradient id='g1e99'><stop offset='0'/></linearGradient></defs>"
               "<rect width='5' height='5' fill='url(#g1e99)'/>"),
       ""},
      {"the size alone", "<svg xmlns='http://www.w3.org/2000/svg' width='32px' height='32'/>", ""},
      {"far coordinate", farCoordinate(), "line 1: a number beyond 10000 (1e38) in 'd' of <path>"},
      {"a number of 400 digits", svg("<circle r='" + std::string(400, '9') + "'/>"), "a number beyond 10000"},
      {"not closed", svg("<g>"), "line 1: </svg> closes <g>"},
      {"cut short", svg("<path d='M0 0 L5 5'/>").substr(0, 80), "is not closed"},
      {"closed twice", svg("</g>"), "line 1: </g> closes <svg>"},
      {"two roots", svg("") + svg(""), "line 1: more after the <svg> element has closed"},
      {"not a picture", "<html><body/></html>", "line 1: the document is <html>, not <svg>"},
      {"nothing", "", "line 1: expected the <svg> element"},
      {"a DOCTYPE with entities", "<!DOCTYPE svg [<!ENTITY a 'aaaa'>]>" + svg("&a;"),
       "line 1: a DOCTYPE or other declaration, which pictures do without"},
      {"an unknown entity", svg("<rect fill='&lol;'/>"), "the entity '&lol;', which XML does not define"},
      {"an element that brings in another file", svg("<image href='a.png'/>"), "the element <image>, which the game's pictures do not use"},
      {"an unquoted value", svg("<rect width=5/>"), "the value of 'width' is not quoted"},
      {"an attribute twice", svg("<rect x='1' x='2'/>"), "the attribute 'x' given twice in <rect>"},
      {"25 deep", svg(deep), "line 1: elements nest deeper than 24"},
      {"4001 elements", svg(repeat("<g/>", 4000)), "line 1: more than 4000 elements"},
      {"a polygon of 4001 points", svg("<polygon points='" + points + "'/>"), "line 1: more than 8000 numbers"},
      {"the line is counted", svg("\n\n<rect x='1e9'/>"), "line 3: a number beyond 10000"},
      {"enlarged by nesting", svg("<g transform='scale(20)'><g transform='matrix(10 0 0 10 0 0)'><rect/></g></g>"),
       "<g> is enlarged more than 100 times"},
      {"a sharp skew", svg("<g transform='skewX(89.99)'/>"), "<g> is enlarged more than 100 times"},
      {"not a transform", svg("<g transform='explode(3)'/>"), "holds 'explode', not a transform"},
      {"a tiny viewBox", svg("", "width='100' height='100' viewBox='0 0 0.001 0.001'"),
       "a viewBox that is not x y w h with w and h of 1 or more"},
      {"no size at all", svg("", ""), "the <svg> gives neither a viewBox nor its width and height"},
      {"a width of 0", svg("", "width='0' height='10'"), "a picture narrower or lower than 1 unit"},
      {"a width in percent", svg("", "width='50%' height='10'"), "the picture's width '50%' is not a number of units"},
      {"a NUL byte", svg(std::string("<g>\0</g>", 8)), "is not text"},
      {"a megabyte", svg("<!--" + std::string(1 << 20, ' ') + "-->"), "bytes long, more than the 262144 a picture may be"},
  };
  for (const Case& c : cases) {
    const std::string problem = platform::svgProblem(c.text);
    // An empty text is found in any message, so an accepted row is compared whole instead of
    // searched for.
    if (c.problem.empty()) EXPECT_EQ(problem, "") << c.what;
    else EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
}

// Random damage to the pictures the audit found faults in: whatever passes the check rasterises
// (or is refused by the rasteriser) without a crash, and under the sanitizers without a leak.
TEST(SvgCheck, DamagedPicturesThatPassRasteriseWithoutFault) {
  std::vector<std::string> pictures;
  for (const char* name : {"door_way.svg", "chevron_up.svg", "chevron_down.svg", "tower.svg"})
    pictures.push_back(readText(kArt / name));
  // Refused as it stands, but damage can let it through: with 'e38' erased the coordinate is 1.
  pictures.push_back(farCoordinate());
  // Markup breaks the structure, while loose digits and signs change the numbers. The last piece
  // is a whole path whose coordinates stay under 10000, so the range check alone does not stop it.
  const std::vector<std::string> inserts = {"<", ">", "\"", "'", "/", "=", "1e38", "-", "#", "url(#", "<g>", "</g>",
                                            "9999", ".", "e", " ", "<path d='M0 0 L9000 9999 Z' fill='url(#sun)'/>"};
  // The seed is fixed and std::mt19937 is defined to give the same sequence everywhere, so a
  // failing round comes back on the next run with the same pictures.
  std::mt19937 random(23);
  // `n` must not be 0, as it is the divisor. Plain modulo is used since the standard distributions
  // may differ from library to library.
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  int passed = 0;
  for (int i = 0; i < 400; ++i) {
    std::string doc = pictures[pick(pictures.size())];
    // One to three edits. A cut at position 0 empties the document, and the loop must then stop
    // before pick(doc.size()) divides by zero.
    for (size_t edits = 1 + pick(3); edits > 0 && !doc.empty(); --edits) {
      const size_t at = pick(doc.size());
      switch (pick(4)) {
        // `at` is always inside the document, and erase stops at its end when fewer characters are
        // left than asked for.
        case 0: doc.erase(at, 1 + pick(8)); break;
        case 1: doc.insert(at, inserts[pick(inserts.size())]); break;
        // Codes 32 to 126, the printable ASCII characters.
        case 2: doc[at] = static_cast<char>(32 + pick(95)); break;
        default: doc.resize(at); break;
      }
    }
    if (!platform::svgProblem(doc).empty()) continue;
    ++passed;
    // SDL_FreeSurface takes null, so a picture the rasteriser refuses needs no branch of its own.
    SDL_FreeSurface(platform::rasteriseSvg(doc, 64, 64));
  }
  EXPECT_GT(passed, 20) << "the damage should leave some pictures that still pass";
}

// Picture files on disk, drawn by the painter from a scenes folder of their own.
class BadPictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder; the
    // next line clears what an earlier process with the same id left behind.
    dir = fs::temp_directory_path() / ("escape-bad-art-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes" / "art");
    sources = platform::ArtSources::defaults();
    sources.scenes = dir / "scenes";
    // Without a raster folder each picture is painted afresh, so nothing kept from an earlier run
    // can hide a refusal.
    sources.rasters.clear();
  }
  // remove_all deletes a symbolic link itself and does not follow it. The tests rely on this, as
  // their links lead to / and /etc/passwd.
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything draws it. Its folder must already exist.
    std::ofstream(dir / "scenes" / name, std::ios::binary) << text;
  }
  // Draws `file` in a box at (100, 100) three times; the trace lines heard.
  std::vector<std::string> draw(const std::string& file, SDL_Surface* target) {
    rt::SymbolLibrary library;
    rt::ArtSpec piece;
    piece.kind = rt::ArtSpec::Kind::Svg;
    piece.file = file;
    piece.box = {100, 100, 200, 100};
    piece.key = file;
    rt::RenderList list;
    rt::DrawCommand c;
    c.kind = rt::DrawCommand::Kind::Art;
    c.box = piece.box;
    c.art = library.addArt(piece);
    list.commands.push_back(c);
    std::vector<std::string> lines;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
      // The inner scope ends the painter before the renderer it draws with is destroyed.
      platform::Painter painter(r, sources, [&](const std::string& l) { lines.push_back(l); });
      painter.setScale(1, 1);
      // The same painter draws all three frames, which shows whether a bad picture is reported
      // once or on each frame.
      for (int frame = 0; frame < 3; ++frame) painter.drawFrame(list, library, {});
    }
    SDL_DestroyRenderer(r);
    return lines;
  }
  fs::path dir;
  platform::ArtSources sources;
};

TEST_F(BadPictureFiles, AreDrawnAsThePlaceholderWithOneTraceLineNamingTheFile) {
  write("art/far.svg", farCoordinate());
  write("art/cut.svg", readText(kArt / "door_way.svg").substr(0, 300));
  // 62500 times 8 characters is 500000 bytes, so the size limit of 262144 refuses it before its
  // numbers matter.
  write("art/many.svg", svg("<polygon points='" + repeat("1 2 3 4 ", 62500) + "'/>"));
  write("art/good.svg", svg("<rect width='100' height='100' fill='#00c0ff'/>"));
  fs::create_symlink("/etc/passwd", dir / "scenes" / "art" / "passwd.svg");
  // Here a folder on the way is the link and the file at the end is an ordinary one, so looking at
  // the last name alone would not catch it.
  fs::create_symlink("/", dir / "scenes" / "rootlink");
  fs::create_symlink("/dev/zero", dir / "scenes" / "art" / "zero.svg");
  // The target is written on the next line; a link may be made before it. The picture itself is
  // well-formed, so only its place can get it refused.
  fs::create_symlink(dir / "outside.svg", dir / "scenes" / "art" / "outside.svg");
  std::ofstream(dir / "outside.svg") << svg("<rect width='100' height='100'/>");
  fs::create_symlink("good.svg", dir / "scenes" / "art" / "inside.svg");  // a link within is fine
  ::mkfifo((dir / "scenes" / "art" / "fifo.svg").c_str(), 0600);
  struct Case {
    std::string file;
    std::string says;  // "" when drawn
  };
  // The texts are the starts of the trace lines. The FIFO lies inside the folder, so it is its
  // kind that is refused: opening it to read would block, as nothing writes to it.
  const Case cases[] = {
      {"art/far.svg", "art: art/far.svg: line 1: a number beyond 10000 (1e38) in 'd' of <path>"},
      {"art/cut.svg", "art: art/cut.svg: line "},
      {"art/many.svg", "art: art/many.svg: is "},
      {"art/passwd.svg", "art: art/passwd.svg: lies outside the scenes folder"},
      {"rootlink/etc/passwd", "art: rootlink/etc/passwd: lies outside the scenes folder"},
      {"art/zero.svg", "art: art/zero.svg: lies outside the scenes folder"},
      {"art/outside.svg", "art: art/outside.svg: lies outside the scenes folder"},
      {"art/fifo.svg", "art: art/fifo.svg: is not a regular file"},
      {"art/none.svg", "art: art/none.svg: not found"},
      {"art/good.svg", ""},
      {"art/inside.svg", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    platform::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    const std::vector<std::string> lines = draw(c.file, target.get());
    // The pitch counts bytes, so the row is found on a byte pointer before the cast to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) + 120 * target->pitch);
    // Pixel (120, 120) lies 20 units in from the corner of the box at (100, 100), clear of its
    // edge.
    const Uint32 at = row[120];
    if (c.says.empty()) {
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(lines.empty()) << lines.front();
      EXPECT_EQ(at & 0xffffff, 0x00c0ffu) << std::hex << at;
      continue;
    }
    // Stops here unless there is exactly one line, because the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u) << "one line, not one a frame";
    EXPECT_EQ(lines[0].rfind(c.says, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("a labelled box is drawn instead"), std::string::npos) << lines[0];
    // The box is grey, so its red channel is enough. The allowed range, 68 to 96, also rules out a
    // target left black.
    const int grey = static_cast<int>((at >> 16) & 255);
    EXPECT_NEAR(grey, 82, 14) << "the placeholder's box: " << std::hex << at;
  }
}

}  // namespace
