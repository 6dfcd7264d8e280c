// A use-item target says what it wants in its dark recess: the item's shape in one pale colour
// (a line glyph in that colour, a colour picture by its flat outline), at 3:1 or more against the
// recess once its opacity is counted, whatever the colours of the picture itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <string>

#include "hotspots/hotspot_table.h"
#include "tests/scene_art/contrast.h"
#include "tests/scene_art/game_scenes.h"

namespace {

using scene_art::artOf;
using scene_art::contrast;
using scene_art::gameScenes;
using scene_art::luminance;
using scene_art::symbol;

rt::Color over(rt::Color top, double opacity, rt::Color back) {
  auto mix = [&](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(a * opacity + b * (1 - opacity))); };
  return {mix(top.r, back.r), mix(top.g, back.g), mix(top.b, back.b), 255};
}

// The one fill colour of a flat outline file, "" if it has none or more than one.
std::string flatFill(const std::string& file) {
  const std::string text = scene_art::readFile(scene_art::kSource / "scenes" / file);
  const std::regex fill(R"(fill="(#[0-9a-fA-F]{6})\")");
  std::string found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), fill); it != std::sregex_iterator(); ++it) {
    if (!found.empty() && (*it)[1] != found) return "";
    found = (*it)[1];
  }
  return found;
}

TEST(TargetOutline, EveryTargetsNeedStandsOutFromItsRecess) {
  const rt::SymbolLibrary lib = gameScenes();
  int targets = 0;
  for (const game::hotspots::HotspotRow& row : game::hotspots::hotspotRows()) {
    if (row.kind != game::hotspots::Kind::UseItem) continue;
    SCOPED_TRACE(std::string(row.name));
    const rt::Symbol& s = symbol(lib, "hs_" + std::string(row.name));
    // The recess: the darkest opaque shape of the plate.
    std::optional<rt::Color> recess;
    for (const rt::ArtSpec* a : artOf(lib, s, 1))
      if (a->kind == rt::ArtSpec::Kind::Rect && a->fill.a == 255 && (!recess || luminance(a->fill) < luminance(*recess)))
        recess = a->fill;
    ASSERT_TRUE(recess.has_value());
    const rt::ChildSpec* target = nullptr;
    for (const rt::ChildSpec& c : s.children)
      if (c.name == row.target && !c.symbol.empty()) target = &c;
    ASSERT_NE(target, nullptr);
    double best = 0;
    for (const rt::ArtSpec* a : artOf(lib, symbol(lib, target->symbol), 1)) {
      std::optional<rt::Color> colour;
      if (a->kind == rt::ArtSpec::Kind::Icon && a->icon.find(':') == std::string::npos) colour = a->fill;
      if (a->kind == rt::ArtSpec::Kind::Svg && a->file.rfind("art/outline_", 0) == 0) {
        const std::string fill = flatFill(a->file);
        ASSERT_FALSE(fill.empty()) << a->file << " is not one flat colour";
        colour = rt::Color::fromHex(fill);
      }
      if (colour && a->box.w >= 44) best = std::max(best, contrast(over(*colour, a->opacity, *recess), *recess));
    }
    EXPECT_GE(best, 3.0) << "its recess shows no outline that stands out";
    ++targets;
  }
  EXPECT_GT(targets, 20);
}

}  // namespace
