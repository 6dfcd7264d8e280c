// Continue from the title page: when it is offered, where it lands, what it brings back.
#include "shell/ads_fields.h"
#include "tests/shell/shell_run.h"
#include "state/item_count.h"

namespace {

using game::List;
using game::MyVar;
using shelltest::kIntroMs;
using shelltest::ShellRun;

// Only a whole number naming a room makes the offer, whether stored as an integer or as 8.0. Zero,
// the title's 2, the end page's 13, a fraction, a text and a list are all refused.
TEST(Continue, IsOfferedOnlyForAStoreNamingARoom) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, rt::StoreValue>> store;
    bool offered;
    int lands;  // the root frame a press on the button leads to (2: nothing happens)
  };
  const Case cases[] = {
      {"an empty store", {}, false, 2},
      {"a room entered, never saved", {{"lastFrame", std::int32_t{5}}}, true, 5},
      {"a room number kept as a number", {{"lastFrame", 8.0}}, true, 8},
      {"a store without the room", {{"score", std::int32_t{70}}}, false, 2},
      {"a room number below 1", {{"lastFrame", std::int32_t{0}}, {"score", std::int32_t{70}}}, false, 2},
      {"the title page's frame", {{"lastFrame", std::int32_t{2}}}, false, 2},
      {"the end page's frame", {{"lastFrame", std::int32_t{13}}}, false, 2},
      {"the largest integer", {{"lastFrame", std::int32_t{2147483647}}}, false, 2},
      {"a room number with a fraction", {{"lastFrame", 5.5}}, false, 2},
      {"a room number as text", {{"lastFrame", std::string("5")}}, false, 2},
      {"a list where the room belongs", {{"lastFrame", rt::StoreList{std::int32_t{5}}}}, false, 2},
  };
  for (const Case& c : cases) {
    ShellRun run;
    // The store is filled before the title page is reached, because the button is examined there
    // with nothing done in between.
    for (const auto& [k, v] : c.store) run.stores.store->set(k, v);
    run.toTitle();
    ASSERT_EQ(run.label(), "playpage") << c.what;
    rt::Clip& load = run.clip("loadbtn");
    EXPECT_EQ(load.currentFrame(), c.offered ? 2 : 1) << c.what;
    EXPECT_EQ(load.buttonMode, c.offered) << c.what;
    EXPECT_EQ(load.hasListener(rt::EventType::Tap), c.offered) << c.what;
    // The press is made on refused rows too, where the root must stay on frame 2.
    run.press("loadbtn");
    EXPECT_EQ(run.frame(), c.lands)
        << c.what;
  }
}

