// The frontend's drawing, checked at known pixels of offscreen frames.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl_painter.h"
#include "platform/sdl_screenshot.h"
#include "runtime/runtime.h"

namespace {

using platform::SurfacePtr;

// Draws command lists into offscreen surfaces, through renderToSurface or a Painter on a software
// renderer, and compares chosen pixels with the colours they should have. The fixture's helpers
// put pieces into library_ and commands into list_, and render() turns both into a surface that
// pixel(), near() and ink() examine. Command 0 is the background, so a test cuts the list back to
// one command to begin a new picture. Positions are in stage units of an 800 x 480 stage, which
// equal pixels only at that frame size. Other tests take the raster cache, the size rounding and
// the PNG path on their own.
struct Rgb {
  int r, g, b;
};

// Works only on 32-bit surfaces laid out as ARGB8888, with red in bits 16 to 23; alpha is dropped.
// The pitch counts bytes, so the row is found through a byte pointer before it is read as pixels.
// x and y must lie inside the surface, as nothing here checks them.
Rgb pixel(SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  const Uint32 v = row[x];
  return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
}

// Each channel is compared alone and the limit is included: {144,144,160} with a tolerance of 4
// accepts a red from 140 to 148.
bool near(Rgb a, Rgb b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Must stay equal to the fill of the rectangle that SetUp() adds. Its red of 32 is also well below
// the 160 at which ink() begins to count.
constexpr Rgb kBackground{32, 32, 64};

// A small stage drawn straight from draw commands, so every pixel's expected colour is known.
class PainterTest : public ::testing::Test {
 protected:
  // The background has to be the first command: tests keep it with resize(1) and reach the piece
  // after it as commands[1].
  void SetUp() override {
    sources_ = platform::ArtSources::defaults();
    sources_.rasters.clear();  // every picture made fresh, nothing left behind
    addRect({0, 0, 800, 480}, rt::Color{32, 32, 64, 255});
  }
  // Registers the piece and appends a command that draws it, with the command's box taken from the
  // piece. The returned reference is to the last command, so change it before adding another.
  rt::DrawCommand& addArt(rt::ArtSpec piece, rt::Affine at = {}, double alpha = 1) {
    // Numbered by the size of the library, which is not emptied when a test shortens the list, so
    // a later piece doesn't reuse the key of an earlier one.
    piece.key = "test" + std::to_string(library_.allArt().size());
    rt::DrawCommand c;
    c.kind = rt::DrawCommand::Kind::Art;
    c.box = piece.box;
    c.art = library_.addArt(piece);
    c.transform = at;
    c.alpha = alpha;
    list_.commands.push_back(c);
    return list_.commands.back();
  }
  // alpha is the command's opacity, apart from the alpha inside fill; AlphaBlendsOverWhatIsBehind
  // tries each of them alone.
  rt::DrawCommand& addRect(rt::Rect box, rt::Color fill, double alpha = 1) {
    rt::ArtSpec s;
    s.kind = rt::ArtSpec::Kind::Rect;
    s.box = box;
    s.fill = fill;
    return addArt(s, {}, alpha);
  }
  // The box goes into both the command and its style. The text is white, so that ink() can find it
  // by its red channel.
  rt::DrawCommand& addText(const std::string& text, rt::Rect box, rt::TextAlign align, double size = 24,
                           bool wrap = true) {
    rt::DrawCommand c;
    c.kind = rt::DrawCommand::Kind::Text;
    c.text = text;
    c.box = box;
    c.style.box = box;
    c.style.fontSize = size;
    c.style.align = align;
    c.style.wrap = wrap;
    c.style.color = rt::Color{255, 255, 255, 255};
    list_.commands.push_back(c);
    return list_.commands.back();
  }
  // At the default size one stage unit is one pixel. The check inside is an EXPECT because an
  // ASSERT can't be used in a function that returns a value; a failed render therefore comes back
  // as a null surface.
  SurfacePtr render(int w = 800, int h = 480, const std::vector<rt::Overlay*>& overlays = {}) {
    std::string error;
    SurfacePtr s = platform::renderToSurface(list_, library_, overlays, w, h, sources_, &error);
    EXPECT_TRUE(s) << error;
    return s;
  }
  // Bright pixels (text) in a stage-unit rectangle of a 800 x 480 frame: count and x extent.
  struct Ink {
    // The extents start inside out, so the first bright pixel sets all four; with no ink the count
    // stays 0 and maxX is below minX.
    int count = 0, minX = 10000, maxX = -1, minY = 10000, maxY = -1;
  };
  // Covers x0 to x1 - 1 and y0 to y1 - 1, and looks at red alone. A red or white shape in the area
  // would count as text, so choose areas whose other colours are low in red.
  static Ink ink(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    Ink k;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pixel(s, x, y).r > 160) {
          ++k.count;
          k.minX = std::min(k.minX, x), k.maxX = std::max(k.maxX, x);
          k.minY = std::min(k.minY, y), k.maxY = std::max(k.maxY, y);
        }
    return k;
  }

  rt::SymbolLibrary library_;
  // Art commands carry the value that library_.addArt() returned, so the list has to be drawn
  // together with this library.
  rt::RenderList list_;
  platform::ArtSources sources_;
};

TEST_F(PainterTest, StageStretchesOnEachAxisSeparately) {
  addRect({100, 100, 100, 100}, rt::Color{255, 0, 0, 255});
  struct Case {
    // The scales are w / 800 and h / 480. At 1600 x 480 the box covers x 200 to 400 but still y
    // 100 to 200, so a single scale for both axes would fail.
    int w, h;
    int x, y;  // a frame pixel
    Rgb want;
  } cases[] = {
      {800, 480, 150, 150, {255, 0, 0}},  {800, 480, 250, 150, kBackground},
      {1600, 480, 300, 150, {255, 0, 0}}, {1600, 480, 150, 150, kBackground},  // stage x 75: left of it
      {1600, 480, 390, 150, {255, 0, 0}}, {1600, 480, 410, 150, kBackground},  // right edge at 400
      {800, 960, 150, 300, {255, 0, 0}},  {800, 960, 150, 150, kBackground},   // stage y 75: above it
      {800, 960, 150, 390, {255, 0, 0}},  {800, 960, 150, 410, kBackground},
  };
  for (const Case& c : cases) {
    SurfacePtr s = render(c.w, c.h);
    ASSERT_TRUE(s);
    EXPECT_TRUE(near(pixel(s.get(), c.x, c.y), c.want, 3))
        << c.w << "x" << c.h << " at " << c.x << "," << c.y << ": " << show(pixel(s.get(), c.x, c.y));
  }
}

TEST_F(PainterTest, AClippedFrameDrawsOnlyItsPartAndKeepsTheRest) {
  addRect({100, 100, 200, 100}, rt::Color{255, 0, 0, 255});
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(target);
  // The software renderer draws into target's own memory, so pixels can be read between frames
  // without copying anything back.
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    // The painter lives in an inner block so that it is gone before the renderer it was given is
    // destroyed.
    platform::Painter painter(renderer, sources_, [](const std::string&) {});
    painter.setScale(1, 1);
    painter.drawFrame(list_, library_, {});
    // The red box turns green, but only its left half is drawn again.
    rt::ArtSpec green = library_.art(list_.commands[1].art);
    green.fill = rt::Color{0, 255, 0, 255};
    green.key = "test-green";
    // Only the command is pointed at a new piece; the red one stays in the library, and the key of
    // its own keeps the two apart.
    list_.commands[1].art = library_.addArt(green);
    // The box spans x 100 to 300 and this part ends at 200, so x 150 must turn green while x 250
    // keeps the red of the frame before.
    const SDL_Rect part{100, 100, 100, 100};
    painter.drawFrame(list_, library_, {}, &part);
    struct Case {
      int x, y;
      Rgb want;
    } cases[] = {{150, 150, {0, 255, 0}}, {250, 150, {255, 0, 0}}, {50, 50, kBackground}, {150, 250, kBackground}};
    for (const Case& c : cases)
      EXPECT_TRUE(near(pixel(target.get(), c.x, c.y), c.want, 3)) << c.x << "," << c.y << ": " << show(pixel(target.get(), c.x, c.y));
    // Unclipped again, the whole frame follows the list.
    painter.drawFrame(list_, library_, {});
    // x 250 was outside the clip, so its change to green shows that the clip ended with the call
    // it was passed to.
    EXPECT_TRUE(near(pixel(target.get(), 250, 150), {0, 255, 0}, 3)) << show(pixel(target.get(), 250, 150));
  }
  SDL_DestroyRenderer(renderer);
}

