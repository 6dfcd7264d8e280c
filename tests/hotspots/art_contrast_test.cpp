// Every item picture of the hotspots (rewards, pick-ups, the pictures in the displays) stands on a
// tile; a line glyph stands out from it by at least 3:1 in its fill.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/scene_loader.h"
#include "shell/game.h"

namespace {

double luminance(rt::Color c) {
  auto channel = [](std::uint8_t v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(rt::Color a, rt::Color b) {
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

TEST(HotspotArt, ItemPicturesStandOutFromTheirTiles) {
  game::Game game(rt::Services{});
  const rt::SymbolLibrary lib = rt::loadScenes(game::scenesFolder(), game.behaviours());
  int tiles = 0;
  for (const auto& [name, symbol] : lib.symbols()) {
    if (name.rfind("hs_", 0) != 0) continue;
    for (const rt::ChildSpec& c : symbol.children) {
      if (c.name != "pt1" && c.name != "pt2") continue;
      const rt::Symbol* tile = lib.find(c.symbol);
      ASSERT_NE(tile, nullptr) << name;
      const rt::ArtSpec* back = nullptr;
      const rt::ArtSpec* picture = nullptr;
      for (rt::ArtId id : tile->art[0]) {
        const rt::ArtSpec& a = lib.art(id);
        if (a.kind == rt::ArtSpec::Kind::Rect && !back) back = &a;
        if (a.kind == rt::ArtSpec::Kind::Icon || a.kind == rt::ArtSpec::Kind::Svg) picture = &a;
      }
      ASSERT_TRUE(back && picture) << name << "." << c.name << " is not an item on a tile";
      // A line glyph is drawn in its fill; the items' colour pictures are measured on their
      // painted pixels by the inventory's tests.
      if (picture->kind == rt::ArtSpec::Kind::Icon && picture->icon.find(':') == std::string::npos) {
        EXPECT_GE(contrast(back->fill, picture->fill), 3.0) << name << "." << c.name << ": " << picture->icon;
      }
      ++tiles;
    }
  }
  EXPECT_GE(tiles, 60);  // the rewards, the pick-ups and the pictures in the rooms
}

}  // namespace
