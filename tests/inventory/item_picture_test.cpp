// Each item shows its own picture, the same on its tile, in its caption and as the flying
// pick-up, and the picture stands out from its tile by 3:1, selected or not, measured on the
// pixels the painter draws (a colour picture has many colours: its fill says nothing).
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "inventory/item_table.h"
#include "platform/sdl_screenshot.h"
#include "runtime/render_list.h"
#include "tests/scene_art/game_scenes.h"

namespace {

using scene_art::artOf;
using scene_art::gameScenes;
using scene_art::kSource;
using scene_art::readFile;
using scene_art::symbol;

// What each item is drawn as, looked at by eye on the contact sheet of all the tiles: a change
// here is a change of what a player sees, made on purpose.
const std::map<int, std::string> kPictures = {
    {1, "noto:rock"}, {2, "noto:bone"}, {3, "art/item_jawbone.svg"}, {4, "noto:kitchen-knife"},
    {5, "art/item_pipe.svg"}, {6, "noto:leaf-fluttering-in-wind"}, {7, "art/item_stick.svg"},
    {8, "art/item_bent_pipe.svg"}, {9, "noto:bow-and-arrow"}, {10, "art/item_crowbar.svg"}, {11, "noto:axe"},
    {12, "noto:wrench"}, {13, "noto:pot-of-food"}, {14, "art/item_rolling_pin.svg"}, {15, "art/item_chisel.svg"},
    {16, "art/item_kerosene_can.svg"}, {17, "art/item_plank.svg"}, {18, "noto:wood"}, {19, "art/item_twig.svg"},
    {20, "art/item_torch.svg"}, {21, "art/item_locked_box.svg"}, {22, "noto:diya-lamp"}, {23, "noto:key"},
    {24, "noto:hammer"}, {25, "art/item_tin_box.svg"}, {26, "noto:screwdriver"}, {27, "art/item_spanner.svg"},
    {28, "noto:carpentry-saw"}, {29, "art/item_drill.svg"}, {30, "noto:racing-car"},
    {31, "art/item_rubber_duck.svg"}, {32, "noto:pick"}, {33, "art/item_spinning_top.svg"}, {34, "noto:clamp"},
    {35, "noto:robot"}, {36, "art/item_scabbard.svg"}, {37, "noto:dagger"}, {38, "noto:magnet"},
    {39, "art/puzzle_piece1.svg"}, {40, "art/puzzle_piece2.svg"}, {41, "art/puzzle_piece3.svg"},
    {42, "art/puzzle_piece4.svg"}, {43, "art/puzzle_piece5.svg"}, {44, "noto:gear"}, {45, "noto:framed-picture"},
    {46, "art/item_nails.svg"}, {47, "noto:old-key"}, {48, "noto:coin"}, {49, "art/item_bolt_cutter.svg"},
    {50, "art/item_fishing_reel.svg"}, {51, "art/item_bamboo_pole.svg"}, {52, "noto:sewing-needle"},
    {53, "art/item_sack.svg"}, {54, "art/item_oil_can.svg"}, {55, "noto:beetle"}, {56, "art/item_corkscrew.svg"},
    {57, "art/item_wire_coil.svg"}, {58, "noto:hook"}, {59, "noto:rose"}, {60, "noto:knot"}, {61, "noto:coconut"},
    {62, "noto:banana"}, {63, "noto:backpack"}, {64, "art/item_tire_iron.svg"}, {65, "art/item_gear_set.svg"},
    {66, "noto:pool-8-ball"}, {67, "noto:egg"}, {68, "noto:razor"}, {69, "art/item_metal_rod.svg"},
    {70, "art/item_bent_hook.svg"}, {71, "noto:scroll"}, {72, "art/item_gold_bar.svg"},
};

// The picture an art piece shows: an icon's name or an svg file.
std::string pictureOf(const rt::ArtSpec& a) {
  if (a.kind == rt::ArtSpec::Kind::Icon) return a.icon;
  if (a.kind == rt::ArtSpec::Kind::Svg) return a.file;
  return "";
}

// The glyph of the look-closer mark that an inspectable item's tile carries in its corner: part of
// the tile, not a picture of the item.
constexpr const char* kLookCloserGlyph = "magnifying-glass";

std::vector<std::string> picturesOn(const rt::SymbolLibrary& lib, const std::string& name, int frame) {
  std::vector<std::string> out;
  for (const rt::ArtSpec* a : artOf(lib, symbol(lib, name), frame))
    if (std::string p = pictureOf(*a); !p.empty() && p != "art/halo.svg" && p != kLookCloserGlyph) out.push_back(p);
  return out;
}

// A few characters of the picture's own drawing, to find it again in a sticker.
std::string pictureBody(const std::string& picture) {
  std::string text;
  if (picture.rfind("art/", 0) == 0) {
    text = readFile(kSource / "scenes" / picture);
    const size_t open = text.find('>', text.find("<svg"));
    text = text.substr(open + 1);
  } else {
    static const nlohmann::json set =
        nlohmann::json::parse(readFile(kSource / "node_modules/@iconify-json/noto/icons.json"));
    text = set["icons"][picture.substr(picture.find(':') + 1)]["body"].get<std::string>();
  }
  return text.substr(0, 80);
}

TEST(ItemPicture, EachItemShowsItsOwnPictureOnItsTileItsCaptionAndInFlight) {
  const rt::SymbolLibrary lib = gameScenes();
  std::set<std::string> seen;
  for (const inv::Item& item : inv::kItems) {
    SCOPED_TRACE(std::string(item.caption));
    const auto reviewed = kPictures.find(item.number);
    ASSERT_NE(reviewed, kPictures.end()) << "item " << item.number << " is not in the list of reviewed pictures";
    const std::string want = reviewed->second;
    EXPECT_EQ(item.picture, want);
    EXPECT_TRUE(seen.insert(want).second) << want << " is another item's picture too";
    // The strip, the caption and the flight show the picture as a sticker made from it.
    const std::vector<std::string> onTile = picturesOn(lib, "inv_md" + std::to_string(item.number), 1);
    ASSERT_EQ(onTile.size(), 1u);
    const std::string sticker = onTile.front();
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "art/sticker_%02d_", item.number);
    EXPECT_EQ(sticker.rfind(prefix, 0), 0u) << sticker;
    EXPECT_NE(readFile(kSource / "scenes" / sticker).find(pictureBody(want)), std::string::npos)
        << sticker << " is not made from " << want;
    EXPECT_EQ(picturesOn(lib, "inv_md" + std::to_string(item.number), 2), onTile);
    EXPECT_EQ(picturesOn(lib, "ntxt", item.number), onTile);
    EXPECT_EQ(picturesOn(lib, "called", item.number), onTile);
  }
}