TEST_F(PainterTest, AlphaBlendsOverWhatIsBehind) {
  // Half white over the background gives 32 + (255 - 32) / 2 = 143.5 for red and green and 64 +
  // (255 - 64) / 2 = 159.5 for blue, hence {144,144,160}. A fill alpha of 128 comes out nearly the
  // same, as 128 / 255 is 0.502.
  addRect({300, 100, 100, 100}, rt::Color{255, 255, 255, 255}, 0.5);
  addRect({420, 100, 50, 50}, rt::Color{255, 255, 255, 128});  // the colour's own alpha counts too
  addRect({480, 100, 50, 50}, rt::Color{255, 0, 0, 255}, 0);     // alpha 0: not drawn at all
  SurfacePtr s = render();
  EXPECT_TRUE(near(pixel(s.get(), 350, 150), {144, 144, 160}, 4)) << show(pixel(s.get(), 350, 150));
  EXPECT_TRUE(near(pixel(s.get(), 445, 125), {144, 144, 160}, 4)) << show(pixel(s.get(), 445, 125));
  EXPECT_TRUE(near(pixel(s.get(), 505, 125), kBackground, 2)) << show(pixel(s.get(), 505, 125));
}

TEST_F(PainterTest, GlowTintsAHaloBehindThePicture) {
  rt::DrawCommand& c = addRect({500, 100, 60, 60}, rt::Color{0, 255, 0, 255});
  c.glow = rt::Glow{rt::Color{255, 255, 0, 255}, 10, 1};
  SurfacePtr s = render();
  // The box begins at x 500, so the halo is read 3 pixels outside it and the far point 30 pixels
  // outside, three times the blur of 10.
  const Rgb inside = pixel(s.get(), 530, 130), halo = pixel(s.get(), 497, 130), far = pixel(s.get(), 470, 130);
  EXPECT_TRUE(near(inside, {0, 255, 0}, 3)) << "the picture stays on top: " << show(inside);
  EXPECT_GT(halo.r, kBackground.r + 60) << "yellow just outside the picture: " << show(halo);
  EXPECT_GT(halo.g, kBackground.g + 60) << show(halo);
  // Yellow has no blue, so laying it over the background can only lower the 64 that is there. A
  // rise would mean that the halo has the wrong colour.
  EXPECT_LE(halo.b, kBackground.b) << show(halo);
  EXPECT_TRUE(near(far, kBackground, 2)) << "the glow reaches about its blur: " << show(far);
}

