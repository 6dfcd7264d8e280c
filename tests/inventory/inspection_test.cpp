// The inspection panel: each recipe played by a player's presses and taps, closing and coming back
// in the middle of a recipe, the log's fixed order, the knife that several uses share, the clue
// note, the close area, and the panel's scene data.
#include <algorithm>

#include "inventory/recipe_table.h"
#include "inventory/item_table.h"
#include "runtime/scene_loader.h"
#include "tests/inventory/inspection_fixture.h"

namespace inv::testing {
namespace {

using game::MyVar;

// ---- Every recipe, by the player's hand ---------------------------------------------------------

struct Use {
  const char* target;
  int item;  // 0: a plain tap
  const char* flag;
};

struct RecipeCase {
  const char* name;
  int inspected;
  int panelFrame;
  std::vector<Use> steps;
  int reward;
  const char* rewardFlag;
};

const std::vector<RecipeCase> kRecipeCases = {
    {"leaf", 6, 2, {{"mc2", 4, "nife4_hitted"}}, 7, "stick_taken"},
    {"bent_pipe", 8, 3, {{"mc", 7, "stick_hitted"}}, 9, "villu_taken"},
    {"log", 18, 4, {{"mc", 4, "nife6_hitted"}, {"mc2", 17, "slice_hitted"}, {"mc3", 19, "st2_hitted"}, {"mc4", 9, "villu_hitted"}},
     20, "fire_taken"},
    {"locked_box", 21, 5, {{"mc", 23, "p3_hitted"}}, 24, "hammer_taken"},
    {"oil_lamp", 22, 6, {{"mc", 0, "open5"}}, 23, "p2_taken"},
    {"strongbox", 25, 7, {{"mc", 26, "bone1_hitted"}}, 27, "tools_taken"},
    {"scabbard", 36, 8, {{"mc", 0, "open8"}}, 37, "vaal2_taken"},
    {"picture_frame", 45, 9, {{"mc", 46, "Aram_hitted"}}, 47, "key_taken"},
    {"fishing_reel", 50, 10, {{"mc", 51, "kuchi_hitted"}, {"mc1", 57, "wire_hitted"}}, 58, "kokki_taken"},
    {"red_bag", 63, 11, {{"mc", 64, "tire_hitted"}}, 65, "sets_taken"},
    {"metal_rod", 69, 12, {{"mc", 68, "blade_hitted"}}, 70, "bend_taken"},
};

class EveryRecipe : public InspectionTest, public ::testing::WithParamInterface<RecipeCase> {};

// The wrong item does nothing and leaves the target ready; the right one does the step; the reward
// lands in slot 0, the inspected item is gone and the panel is closed.
TEST_P(EveryRecipe, WrongItemNothingRightItemStepRewardTaken) {
  const RecipeCase& c = GetParam();
  std::vector<int> holding{c.inspected};
  for (const Use& u : c.steps)
    if (u.item) holding.push_back(u.item);
  // The wrong item: the next step's (a step taken too early), else the pipe, used on no panel; the
  // log holds five items already, a full page, and its last step gets the knife that stays.
  const bool roomForPipe = holding.size() < 5;
  if (roomForPipe) holding.push_back(5);
  enterWith(holding);

  inspect(c.inspected);
  EXPECT_EQ(panel().currentFrame(), c.panelFrame);
  ASSERT_NE(recipe(), nullptr);

  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Use& u = c.steps[i];
    SCOPED_TRACE(u.flag);
    const int wrongItem = i + 1 < c.steps.size() ? c.steps[i + 1].item : roomForPipe ? 5 : kKnife;
    if (u.item) {
      selectItem(wrongItem);
      const int waitingOn = recipe()->currentFrame();
      tapTarget(u.target);
      EXPECT_FALSE(flag(u.flag));
      EXPECT_EQ(recipe()->currentFrame(), waitingOn);
      EXPECT_EQ(selected(), std::vector<int>{wrongItem});
      EXPECT_TRUE(recipeChild(u.target)->hasListener(rt::EventType::Tap)) << "the target is no longer ready";
      selectItem(u.item);
    }
    tapTarget(u.target);
    EXPECT_TRUE(flag(u.flag));
    runtime->advance(1500);  // the longest animation runs 27 frames
    EXPECT_FALSE(locked());
    if (u.item) {
      EXPECT_EQ(md(u.item).currentFrame(), 1);
    }
  }

  EXPECT_EQ(recipe()->currentLabel(), "end");
  rt::DisplayObject* reward = recipeChild("pt1");
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(reward->visible);
  touch(*reward);
  EXPECT_TRUE(flag(c.rewardFlag));
  EXPECT_EQ(panel().currentFrame(), 1);
  EXPECT_EQ(md(c.inspected).x, Inventory::kOffStage);
  EXPECT_TRUE(locked());  // the reward's flight
  runtime->advance(1700);

