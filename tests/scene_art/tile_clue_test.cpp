// The violin case's lid tells the order of its picture tiles: straight above each tile stands a
// panel of the picture that tile must show once solved, clear of the lid's compartment.
#include <gtest/gtest.h>

#include <string>

#include "puzzles/tile_swap.h"
#include "runtime/geometry.h"
#include "tests/scene_art/game_scenes.h"

namespace {

using scene_art::artOf;
using scene_art::gameScenes;
using scene_art::symbol;

// Reads placements and art boxes from the tileswap symbol and compares each lid panel with the
// picture its tile must end on. One tile's box is measured from the tile symbol and moved to where
// each child m1, m2 and so on stands, which gives the column to search. Panels are matched to
// tiles by position, not by name, so moving either one in the scene can change the pairing.
constexpr int kTileStage = 6;  // "s3": the tiles are swapped on this frame

TEST(TileClue, EachLidPanelShowsTheSolvedPictureOfTheTileBelowIt) {
  const rt::SymbolLibrary lib = gameScenes();
  const rt::Symbol& swap = symbol(lib, "tileswap");
  const rt::Rect tile = [&] {
    rt::Rect r;
    for (const rt::ArtSpec* a : artOf(lib, symbol(lib, "tileswap_tile"), 1))
      if (a->kind == rt::ArtSpec::Kind::Svg) r = a->box;
    return r;
  }();
  ASSERT_GE(tile.w, 44);
  rt::Rect compartment;
  for (const rt::ChildSpec& c : swap.children)
    if (c.name == "door" && !c.symbol.empty())
      for (const rt::ArtSpec* a : artOf(lib, symbol(lib, c.symbol), 1)) compartment = compartment.united(a->box);
  ASSERT_FALSE(compartment.empty()) << "the lid's compartment is not found";

  for (int k = 1; k <= game::puzzles::TileSwap::kTiles; ++k) {
    SCOPED_TRACE("tile m" + std::to_string(k));
    const rt::ChildSpec* placed = nullptr;
    for (const rt::ChildSpec& c : swap.children)
      if (c.name == "m" + std::to_string(k)) placed = &c;
    ASSERT_NE(placed, nullptr);
    // The box is moved by the child's x and y alone; its scale and rotation take no part.
    const rt::Rect below{placed->x + tile.x, placed->y + tile.y, tile.w, tile.h};
    const std::string wanted =
        "art/puzzle_tile" + std::to_string(game::puzzles::TileSwap::kSolved[k]) + ".svg";
    int panels = 0;
    for (const rt::ArtSpec* a : artOf(lib, swap, kTileStage)) {
      if (a->kind != rt::ArtSpec::Kind::Svg || a->file.rfind("art/puzzle_tile", 0) != 0) continue;
      // A panel belongs to the tile whose width holds its centre: for a tile from x 100 to 160, a
      // panel at x 110 and 44 wide has its centre at 132 and counts.
      const double centre = a->box.x + a->box.w / 2;
      if (centre < below.x || centre > below.x + below.w) continue;
      ++panels;
      EXPECT_EQ(a->file, wanted);
      EXPECT_LE(a->box.y + a->box.h, below.y) << "the panel stands above its tile";
      EXPECT_GE(a->box.w, 44) << "big enough to read on a phone";
      EXPECT_FALSE(a->box.intersects(compartment)) << "the compartment's door hides the panel";
    }
    EXPECT_EQ(panels, 1);
  }
}

}  // namespace