TEST_F(PainterTest, GradientsRunBetweenTheirColours) {
  rt::ArtSpec v;
  v.kind = rt::ArtSpec::Kind::Rect;
  v.box = {100, 300, 100, 100};
  v.fill = rt::Color{0, 0, 0, 255};
  // With gradientHorizontal left alone the run is from top to bottom: black near y 300, about 128
  // at y 350 and white near y 400.
  v.gradientTo = rt::Color{255, 255, 255, 255};
  addArt(v);
  // Starts as a copy of the rectangle, so whatever is not set again below is shared with it.
  rt::ArtSpec h = v;
  h.kind = rt::ArtSpec::Kind::Ellipse;
  h.box = {250, 300, 100, 100};
  h.fill = rt::Color{255, 0, 0, 255};
  h.gradientTo = rt::Color{0, 0, 255, 255};
  h.gradientHorizontal = true;
  addArt(h);
  SurfacePtr s = render();
  EXPECT_LT(pixel(s.get(), 150, 302).r, 20);
  EXPECT_NEAR(pixel(s.get(), 150, 350).r, 128, 16);
  EXPECT_GT(pixel(s.get(), 150, 398).r, 235);
  // Read at the ellipse's middle row, where it is as wide as its box. Points 6 pixels in from each
  // side lie inside the shape and close to the pure end colours.
  const Rgb left = pixel(s.get(), 256, 350), right = pixel(s.get(), 344, 350);
  EXPECT_GT(left.r, 200) << show(left);
  EXPECT_LT(left.b, 50) << show(left);
  EXPECT_GT(right.b, 200) << show(right);
  EXPECT_TRUE(near(pixel(s.get(), 253, 303), kBackground, 2)) << "an ellipse leaves its box's corners";
}