  EXPECT_FALSE(locked());
  const std::vector<int> now = held();
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(now.front(), c.reward);
  EXPECT_EQ(std::count(now.begin(), now.end(), c.inspected), 0);
  for (const Use& u : c.steps) {
    // The knife serves seven uses and stays; whatever else was used is gone.
    if (u.item && u.item != kKnife) {
      EXPECT_EQ(std::count(now.begin(), now.end(), u.item), 0) << "item " << u.item;
    }
  }
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(litMarkers().empty());
  expectLaidOut();
  EXPECT_EQ(traces, std::vector<std::string>{}) << "the recipe's scene and table disagree somewhere";
}

INSTANTIATE_TEST_SUITE_P(Panels, EveryRecipe, ::testing::ValuesIn(kRecipeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Closing in the middle, and the log's order -------------------------------------------------

TEST_F(InspectionTest, TheReelClosedAfterThePoleReopensOnTheWire) {
  enterWith({50, 51, 57});
  inspect(50);
  selectItem(51);
  tapTarget("mc");
  EXPECT_EQ(recipe()->currentLabel(), "s1");
  EXPECT_FALSE(locked());  // no animation between the steps
  closePanel();
  EXPECT_EQ(panel().currentFrame(), 1);

  inspect(50);
  EXPECT_EQ(recipe()->currentFrame(), 2);
  EXPECT_EQ(recipeChild("mc"), nullptr);
  EXPECT_NE(recipeChild("mc1"), nullptr);
}

TEST_F(InspectionTest, TheLogShowsOnlyTheKnifeTargetAtFirst) {
  enterWith({18, 4, 17, 19, 9});
  inspect(18);
  EXPECT_NE(recipeChild("mc"), nullptr);
  for (const char* later : {"mc2", "mc3", "mc4", "pt1"}) EXPECT_EQ(recipeChild(later), nullptr) << later;
  // The plank before the knife does nothing.
  selectItem(17);
  tapTarget("mc");
  EXPECT_FALSE(flag("slice_hitted"));
  EXPECT_EQ(recipe()->currentFrame(), 1);
}

TEST_F(InspectionTest, TheLogResumesAtTheFirstStepNotDone) {
  enterWith({18, 4, 19, 9});
  setFlag("nife6_hitted");
  setFlag("slice_hitted");
  inspect(18);
  EXPECT_EQ(recipe()->currentLabel(), "s2");
  EXPECT_NE(recipeChild("mc3"), nullptr);

  selectItem(19);
  tapTarget("mc3");
  EXPECT_EQ(recipe()->currentLabel(), "s3");
  closePanel();
  inspect(18);
  EXPECT_EQ(recipe()->currentLabel(), "s3");
  EXPECT_NE(recipeChild("mc4"), nullptr);
}

// A later step done out of order (a damaged save, say) still waits for the knife first, then skips.
TEST_F(InspectionTest, TheLogTakesTheKnifeFirstEvenWithALaterStepDone) {
  enterWith({18, 4, 17});
  setFlag("slice_hitted");
  inspect(18);
  EXPECT_EQ(recipe()->currentFrame(), 1);
  selectItem(4);
  tapTarget("mc");
  EXPECT_TRUE(locked());
  runtime->advance(600);
  EXPECT_FALSE(locked());
  EXPECT_EQ(recipe()->currentLabel(), "s2");
}

// ---- The knife ----------------------------------------------------------------------------------

TEST_F(InspectionTest, TheKnifeStaysWhileOtherUsesRemainTransparentWhileItWorks) {
  enterWith({6, 4});
  inspect(6);
  selectItem(4);
  tapTarget("mc2");
  EXPECT_EQ(md(4).alpha, 0);
  EXPECT_EQ(md(4).currentFrame(), 1);
  EXPECT_EQ(held(), (std::vector<int>{6, 4}));
  EXPECT_TRUE(locked());
  runtime->advance(300);  // frame 6 of the recipe: unlocked, the knife back
  EXPECT_EQ(md(4).alpha, 1);
  EXPECT_FALSE(locked());
}

TEST_F(InspectionTest, TheLastKnifeUseTakesTheKnifeAway) {
  enterWith({6, 4});
  for (const char* f : {"nife1_hitted", "nife2_hitted", "nife3_hitted", "nife5_hitted", "nife6_hitted", "nife7_hitted"})
    setFlag(f);
  inspect(6);
  selectItem(4);
  tapTarget("mc2");
  EXPECT_EQ(held(), std::vector<int>{6});
  EXPECT_EQ(md(4).x, Inventory::kOffStage);
}

// ---- The clue note ------------------------------------------------------------------------------

TEST_F(InspectionTest, TheNoteSetsOpen13EachTimeItShowsAndStays) {
  enterWith({71});
  inspect(71);
  EXPECT_EQ(panel().currentFrame(), 13);
  EXPECT_TRUE(MyVar::open13);
  EXPECT_EQ(recipeChild("pt1"), nullptr);
  EXPECT_EQ(recipeChild("mc"), nullptr);
  closePanel();
  EXPECT_EQ(held(), std::vector<int>{71});

  MyVar::open13 = false;
  inspect(71);
  EXPECT_TRUE(MyVar::open13);
  closePanel();
  EXPECT_EQ(held(), std::vector<int>{71});
}

// ---- The panel and its close area ---------------------------------------------------------------

TEST_F(InspectionTest, TheOpenPanelLeavesTheStripFreeAndItsItemsSelectable) {
  enterWith({21, 23});
  EXPECT_EQ(panel().x, InspectionPanel::kRestX);
  inspect(21);
  EXPECT_EQ(panel().x, InspectionPanel::kShownX);
  const rt::Rect shown = panel().stageBounds();
  EXPECT_GE(shown.x, 84);
  EXPECT_LE(shown.x + shown.w, 800);
  EXPECT_GE(shown.y, 50);
  EXPECT_LE(shown.y + shown.h, 430);
  touch(md(23));
  EXPECT_EQ(selected(), std::vector<int>{23});
  EXPECT_EQ(caption(), "23");
}

TEST_F(InspectionTest, TheCloseAreaDeselectsClearsTheCaptionAndCloses) {
  enterWith({21, 23});
  inspect(21);
  selectItem(23);
  closePanel();
  EXPECT_EQ(panel().currentFrame(), 1);
  EXPECT_EQ(panel().x, InspectionPanel::kRestX);
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(litMarkers().empty());
  EXPECT_EQ(caption(), "end");
  EXPECT_EQ(held(), (std::vector<int>{21, 23}));
}

TEST_F(InspectionTest, ATakenRewardStaysHiddenIfThePanelIsShownAgain) {
  enterWith({22});
  setFlag("open5");
  setFlag("p2_taken");
  inspect(22);
  EXPECT_EQ(recipe()->currentLabel(), "end");
  EXPECT_FALSE(recipeChild("pt1")->visible);
}

// The reveal's flourish plays once after the player's tap; a panel shown again from the flags shows
// the finished picture at once.
TEST_F(InspectionTest, TheRevealPlaysAfterATapAndIsSettledWhenShownAgain) {
  enterWith({22});
  inspect(22);
  tapTarget("mc");
  rt::Clip* fx = recipeChild("fx")->asClip();
  ASSERT_NE(fx, nullptr);
  EXPECT_LT(fx->currentFrame(), fx->totalFrames());
  runtime->advance(1000);
  EXPECT_EQ(fx->currentFrame(), fx->totalFrames());
  EXPECT_FALSE(fx->isPlaying());

  closePanel();
  inspect(22);
  fx = recipeChild("fx")->asClip();
  EXPECT_EQ(fx->currentFrame(), fx->totalFrames());
  EXPECT_TRUE(recipeChild("pt1")->visible);
}

// ---- The scroll reaches every item a player can hold --------------------------------------------

TEST_F(InspectionTest, TheArrowsBringEachOfTwentyEightItemsIntoTheWindow) {
  std::vector<int> items;
  for (int n = 1; n <= Inventory::kMostHeld; ++n) items.push_back(n);
  enterWith(items);
  // The strip's window, between the covers over the other pages (stage y 52 to 386).
  for (int page = 0; page < Inventory::kPages; ++page) {
    if (page > 0) {
      touch(arrow("Up_Arr"));
      runtime->advance(1100);
    }
    for (int k = page * 5; k < std::min(page * 5 + 5, Inventory::kMostHeld); ++k) {
      const rt::Point p = centreOf(md(items[k]));
      EXPECT_GE(p.y, 52) << "slot " << k;
      EXPECT_LE(p.y, 386) << "slot " << k;
    }
  }
  touch(md(items.back()));
  EXPECT_EQ(selected(), std::vector<int>{items.back()});
}

// ---- The table against the game's data, and the scene data -------------------------------------

TEST(RecipeTable, AgreesWithTheInspectableListAndTheItemTable) {
  game::MyVar::reset_fun();
  ASSERT_EQ(recipes().size() + 1, MyVar::InwArr.size());
  for (size_t i = 1; i < MyVar::InwArr.size(); ++i) {
    const Recipe& r = recipes()[i - 1];
    EXPECT_EQ(r.inspected, game::itemNumber(MyVar::InwArr[i]));
    EXPECT_EQ(r.panelFrame, static_cast<int>(i) + 1);
    if (r.clue) continue;
    EXPECT_EQ(itemByNumber(r.reward)->flag, r.rewardFlag) << "panel of item " << r.inspected;
    for (const RecipeStep& s : r.steps) EXPECT_NE(MyVar::flag(s.flag), nullptr) << s.flag;
  }
}

// Each enlarged item is the item's own picture, as the strip shows it.
TEST(PanelScenes, EachEnlargedItemIsTheItemsIcon) {
  rt::SymbolLibrary lib;
  loadPanelScenes(lib);
  for (const Recipe& r : recipes()) {
    const rt::Symbol* s = lib.find(recipeSymbol(r.inspected));
    ASSERT_NE(s, nullptr) << recipeSymbol(r.inspected);
    const Item* item = itemByNumber(r.inspected);
    bool found = false;
    for (rt::ArtId id : s->art[0]) {
      const rt::ArtSpec& a = lib.art(id);
      if ((a.icon == item->picture || a.file == item->picture) && a.box.w >= 150) found = true;
    }
    EXPECT_TRUE(found) << s->name << " does not show " << item->picture << " large on its frame 1";
  }
}

// Targets and rewards are things a finger presses.
TEST(PanelScenes, EveryTargetAndRewardIsBigEnoughToTouch) {
  rt::SymbolLibrary lib;
  loadPanelScenes(lib);
  for (const Recipe& r : recipes()) {
    const rt::Symbol& s = *lib.find(recipeSymbol(r.inspected));
    for (const rt::ChildSpec& c : s.children) {
      if (c.name.rfind("mc", 0) != 0 && c.name != "pt1") continue;
      const rt::Symbol* cs = lib.find(c.symbol);
      ASSERT_TRUE(cs && cs->hitShape) << s.name << "." << c.name << " needs a hit shape";
      EXPECT_GE(cs->hitShape->w, 44) << s.name << "." << c.name;
      EXPECT_GE(cs->hitShape->h, 44) << s.name << "." << c.name;
    }
  }
}

TEST(PanelScenes, TheGamesScenesPassTheCheck) {
  rt::SymbolLibrary lib;
  loadPanelScenes(lib);
  EXPECT_NO_THROW(checkInspectionScenes(lib));
}

struct SceneFault {
  const char* name;
  const char* symbol;
  std::function<void(rt::Symbol&)> damage;
  const char* message;
};

class DamagedPanelScenes : public ::testing::TestWithParam<SceneFault> {};

TEST_P(DamagedPanelScenes, AreRefusedNamingTheSymbolAndChild) {
  const SceneFault& c = GetParam();
  rt::SymbolLibrary lib;
  loadPanelScenes(lib);
  rt::Symbol broken = *lib.find(c.symbol);
  c.damage(broken);
  lib.add(broken);
  try {
    checkInspectionScenes(lib);
    ADD_FAILURE() << "accepted";
  } catch (const rt::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

void dropChild(rt::Symbol& s, const std::string& name) {
  s.children.erase(std::remove_if(s.children.begin(), s.children.end(), [&](const rt::ChildSpec& c) { return c.name == name; }),
                   s.children.end());
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedPanelScenes, ::testing::Values(
    SceneFault{"no_reward", "recipe_21", [](rt::Symbol& s) { dropChild(s, "pt1"); }, "'recipe_21', child 'pt1'"},
    SceneFault{"no_target", "recipe_18", [](rt::Symbol& s) { dropChild(s, "mc3"); }, "'recipe_18', child 'mc3'"},
    SceneFault{"label_moved", "recipe_50", [](rt::Symbol& s) { s.labels["s1"] = 3; }, "label \"s1\" on frame 2"},
    SceneFault{"too_few_frames", "recipe_45", [](rt::Symbol& s) { s.frames = 10; }, "needs 15 frames"},
    SceneFault{"no_clue_marker", "recipe_71", [](rt::Symbol& s) { dropChild(s, "clue"); }, "child 'clue'"},
    SceneFault{"no_close_area", "panel", [](rt::Symbol& s) { dropChild(s, "panelclose"); }, "child 'panelclose'"},
    SceneFault{"recipes_swapped", "panel",
               [](rt::Symbol& s) {
                 for (rt::ChildSpec& c : s.children)
                   if (c.name == "recipe" && c.firstFrame == 5) c.symbol = "recipe_22";
               },
               "frame 5 must hold the symbol recipe_21"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace inv::testing
