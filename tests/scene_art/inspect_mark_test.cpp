// The items that open the inspection panel carry the look-closer mark on their tile, selected or
// not, and no other item does: the list is the game state's own (InwArr).
#include <gtest/gtest.h>

#include <algorithm>

#include "game_scenes.h"
#include "state/my_var.h"
#include "state/item_count.h"

namespace {

bool marked(const rt::SymbolLibrary& lib, const rt::Symbol& s, int frame) {
  const auto& art = s.art[static_cast<size_t>(frame - 1)];
  return std::any_of(art.begin(), art.end(), [&](rt::ArtId id) {
    return lib.art(id).kind == rt::ArtSpec::Kind::Icon && lib.art(id).icon == "magnifying-glass";
  });
}

TEST(InspectMark, ExactlyTheInspectableItemsCarryTheMarkOnBothFrames) {
  const rt::SymbolLibrary lib = scene_art::gameScenes();
  game::MyVar::reset_fun();
  std::vector<int> inspectable;
  for (size_t i = 1; i < game::MyVar::InwArr.size(); ++i) inspectable.push_back(game::itemNumber(game::MyVar::InwArr[i]));
  ASSERT_EQ(inspectable.size(), 12u);
  for (int n = 1; n <= game::kItemCount; ++n) {
    SCOPED_TRACE("item " + std::to_string(n));
    const rt::Symbol* s = lib.find("inv_md" + std::to_string(n));
    ASSERT_NE(s, nullptr);
    const bool expected = std::count(inspectable.begin(), inspectable.end(), n) > 0;
    EXPECT_EQ(marked(lib, *s, 1), expected);
    EXPECT_EQ(marked(lib, *s, 2), expected);
  }
}

}  // namespace