TEST_F(PainterTest, TransformsMoveRotateAndMirror) {
  struct Case {
    const char* what;
    // The six numbers map (x, y) to (ax + cy + tx, bx + dy + ty). For "rotated 90" the bar of 100
    // x 20 lands on x 380 to 400 and y 200 to 300, so (390, 250) is inside it.
    rt::Affine at;
    int w, h;
    rt::Point inside, outside;  // stage units
  } cases[] = {
      {"moved", {1, 0, 0, 1, 400, 200}, 800, 480, {450, 210}, {390, 210}},
      {"mirrored", {-1, 0, 0, 1, 400, 200}, 800, 480, {350, 210}, {410, 210}},
      {"rotated 90", {0, 1, -1, 0, 400, 200}, 800, 480, {390, 250}, {450, 210}},
      {"rotated 90 on a stretched stage", {0, 1, -1, 0, 400, 200}, 1600, 480, {390, 250}, {450, 210}},
      {"rotated 90, mirrored", {0, 1, 1, 0, 400, 200}, 800, 480, {410, 250}, {390, 250}},
      {"rotated 45", {0.7071, 0.7071, -0.7071, 0.7071, 400, 200}, 800, 480, {428, 242}, {407, 264}},
      {"rotated 45 on a stretched stage", {0.7071, 0.7071, -0.7071, 0.7071, 400, 200}, 1600, 480, {428, 242}, {407, 264}},
  };
  for (const Case& c : cases) {
    // Drops the bar of the previous case and keeps the background; otherwise the old bar could
    // cover this case's outside point.
    list_.commands.resize(1);
    rt::ArtSpec bar;
    bar.kind = rt::ArtSpec::Kind::Rect;
    bar.box = {0, 0, 100, 20};
    bar.fill = rt::Color{255, 0, 0, 255};
    addArt(bar, c.at);
    SurfacePtr s = render(c.w, c.h);
    // The points go through the stage's stretch just as the picture does: stage x 390 is pixel 780
    // in a frame 1600 wide. The stretch comes after the transform, so a bar at 45 degrees is
    // skewed there, not merely turned.
    const double kx = c.w / 800.0, ky = c.h / 480.0;
    const Rgb in = pixel(s.get(), static_cast<int>(c.inside.x * kx), static_cast<int>(c.inside.y * ky));
    const Rgb out = pixel(s.get(), static_cast<int>(c.outside.x * kx), static_cast<int>(c.outside.y * ky));
    EXPECT_TRUE(near(in, {255, 0, 0}, 40)) << c.what << ": " << show(in);
    EXPECT_TRUE(near(out, kBackground, 2)) << c.what << ": " << show(out);
  }
}

TEST_F(PainterTest, TextIsDrawnAlignedAndWrapped) {
  struct Case {
    rt::TextAlign align;
    const char* what;
  } cases[] = {{rt::TextAlign::Left, "left"}, {rt::TextAlign::Center, "centre"}, {rt::TextAlign::Right, "right"}};
  for (const Case& c : cases) {
    list_.commands.resize(1);
    addText("Hello", {200, 100, 400, 40}, c.align);
    SurfacePtr s = render();
    // Searched over the whole frame, not just the box, so text that strays outside widens the
    // extent and fails the limits below.
    const Ink k = ink(s.get(), 0, 0, 800, 480);
    ASSERT_GT(k.count, 100) << c.what << ": the text is drawn";
    EXPECT_GE(k.minX, 200) << c.what;
    EXPECT_LE(k.maxX, 600) << c.what;
    EXPECT_GE(k.minY, 100) << c.what;
    // The box runs from x 200 to 600, so its centre is 400. The tolerances leave room for the
    // blank margin beside the first and last glyph.
    const double mid = (k.minX + k.maxX) / 2.0;
    if (c.align == rt::TextAlign::Left) {
      EXPECT_LT(k.minX, 210);
    } else if (c.align == rt::TextAlign::Center) {
      EXPECT_NEAR(mid, 400, 6);
    } else {
      EXPECT_GT(k.maxX, 588);
    }
  }
  // Wrapping keeps the text within its box's width, on several lines.
  list_.commands.resize(1);
  // The box ends at x 100 + 150 = 250, far too narrow for this sentence on one line at size 20.
  addText("the quick brown fox jumps over the lazy dog", {100, 200, 150, 200}, rt::TextAlign::Left, 20);
  SurfacePtr s = render();
  const Ink k = ink(s.get(), 0, 0, 800, 480);
  EXPECT_LE(k.maxX, 250);
  EXPECT_GT(k.maxY - k.minY, 3 * 20) << "at least three lines";
  // Scaled with the stage: twice the height makes glyphs twice as tall.
  list_.commands.resize(1);
  addText("Hello", {200, 100, 400, 40}, rt::TextAlign::Left);
  // The list is the same for both frames and only the height differs, so the ratio of the ink
  // heights comes from the scale alone.
  SurfacePtr big = render(800, 960);
  const Ink tall = ink(big.get(), 0, 0, 800, 960);
  SurfacePtr small = render(800, 480);
  const Ink normal = ink(small.get(), 0, 0, 800, 480);
  EXPECT_NEAR(tall.maxY - tall.minY, 2 * (normal.maxY - normal.minY), 3);
}