// Plays and saves in one launch, then continues in a second one. The saved values differ from
// those of a new game, so finding them again shows that they came through the store.
TEST(Continue, LandsOnTheSavedRoomWithItsStateAndSetsTheGameUpThere) {
  ShellRun run;
  List laidOut;
  int setups = 0;
  run.ports = [&](game::Ports& p) {
    auto inventory = std::make_shared<shelltest::InventoryStandIn>(p.inventory);
    inventory->onInventrys = [&] { ++setups; };
    inventory->onLayout = [&] { laidOut = MyVar::array; };
    p.inventory = inventory;
  };
  run.toMain();
  run.press("Right_btn");
  run.press("Right_btn");
  ASSERT_EQ(run.label(), "f2");
  game::Ads& a = run.shell();
  MyVar::stone_taken = MyVar::pipe_hitted = MyVar::open9 = true;
  MyVar::array = {8, 5, 1};
  MyVar::MArr3 = {"", 1, 2, 4};
  MyVar::TopCount = 0;
  a.score = 70;
  a.timerunss = 10;
  a.timeCnt = 123;
  a.min = "00";
  a.sec = "10";
  game::saveFun(a, *MyVar::so);
  // One save makes exactly one flush.
  ASSERT_EQ(run.stores.store->flushes(), 1);

  run.relaunch();
  // Cleared so that the counts checked below belong to the continued game alone, not to the first
  // entry into play above.
  setups = 0;
  laidOut.clear();
  // The intro has to run out before the title page and its button can be used. The empty list
  // checked next proves that 8, 5, 1 can later come only from the store.
  run.wait(kIntroMs);
  EXPECT_EQ(MyVar::array, List{}) << "a new process starts from the initial state";
  run.press("loadbtn");
  EXPECT_EQ(run.label(), "f2");
  // The shell is fetched anew after the relaunch; the earlier reference belongs to the launch
  // before it.
  game::Ads& b = run.shell();
  EXPECT_TRUE(MyVar::stone_taken && MyVar::pipe_hitted && MyVar::open9);
  // This flag was never set, so it guards against a continue that raises flags the save did not
  // hold.
  EXPECT_FALSE(MyVar::bone_taken);
  EXPECT_EQ(MyVar::MArr3, (List{"", 1, 2, 4}));
  EXPECT_EQ(MyVar::InwArr, (List{"", 6, 8, 18, 21, 22, 25, 36, 45, 50, 63, 69, 71}));
  EXPECT_EQ(MyVar::total, game::kItemCount);
  EXPECT_EQ(b.score, 70);
  EXPECT_EQ(b.timerunss, 10);
  EXPECT_EQ(b.min, "00");
  EXPECT_EQ(b.sec, "10");
  EXPECT_EQ(b.timeCnt, 123) << "continue keeps the saved countdown";
  EXPECT_TRUE(MyVar::monopen);
  EXPECT_TRUE(b.gametimeStart);
  // The first-entry setup ran on the saved room, laying out the restored list.
  EXPECT_TRUE(b.once);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(laidOut, (List{8, 5, 1}));
  EXPECT_EQ(run.audio.music, "bgSound");
  EXPECT_TRUE(run.runtime->timers().active(b.gid));
  EXPECT_TRUE(run.runtime->timers().active(b.tInt));
  EXPECT_FALSE(run.at("BlackTween").visible);
}

TEST(Continue, KeepsAMuteChosenBeforeWhereStartPlayTurnsSoundOn) {
  ShellRun run;
  // Root frame 6 is the room labelled f2, as 5 is f1.
  run.stores.store->set("lastFrame", std::int32_t{6});
  run.toTitle();
  // The mute is set after the title page is reached and before the press, so it is the continue
  // itself that must leave it alone.
  run.shell().ef_mut = true;
  run.press("loadbtn");
  EXPECT_EQ(run.label(), "f2");
  EXPECT_TRUE(run.shell().ef_mut);
  EXPECT_TRUE(run.shell().once);
  EXPECT_EQ(run.audio.music, "") << "a muted game started the music";
  EXPECT_EQ(run.audio.loopsStarted, 0);
  EXPECT_EQ(run.clip("menubg.bg_snd").currentFrame(), 2) << "the menu's speaker shows the mute";
}

// Each field is judged by itself: a value of the wrong type leaves that one at its initial value,
// while the room and the countdown beside it are still taken.
TEST(Continue, ADamagedRecordLeavesWhatItCannotReadAtTheStart) {
  ShellRun run;
  rt::Store& store = *run.stores.store;
  store.set("lastFrame", std::int32_t{5});
  store.set("score", std::string("lots"));
  store.set("array", std::string("8,5"));
  // The first two entries are good and only the last is not a spot. Dropping just that one would
  // give an empty string and 1, but the full starting list is expected instead.
  store.set("MArr2", rt::StoreList{std::string(), std::int32_t{1}, true});
  // An integer 1 does not pass for true, so the flag stays down.
  store.set("stone_taken", std::int32_t{1});
  store.set("timeCnt", std::int32_t{200});
  run.toTitle();
  run.press("loadbtn");
  EXPECT_EQ(run.label(), "f1");
  EXPECT_EQ(run.shell().score, 0);
  EXPECT_EQ(MyVar::array, List{});
  EXPECT_EQ(MyVar::MArr2, (List{"", 1, 2, 3, 4, 5})) << "a list with what is not a spot is rebuilt whole";
  EXPECT_FALSE(MyVar::stone_taken);
  EXPECT_EQ(run.shell().timeCnt, 200) << "a whole number is a number";
}

}  // namespace