TEST(ItemPicture, NoTwoItemsShareACaption) {
  std::set<std::string_view> captions;
  for (const inv::Item& item : inv::kItems) EXPECT_TRUE(captions.insert(item.caption).second) << item.caption;
}

// ---- contrast on the painted tiles -----------------------------------------------------------

double luminance(Uint8 r, Uint8 g, Uint8 b) {
  auto channel = [](Uint8 v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

struct Pixels {
  SDL_Surface* s;
  double lum(int x, int y) const {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    const Uint32 v = row[x];
    return luminance((v >> 16) & 255, (v >> 8) & 255, v & 255);
  }
  Uint32 raw(int x, int y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
  }
};

constexpr double kScale = 2;      // tiles drawn at twice their stage size, as on a phone
constexpr int kCell = 60;         // stage units per tile on the test frame
constexpr int kPerRow = 800 / kCell / 1;

// The tiles of `items` on `frame`, each at its cell; with `pictures` false only what lies under
// the picture (the tile, its shadow and ring).
rt::RenderList tiles(const rt::SymbolLibrary& lib, const std::vector<int>& items, int frame, bool pictures) {
  rt::RenderList list;
  for (size_t i = 0; i < items.size(); ++i) {
    const rt::Affine at = rt::Affine::fromPlacement(kCell * (static_cast<double>(i % kPerRow) + 0.5),
                                                    kCell * (static_cast<double>(i / kPerRow) + 0.5), 1, 1, 0);
    for (rt::ArtId id : symbol(lib, "inv_md" + std::to_string(items[i])).art.at(static_cast<size_t>(frame - 1))) {
      const rt::ArtSpec& a = lib.art(id);
      // The bare tile: its rectangles and the look-closer mark in its corner.
      const bool tile = a.kind == rt::ArtSpec::Kind::Rect || a.kind == rt::ArtSpec::Kind::Ellipse ||
                        (a.kind == rt::ArtSpec::Kind::Icon && a.icon == kLookCloserGlyph);
      if (!pictures && !tile) continue;
      rt::DrawCommand c;
      c.kind = rt::DrawCommand::Kind::Art;
      c.art = id;
      c.box = a.box;
      c.transform = at;
      c.alpha = a.opacity;
      list.commands.push_back(c);
    }
  }
  return list;
}

// How a picture reads on its tile: along its outline, the band of pixels where the picture meets
// the bare tile, the share that stands out from the tile by 3:1. The outline is what makes a shape
// recognisable; colours inside it stand against each other, not against the tile.
struct Reading {
  int outline = 0, standsOut = 0, painted = 0;
  double share() const { return outline ? static_cast<double>(standsOut) / outline : 0; }
};

TEST(ItemPicture, EveryPictureStandsOutOnItsTileSelectedOrNot) {
  const rt::SymbolLibrary lib = gameScenes();
  platform::ArtSources sources = platform::ArtSources::defaults();
  sources.rasters.clear();  // every picture painted afresh, nothing kept between runs
  if (!std::filesystem::exists(sources.iconSets.at("noto"))) GTEST_SKIP() << "the colour picture set is not installed";
  const int perFrame = kPerRow * (480 / kCell);
  for (int frame : {1, 2}) {
    for (int first = 1; first <= inv::kItemCount; first += perFrame) {
      std::vector<int> items;
      for (int n = first; n < first + perFrame && n <= inv::kItemCount; ++n) items.push_back(n);
      std::string error;
      const int w = static_cast<int>(800 * kScale), h = static_cast<int>(480 * kScale);
      platform::SurfacePtr bare = platform::renderToSurface(tiles(lib, items, frame, false), lib, {}, w, h, sources, &error);
      platform::SurfacePtr full = platform::renderToSurface(tiles(lib, items, frame, true), lib, {}, w, h, sources, &error);
      ASSERT_TRUE(bare && full) << error;
      const Pixels b{bare.get()}, f{full.get()};
      for (size_t i = 0; i < items.size(); ++i) {
        const inv::Item& item = *inv::itemByNumber(items[i]);
        const int cx = static_cast<int>(kScale * kCell * (static_cast<double>(i % kPerRow) + 0.5));
        const int cy = static_cast<int>(kScale * kCell * (static_cast<double>(i / kPerRow) + 0.5));
        const int half = static_cast<int>(kScale * 24);
        Reading r;
        auto changed = [&](int x, int y) { return f.raw(x, y) != b.raw(x, y); };
        for (int y = cy - half; y < cy + half; ++y)
          for (int x = cx - half; x < cx + half; ++x) {
            if (!changed(x, y)) continue;
            ++r.painted;
            const double lf = f.lum(x, y), lb = b.lum(x, y);
            const double ratio = (std::max(lf, lb) + 0.05) / (std::min(lf, lb) + 0.05);
            // The outermost pixel or two blend picture and tile; the band is the next ones in.
            const bool nearTile = !changed(x - 3, y) || !changed(x + 3, y) || !changed(x, y - 3) || !changed(x, y + 3);
            const bool atTile = !changed(x - 1, y) || !changed(x + 1, y) || !changed(x, y - 1) || !changed(x, y + 1);
            if (!nearTile || atTile) continue;
            ++r.outline;
            r.standsOut += ratio >= 3.0;
          }
        EXPECT_GT(r.painted, 150) << item.caption << ": hardly any picture on the tile";
        EXPECT_GE(r.share(), 0.9) << item.caption << (frame == 2 ? ", selected" : "") << ": only "
                                  << static_cast<int>(100 * r.share()) << "% of " << item.picture
                                  << "'s outline stands out by 3:1";
      }
    }
  }
}

}  // namespace