TEST_F(PainterTest, IconIsDrawnInItsColour) {
  // The icon set is a file outside the tests; without it the painter draws a placeholder, which
  // would fail the counts below.
  if (!std::filesystem::exists(sources_.icons)) GTEST_SKIP() << "icon set not installed";
  rt::ArtSpec icon;
  icon.kind = rt::ArtSpec::Kind::Icon;
  icon.icon = "wooden-door";
  icon.box = {600, 300, 100, 100};
  icon.fill = rt::Color{255, 128, 0, 255};
  addArt(icon);
  SurfacePtr s = render();
  int coloured = 0;
  for (int y = 300; y < 400; ++y)
    for (int x = 600; x < 700; ++x) coloured += near(pixel(s.get(), x, y), {255, 128, 0}, 8);
  // The box holds 100 x 100 = 10000 pixels. A placeholder would have hardly any in this colour and
  // a plain filled box nearly all, so the two limits rule out both.
  EXPECT_GT(coloured, 2000) << "a good part of the box is the icon's colour";
  EXPECT_LT(coloured, 9500) << "but it is an icon, not a filled box";
}

TEST_F(PainterTest, ColourIconsKeepTheirOwnColoursAndUnknownSetsDrawALabelledBox) {
  if (!std::filesystem::exists(sources_.iconSets["noto"])) GTEST_SKIP() << "colour set not installed";
  rt::ArtSpec icon;
  icon.kind = rt::ArtSpec::Kind::Icon;
  // The part before the colon picks one of sources_.iconSets, and the part after it names the icon
  // in that set.
  icon.icon = "noto:violin";
  icon.box = {100, 100, 200, 200};
  icon.fill = rt::Color{255, 0, 255, 255};  // not the violin's: a colour picture ignores it
  addArt(icon);
  rt::ArtSpec stray = icon;
  stray.icon = "nosuchset:violin";
  stray.box = {500, 100, 200, 200};
  addArt(stray);
  SurfacePtr s = render();
  int painted = 0, magenta = 0;
  std::set<std::uint32_t> colours;
  for (int y = 100; y < 300; ++y)
    for (int x = 100; x < 300; ++x) {
      const auto p = pixel(s.get(), x, y);
      if (near(p, {0, 0, 0}, 8)) continue;
      ++painted;
      magenta += near(p, {255, 0, 255}, 24);
      // Keeps the top four bits of each channel, so (255,128,0) becomes 0xF80. Small differences
      // from smoothing then mostly fall together and don't swell the number of shades.
      colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
    }
  EXPECT_GT(painted, 6000) << "the violin fills a good part of its box";
  EXPECT_EQ(magenta, 0) << "the piece's fill does not repaint a colour picture";
  EXPECT_GT(colours.size(), 20u) << "a colour picture has shades of its own";
  int strayInk = 0;
  for (int y = 100; y < 300; ++y)
    for (int x = 500; x < 700; ++x) strayInk += !near(pixel(s.get(), x, y), {0, 0, 0}, 8);
  EXPECT_EQ(strayInk, 200 * 200) << "an icon of an unknown set is a labelled box, not nothing";
}

TEST_F(PainterTest, MissingIconsAndPicturesDrawALabelledBoxAndTraceOnce) {
  // A path that doesn't exist makes the whole icon set unavailable, while the Svg piece below
  // fails for a single picture; the two are reported separately.
  sources_.icons = "no-such-folder/icons.json";
  rt::ArtSpec icon;
  icon.kind = rt::ArtSpec::Kind::Icon;
  icon.icon = "wooden-door";
  icon.box = {100, 100, 200, 100};
  icon.fill = rt::Color{255, 128, 0, 255};
  addArt(icon);
  rt::ArtSpec svg;
  svg.kind = rt::ArtSpec::Kind::Svg;
  svg.file = "art/none.svg";
  svg.box = {400, 100, 200, 100};
  addArt(svg);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface.get());
  std::vector<std::string> lines;
  {
    platform::Painter painter(r, sources_, [&](const std::string& l) { lines.push_back(l); });
    // Three frames with two failing pieces would give six lines if each failure were reported
    // every time it was met.
    for (int frame = 0; frame < 3; ++frame) painter.drawFrame(list_, library_, {});
  }
  SDL_DestroyRenderer(r);
  ASSERT_EQ(lines.size(), 2u) << "one line for the icon set, one for the picture, not one a frame";
  // The lines come in drawing order, and the icon was added before the picture.
  EXPECT_NE(lines[0].find("icon set"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("art/none.svg"), std::string::npos) << lines[1];
  for (int x0 : {100, 400}) {
    const Rgb box = pixel(surface.get(), x0 + 20, 120);
    EXPECT_TRUE(near(box, {82, 82, 94}, 12)) << "placeholder box at " << x0 << ": " << show(box);
    // The placeholder's red of about 82 is below the 160 that ink() needs, so only the label is
    // counted.
    EXPECT_GT(ink(surface.get(), x0 + 10, 110, x0 + 190, 190).count, 30) << "labelled at " << x0;
  }
}

