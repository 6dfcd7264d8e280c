// The kinds on their own, on a small stage and a fake game: what the whole game's scripts do not
// reach (the clue, a clip whose name the table lacks) and the order of a closing target's calls.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hotspots/kinds.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"

namespace game::hotspots {
namespace {

struct FakeHost : HotspotsHost {
  std::map<std::string, bool, std::less<>> flags;
  std::vector<std::string> calls, traces;
  std::shared_ptr<rt::Clip> item;  // md<n> for any n
  rt::Clip* rootClip = nullptr;
  bool flag(std::string_view n) const override {
    auto it = flags.find(n);
    return it != flags.end() && it->second;
  }
  void setFlag(std::string_view n) override { flags[std::string(n)] = true; }
  rt::Clip* itemClip(int) override { return item.get(); }
  bool otherSelected = false;  // some item other than md<n> is selected
  bool anyItemSelected() override { return otherSelected || (item && item->currentFrame() == 2); }
  void coomonremo() override { calls.push_back("coomonremo"); }
  void subtakeInv(rt::DisplayObject*, int n) override { calls.push_back("subtakeInv " + std::to_string(n)); }
  void DisabledFunc() override { calls.push_back("lock"); }
  void EnabledFunc() override { calls.push_back("unlock"); }
  void arrSpliceFun(rt::DisplayObject*, int k) override { calls.push_back("arrSpliceFun " + std::to_string(k)); }
  void endFun(rt::DisplayObject*) override { calls.push_back("endFun"); }
  rt::Clip* root() override { return rootClip; }
  void trace(std::string_view line) override { traces.emplace_back(line); }
};

// The clue on a two-frame clip, so that its frame 1 can be shown again; a target of the closing
// variant; a pick-up whose name is no row; a target whose item stays, on the first frame only.
const char* kScene = R"({ "symbols": {
  "stage": { "frames": 2, "autoplay": false, "children": [
    { "name": "clue", "symbol": "clue_clip", "frames": [1, 1] },
    { "name": "tools_hitted", "symbol": "closing", "x": 100 },
    { "name": "lost_taken", "symbol": "pickup", "x": 300 },
    { "name": "bone2_hitted", "symbol": "stays", "x": 500, "frames": [1, 1] } ] },
  "stays": { "frames": 28, "labels": { "end": 28 }, "behaviour": "UseItemTarget", "autoplay": false,
    "children": [ { "name": "mc", "art": [ { "rect": [0, 0, 60, 60] } ], "frames": [1, 1] } ] },
  "clue_clip": { "behaviour": "ClueMarker", "art": [ { "rect": [0, 0, 50, 50] } ] },
  "closing": { "frames": 10, "labels": { "end": 10 }, "behaviour": "UseItemTarget", "autoplay": false,
    "children": [ { "name": "mc", "art": [ { "rect": [0, 0, 60, 60] } ], "frames": [1, 1] } ] },
  "pickup": { "behaviour": "PickUp", "children": [ { "name": "pt1", "art": [ { "rect": [0, 0, 60, 60] } ] } ] },
  "item": { "frames": 2, "autoplay": false, "art": [ { "rect": [0, 0, 10, 10] } ] }
} })";

class KindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_shared<FakeHost>();
    rt::BehaviourRegistry reg;
    addHotspotBehaviours(reg, host);
    rt::SymbolLibrary lib;
    rt::loadSceneText(lib, kScene, "kinds.json");
    runtime = std::make_unique<rt::Runtime>(std::move(lib), std::move(reg));
    stage = &runtime->start("stage");
    host->rootClip = stage;
    host->item = std::make_shared<rt::Clip>(*runtime, *runtime->library().find("item"));
  }
  void tapAt(double x, double y) {
    runtime->pointerDown(x, y);
    runtime->tick();
    runtime->pointerUp(x, y);
    runtime->tick();
  }
  std::shared_ptr<FakeHost> host;
  std::unique_ptr<rt::Runtime> runtime;
  rt::Clip* stage = nullptr;
};

TEST_F(KindsTest, TheClueSetsItsFlagEachTimeItIsShown) {
  EXPECT_TRUE(host->flag("open13"));
  host->flags["open13"] = false;
  stage->gotoAndStop(2);
  EXPECT_FALSE(host->flag("open13"));
  stage->gotoAndStop(1);
  EXPECT_TRUE(host->flag("open13"));
}

TEST_F(KindsTest, AClipWhoseNameIsNoRowStaysUnarmedAndSaysSo) {
  ASSERT_EQ(host->traces.size(), 1u);
  EXPECT_NE(host->traces[0].find("'lost_taken'"), std::string::npos) << host->traces[0];
  rt::DisplayObject* pt1 = stage->find("lost_taken.pt1");
  ASSERT_NE(pt1, nullptr);
  EXPECT_FALSE(pt1->hasListener(rt::EventType::Press));
}

// Unlocked first, then retired and shut: the close-up goes with the target still in its script.
TEST_F(KindsTest, AClosingTargetUnlocksBeforeItRetiresAndShutsItsSpot) {
  host->item->gotoAndStop(2);  // item 27 selected
  tapAt(130, 30);
  EXPECT_TRUE(host->flag("tools_hitted"));
  runtime->advance(1000);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"coomonremo", "lock", "unlock", "arrSpliceFun 1", "endFun"}));
  EXPECT_EQ(stage->findAs<rt::Clip>("tools_hitted")->currentLabel(), "end");
  // Tapped again, the finished target does nothing.
  tapAt(130, 30);
  EXPECT_EQ(host->calls.size(), 5u);
}

// The item made transparent for the animation is not left invisible when its target goes first.
TEST_F(KindsTest, AnItemKeptByATargetTakenAwayMidAnimationIsShownAgain) {
  host->item->gotoAndStop(2);
  tapAt(530, 30);
  ASSERT_TRUE(host->flag("bone2_hitted"));
  EXPECT_EQ(host->item->alpha, 0);
  stage->gotoAndStop(2);
  EXPECT_EQ(stage->child("bone2_hitted"), nullptr);
  EXPECT_EQ(host->item->alpha, 1);
}

// The wrong item: the target shakes and comes back to rest where it stood, however often it is
// tapped in the middle of a shake; nothing is called and no flag is set. This stage has no answer
// strip, which the target reports instead of failing.
TEST_F(KindsTest, AWrongItemShakesTheTargetBackToItsPlaceAndChangesNothing) {
  host->otherSelected = true;
  rt::DisplayObject* mc = stage->find("bone2_hitted.mc");
  ASSERT_NE(mc, nullptr);
  const size_t traces = host->traces.size();
  tapAt(530, 30);
  runtime->advance(60);
  EXPECT_NE(mc->x, 0) << "no shake";
  tapAt(530, 30);
  runtime->advance(1000);
  EXPECT_EQ(mc->x, 0);
  EXPECT_FALSE(host->flag("bone2_hitted"));
  EXPECT_TRUE(host->calls.empty());
  ASSERT_EQ(host->traces.size(), traces + 2);
  EXPECT_NE(host->traces.back().find("That doesn't fit here."), std::string::npos) << host->traces.back();
}

}  // namespace
}  // namespace game::hotspots