TEST_F(PainterTest, SvgPicturesComeFromTheScenesFolder) {
  const auto dir = std::filesystem::temp_directory_path() / ("escape-svg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "art");
  std::ofstream(dir / "art" / "sun.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' "
                                            "viewBox='0 0 10 10'><rect width='10' height='10' fill='#00c0ff'/></svg>";
  // The file of an Svg piece is a path relative to this folder, so art/sun.svg is found in the
  // folder made above.
  sources_.scenes = dir;
  rt::ArtSpec svg;
  svg.kind = rt::ArtSpec::Kind::Svg;
  svg.file = "art/sun.svg";
  svg.box = {400, 100, 100, 100};
  addArt(svg);
  // The frame is twice as wide as the stage, so the box from 400 to 500 becomes pixels 800 to
  // 1000: x 900 is its middle and x 1010 just past its right edge.
  SurfacePtr s = render(1600, 480);
  // Removed before the checks, so that a failing pixel leaves no folder behind; the surface
  // already holds the picture.
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(near(pixel(s.get(), 900, 150), {0, 192, 255}, 3)) << show(pixel(s.get(), 900, 150));
  EXPECT_TRUE(near(pixel(s.get(), 1010, 150), kBackground, 3));
}

TEST_F(PainterTest, ArtIsRasterisedOnceAndAgainAfterAResize) {
  rt::ArtSpec icon;
  icon.kind = rt::ArtSpec::Kind::Ellipse;
  icon.box = {100, 100, 100, 100};
  icon.fill = rt::Color{255, 255, 255, 255};
  addArt(icon);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1600, 960, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface.get());
  {
    platform::Painter painter(r, sources_);
    painter.setScale(1, 1);
    painter.drawFrame(list_, library_, {});
    const int first = painter.rasterisations();
    EXPECT_EQ(first, 2);  // the background and the ellipse
    painter.drawFrame(list_, library_, {});
    EXPECT_EQ(painter.rasterisations(), first) << "the second frame comes from the cache";
    painter.setScale(2, 2);
    painter.drawFrame(list_, library_, {});
    // The count runs on from the first size: two pieces at scale 1 and the same two at scale 2
    // make four.
    EXPECT_EQ(painter.rasterisations(), 2 * first) << "a new window size rasterises again";
  }
  SDL_DestroyRenderer(r);
  // Sharp at the new size: the ellipse's edge goes from background to white within two pixels.
  int soft = 0;
  // Row 300 is stage y 150, the middle of the ellipse, and its left edge at stage x 100 falls on
  // pixel 200. The scan from 190 to 229 crosses that edge.
  for (int x = 190; x < 230; ++x) {
    const int v = pixel(surface.get(), x, 300).r;
    // Counts pixels that are neither background (32) nor white (255). A raster of the old size
    // stretched to the new one would leave a wider band of them.
    soft += v > 40 && v < 220;
  }
  EXPECT_LE(soft, 2);
}

TEST(RasterCache, KeepsLargeRastersBetweenRunsAndRemakesDamagedFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("escape-rasters-" + std::to_string(::getpid()));
  // A run that was broken off under the same process number could have left rasters here, and
  // these would upset the counts of reads and writes.
  std::filesystem::remove_all(dir);
  rt::ArtSpec a;
  a.kind = rt::ArtSpec::Kind::Ellipse;
  a.box = {0, 0, 300, 200};
  a.fill = rt::Color{10, 200, 90, 255};
  a.gradientTo = rt::Color{200, 10, 90, 255};
  const std::string doc = platform::shapeSvg(a, 300, 200);
  // Compares size, then pixels row by row. Only w * 4 bytes of each row count, because the pitch
  // may include padding whose bytes mean nothing. A null surface equals nothing, not even another
  // null.
  auto same = [](SDL_Surface* x, SDL_Surface* y) {
    if (!x || !y || x->w != y->w || x->h != y->h) return false;
    for (int row = 0; row < x->h; ++row)
      if (std::memcmp(static_cast<Uint8*>(x->pixels) + row * x->pitch, static_cast<Uint8*>(y->pixels) + row * y->pitch,
                      static_cast<size_t>(x->w) * 4) != 0)
        return false;
    return true;
  };
  // Made without the cache, as the standard for what the cache returns, whether freshly made or
  // read back.
  SurfacePtr made(platform::rasteriseSvg(doc, 300, 200));
  {
    platform::RasterCache first(dir);
    SurfacePtr s(first.rasterise(doc, 300, 200));
    EXPECT_EQ(first.writes(), 1);
    EXPECT_TRUE(same(s.get(), made.get()));
    SurfacePtr small(first.rasterise(platform::shapeSvg(a, 30, 20), 30, 20));
    EXPECT_EQ(first.writes(), 1) << "small rasters are not kept";
  }
  {
    // A new object on the same folder stands for the next run of the program: it can know of the
    // raster only through the file.
    platform::RasterCache second(dir);
    SurfacePtr s(second.rasterise(doc, 300, 200));
    EXPECT_EQ(second.reads(), 1);
    EXPECT_EQ(second.writes(), 0);
    EXPECT_TRUE(same(s.get(), made.get())) << "read back pixel for pixel";
  }
  // Damage of three kinds: pixels changed under a good header, a header that claims another size
  // (the file's length to match), and a file cut off. Each is made again, never drawn.
  auto damage = [&](const std::function<void(std::string&)>& change) {
    // The small raster was not kept, so the folder holds only the file of the large one.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      in.close();
      change(bytes);
      std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << bytes;
    }
  };
  const std::function<void(std::string&)> damages[] = {
      [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x55); },
      [](std::string& b) {
        const std::uint32_t w = 200, h = 300;  // the same pixels, claimed the other way round
        // The width is at bytes 4 to 7 and the height at 8 to 11. 200 x 300 and 300 x 200 are both
        // 60000 pixels, so the file's length can't give the swap away.
        std::memcpy(&b[4], &w, 4);
        std::memcpy(&b[8], &h, 4);
      },
      [](std::string& b) { b.resize(30); },
  };
  for (const auto& change : damages) {
    // Each round damages the file that the round before wrote again, so the kinds of damage don't
    // add up.
    damage(change);
    platform::RasterCache third(dir);
    SurfacePtr s(third.rasterise(doc, 300, 200));
    EXPECT_EQ(third.reads(), 0) << "a damaged file is not trusted";
    EXPECT_EQ(third.writes(), 1) << "and is made again";
    EXPECT_TRUE(same(s.get(), made.get()));
  }
  std::filesystem::remove_all(dir);
}

// Numbers from scene data or a script that once reached an int conversion unchecked, and texts long
// enough to overflow the font engine's stack: all drawn (or left out) without a fault.
TEST_F(PainterTest, HugeSizesAndLongTextsDrawWithoutFault) {
  rt::ArtSpec wide;
  wide.kind = rt::ArtSpec::Kind::Rect;
  // 3e9 is above 2147483647, the largest 32-bit int, so a size must be limited before it is
  // converted.
  wide.box = {0, 0, 3e9, 10};
  wide.fill = rt::Color{200, 10, 10, 255};
  addArt(wide);
  addArt(wide, rt::Affine{1e10, 0, 0, 1e10, 0, 0});
  addText("Hello", {0, 0, 3e9, 40}, rt::TextAlign::Left, 1e10);
  // About eight million bytes without a space, so the wrapping finds no place to break until just
  // before the last word.
  addText(std::string(8 << 20, 'w') + " end", {100, 100, 200, 200}, rt::TextAlign::Center, 12);
  SurfacePtr s = render();
  ASSERT_TRUE(s);
  EXPECT_EQ(platform::drawableText(std::string(5000, 'a')).size(), platform::kMaxDrawnTextBytes);
  // The accented letter takes two bytes and its first would be the last one allowed. Cutting there
  // would leave half a character, so the result is one byte short of the limit.
  std::string mixed = std::string(platform::kMaxDrawnTextBytes - 1, 'a') + "\xc3\xa9tage";
  EXPECT_EQ(platform::drawableText(mixed).size(), platform::kMaxDrawnTextBytes - 1) << "no character cut in two";
}

TEST(PixelSizes, AreExactWhenSmallAndStepUpWhenLarge) {
  // Sizes beyond an int (a scale of 1e10, a width of 3e9) and not-a-number once overflowed the cast.
  struct Case { double n; int want; } cases[] = {
      {0, 0}, {1, 1}, {31.2, 32}, {32, 32}, {33, 34}, {100, 100}, {101, 104}, {300, 304}, {1e9, 4096},
      {3e9, 4096}, {1e10 * 800, 4096}, {1e300, 4096}, {-5, 0}, {NAN, 0}, {INFINITY, 4096}};
  // Rounding goes up, so that a raster is not smaller than asked for: 31.2 gives 32. Larger sizes
  // move in coarser steps, 101 to 104 and 300 to 304, so a slight change of scale often lands on
  // the same size. The ceiling is 4096, and negative sizes and not-a-number become 0.
  for (const Case& c : cases) EXPECT_EQ(platform::quantisePixels(c.n), c.want) << c.n;
}

class TestOverlay : public rt::Overlay {
 public:
  bool showing() const override { return shown; }
  // Adds to out without clearing it. The box goes in before the text because items are drawn in
  // this order and the box would otherwise hide the words.
  void items(std::vector<rt::OverlayItem>& out) const override {
    rt::OverlayItem box;
    box.rect = {0, 380, 800, 100};
    box.color = rt::Color{0, 0, 255, 255};
    out.push_back(box);
    rt::OverlayItem text;
    text.kind = rt::OverlayItem::Kind::Text;
    text.rect = {0, 400, 800, 40};
    text.text = "House advert";
    text.fontSize = 24;
    out.push_back(text);
  }
  bool takesTouches() const override { return takes; }
  bool pointerDown(rt::Point p) override {
    downs.push_back(p);
    return used;
  }
  bool shown = true, takes = false, used = false;
  std::vector<rt::Point> downs;
};

TEST_F(PainterTest, OverlaysAreDrawnAboveTheStage) {
  // Red lies beneath the whole banner, which begins at y 380, so the same pixel tells a shown
  // banner (blue) from a hidden one (red).
  addRect({0, 300, 800, 180}, rt::Color{255, 0, 0, 255});
  TestOverlay banner;
  SurfacePtr s = render(800, 480, {&banner});
  EXPECT_TRUE(near(pixel(s.get(), 5, 385), {0, 0, 255}, 2));
  EXPECT_TRUE(near(pixel(s.get(), 5, 350), {255, 0, 0}, 2));
  // The banner's blue has no red in it, so only the letters reach the brightness that ink()
  // counts.
  EXPECT_GT(ink(s.get(), 0, 400, 800, 440).count, 100) << "its text";
  // The overlay is still passed to the next render; only its showing() answer changes, and that
  // alone must keep it off the frame.
  banner.shown = false;
  SurfacePtr hidden = render(800, 480, {&banner});
  EXPECT_TRUE(near(pixel(hidden.get(), 5, 385), {255, 0, 0}, 2));
}

// The whole path from a runtime's stage to a PNG file.
TEST(Screenshot, SavesTheStageAsPng) {
  rt::SymbolLibrary library;
  rt::ArtSpec bg;
  bg.kind = rt::ArtSpec::Kind::Rect;
  // Covers the left half of the stage only, so the picture has a green side and an empty side,
  // which is expected to be black.
  bg.box = {0, 0, 400, 480};
  bg.fill = rt::Color{0, 255, 0, 255};
  bg.key = "shot-bg";
  rt::Symbol root;
  root.name = "root";
  root.art = {{library.addArt(bg)}};
  library.add(root);
  // The library is moved into the runtime, so every piece and symbol has to be added before this.
  rt::Runtime runtime(std::move(library), rt::BehaviourRegistry{});
  runtime.start("root");
  const auto file = std::filesystem::temp_directory_path() / ("escape-shot-" + std::to_string(::getpid()) + ".png");
  std::string error;
  platform::ArtSources sources = platform::ArtSources::defaults();
  sources.rasters.clear();
  ASSERT_TRUE(platform::saveScreenshot(runtime, {}, file, 800, 480, sources, &error)) << error;
  SurfacePtr png(IMG_Load(file.string().c_str()));
  // Deleted before the check, so the file doesn't stay behind if loading it failed.
  std::filesystem::remove(file);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 800);
  EXPECT_EQ(png->h, 480);
  // A loaded PNG may come in another pixel layout, such as three bytes a pixel, while pixel()
  // reads only ARGB8888.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  EXPECT_TRUE(near(pixel(argb.get(), 100, 100), {0, 255, 0}, 1));
  EXPECT_TRUE(near(pixel(argb.get(), 500, 100), {0, 0, 0}, 1));
  // Drawing for a file must not use up the changed mark, or a window waiting to redraw would miss
  // the change.
  EXPECT_TRUE(runtime.changed()) << "a screenshot leaves the window's redraw pending";

  // A folder that doesn't exist makes the save fail, and the message has to name the file that
  // could not be written.
  EXPECT_FALSE(platform::saveScreenshot(runtime, {}, "/no-such-folder/x.png", 800, 480, sources, &error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
  // A frame with no width is refused with false, not saved as an empty picture.
  EXPECT_FALSE(platform::saveScreenshot(runtime, {}, file, 0, 480, sources, &error));
}

}  // namespace
