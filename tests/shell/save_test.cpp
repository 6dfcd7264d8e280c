// The whole save record as the shell writes and reads it: through the store on disk into a new
// process, damaged records that must still continue into a game a player can play, a record saved
// on the end page, again, and what the record must not hold.
#include <algorithm>
#include <functional>
#include <map>

#include "inventory/inventory.h"
#include "platform/store_sqlite.h"
#include "shell/ads_fields.h"
#include "tests/services/temp_dir.h"
#include "tests/shell/shell_run.h"
#include "state/item_count.h"

namespace {

using game::List;
using game::MyVar;
using rt::StoreList;
using rt::StoreValue;
using shelltest::kIntroMs;
using shelltest::ShellRun;
using Record = std::map<std::string, StoreValue>;

constexpr int kLibrary = 5;  // root frame of "f1", whose controller holds MArr2's five spots

// MyVar's saved fields as the record would hold them now.
Record myVarNow() {
  rt::MemoryStore store;
  game::writeRecord(store, game::myVarRecord());
  Record out;
  for (const std::string& k : store.keys()) out[k] = *store.get(k);
  return out;
}

Record storeContents(const rt::Store& store) {
  Record out;
  for (const std::string& k : store.keys()) out[k] = *store.get(k);
  return out;
}

// Plays into the library and gives the game a state worth saving; the spot 3 is left open.
void playIntoTheLibrary(ShellRun& run) {
  run.toMain();
  run.press("Right_btn");
  ASSERT_EQ(run.frame(), kLibrary);
  MyVar::stone_taken = MyVar::pipe_hitted = MyVar::open9 = MyVar::puzzlesolved1 = true;
  MyVar::array = {8, 5, 1};
  MyVar::MArr2 = {"", 1, 2, 3, 5};
  MyVar::MArr3 = {"", 1, 2, 4, 7};
  game::Ads& a = run.shell();
  a.score = 70;
  a.timerunss = 10;
  a.timeCnt = 123.5;
  a.min = "00";
  a.sec = "10";
  a.context().inventory->ans = 5;
  run.press("downclip.dor.d3");
  ASSERT_EQ(MyVar::TopCount, 3);
}

// A record saved in the library with nothing open, as the base of the damaged ones.
Record savedLibraryRecord() {
  ShellRun run;
  playIntoTheLibrary(run);
  run.press("downclip.Down_btn");
  game::saveFun(run.shell(), *MyVar::so);
  return storeContents(*run.stores.store);
}

// A fresh start on `record`, through the title page and a tap on continue.
void continueFrom(ShellRun& run, const Record& record) {
  for (const auto& [k, v] : record) run.stores.store->set(k, v);
  run.stores.store->flush();
  run.toTitle();
  run.press("loadbtn");
}

bool traced(const ShellRun& run, const std::string& text) {
  return std::any_of(run.traces.begin(), run.traces.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(SaveRecord, AWholeRecordComesBackThroughTheStoreOnDiskInANewProcess) {
  TempDir dir;
  Record myVarSaved;
  {
    ShellRun run;
    playIntoTheLibrary(run);
    myVarSaved = myVarNow();
    platform::SqliteStore disk(dir / "kestrel06.db", {});
    game::saveFun(run.shell(), disk);
    Record written = storeContents(disk);
    ASSERT_EQ(written.size(), game::myVarRecord().size() + game::adsRecord(run.shell()).size());
    for (const char* live : {"anothermov", "bgSndObj", "subSoundObj", "gid", "ZoomClip", "sizingMc",
                             "dummymovieclip", "cleartimer"})
      EXPECT_EQ(written.at(live), StoreValue(std::string())) << live;
    EXPECT_EQ(written.at("timeCnt"), StoreValue(123.5));
    EXPECT_EQ(written.at("min"), StoreValue(std::string("00")));
    EXPECT_EQ(written.at("clueArr"), StoreValue(StoreList{std::string()}));
    EXPECT_EQ(written.at("arr"), StoreValue(StoreList{}));
    EXPECT_EQ(written.at("ksk"), StoreValue(std::int32_t{0}));
  }

  // The next process reads the file anew.
  ShellRun run;
  Record onDisk = storeContents(platform::SqliteStore(dir / "kestrel06.db", {}));
  continueFrom(run, onDisk);
  EXPECT_EQ(run.frame(), kLibrary);
  EXPECT_EQ(myVarNow(), myVarSaved);
  game::Ads& b = run.shell();
  EXPECT_EQ(b.score, 70);
  EXPECT_EQ(b.timerunss, 10);
  EXPECT_EQ(b.timeCnt, 123.5);
  EXPECT_EQ(b.min, "00");
  EXPECT_EQ(b.sec, "10");
  EXPECT_EQ(b.context().inventory->ans, 5);
  EXPECT_FALSE(b.gameStatus);
  EXPECT_FALSE(traced(run, "save record")) << "a whole record is read without a word";
  // The open spot is open again, with the down button and without the arrows.
  EXPECT_TRUE(MyVar::HitClip);
  EXPECT_EQ(run.clip("downclip.dor.m3").currentFrame(), 2);
  EXPECT_TRUE(run.at("downclip.Down_btn").visible);
  EXPECT_FALSE(run.at("Right_btn").visible);
  // The inventory in slot order: the newest item on the first marker.
  const int items[] = {8, 5, 1};
  for (int k = 0; k < 3; ++k) {
    rt::DisplayObject& item = run.at("pannals.content.md" + std::to_string(items[k]));
    rt::DisplayObject& marker = run.at("pannals.content.nn" + std::to_string(k));
    EXPECT_EQ(item.x, marker.x) << "slot " << k;
    EXPECT_EQ(item.y, marker.y) << "slot " << k;
  }
}

TEST(SaveRecord, ADamagedRecordContinuesIntoAGameThatPlays) {
  const Record base = savedLibraryRecord();
  struct Case {
    const char* what;
    std::map<std::string, std::optional<StoreValue>> changes;  // nullopt: the key is gone
    const char* traceMentions;
    std::function<void(ShellRun&)> check;
  };
  const Case cases[] = {
      {"the item count at the largest integer", {{"total", std::int32_t{2147483647}}}, "total",
       [](ShellRun&) { EXPECT_EQ(MyVar::total, game::kItemCount); }},
      {"a countdown too large for any integer", {{"timeCnt", 1e300}}, "timeCnt",
       [](ShellRun& r) { EXPECT_EQ(r.shell().timeCnt, 300); }},
      {"a countdown below zero", {{"timeCnt", -5.0}}, "timeCnt", [](ShellRun& r) { EXPECT_EQ(r.shell().timeCnt, 300); }},
      {"inventory numbers outside the items and twice",
       {{"array", StoreList{std::int32_t{0}, std::int32_t{game::kItemCount + 1}, std::int32_t{5}, std::int32_t{5}, std::int32_t{8}}}},
       "array: 3 of its 5 entries", [](ShellRun&) { EXPECT_EQ(MyVar::array, (List{1})); }},
      // Rebuilt from the flags: of the items this record has picked up only the stone is not used.
      {"the inventory as a text", {{"array", std::string("8,5,1")}}, "rebuilt from the flags",
       [](ShellRun&) { EXPECT_EQ(MyVar::array, List{1}); }},
      {"spot numbers outside the controller",
       {{"MArr2", StoreList{std::string(), std::int32_t{9}, std::int32_t{1}, std::int32_t{1}, std::int32_t{-3}}}},
       "MArr2", [](ShellRun&) { EXPECT_EQ(MyVar::MArr2, (List{"", 1, 2, 3, 4, 5})); }},
      {"an open spot no room has", {{"TopCount", std::int32_t{99}}, {"HitClip", true}}, "TopCount",
       [](ShellRun&) { EXPECT_EQ(MyVar::TopCount, 0); }},
      {"an open spot retired while its view was open", {{"TopCount", std::int32_t{4}}, {"HitClip", true}},
       "not in its list", [](ShellRun& r) {
         EXPECT_EQ(MyVar::TopCount, 0);
         EXPECT_TRUE(r.at("Right_btn").visible);
         EXPECT_FALSE(r.at("downclip.Down_btn").visible);
       }},
      {"the open mark as a text", {{"HitClip", std::string("yes")}}, "HitClip",
       [](ShellRun&) { EXPECT_FALSE(MyVar::HitClip); }},
      {"a list where the score belongs", {{"score", StoreList{std::int32_t{70}}}}, "score",
       [](ShellRun& r) { EXPECT_EQ(r.shell().score, 0); }},
      {"a clock at the largest integer", {{"timerunss", std::int32_t{2147483647}}, {"score", std::int32_t{2147483647}}},
       "timerunss", [](ShellRun& r) {
         EXPECT_EQ(r.shell().timerunss, 0);
         EXPECT_EQ(r.shell().score, 0);
       }},
      {"a clock text that is not the clock's", {{"min", std::string("1e9")}, {"sec", std::string("75")}}, "sec",
       [](ShellRun& r) { EXPECT_EQ(r.shell().min + r.shell().sec, ""); }},
      {"a pressed item out of range", {{"ans", std::int32_t{500}}}, "ans", [](ShellRun& r) { EXPECT_EQ(r.shell().context().inventory->ans, 0); }},
      {"a pick-up flag as a number, its item held", {{"stone_taken", std::int32_t{1}}}, "item 1 is in the inventory",
       [](ShellRun&) { EXPECT_TRUE(MyVar::stone_taken); }},
      {"a use flag as a number", {{"pipe_hitted", std::int32_t{1}}}, "pipe_hitted",
       [](ShellRun&) { EXPECT_FALSE(MyVar::pipe_hitted); }},
      {"a key of a later build missing", {{"pipe_hitted", std::nullopt}}, "pipe_hitted",
       [](ShellRun&) { EXPECT_FALSE(MyVar::pipe_hitted); }},
      {"live references in any form",
       {{"anothermov", StoreList{std::int32_t{1}, StoreList{true}}}, {"gid", std::int32_t{77}}, {"ZoomClip", 2.5}},
       nullptr, [](ShellRun& r) { EXPECT_EQ(r.shell().context().inventory->anothermov.get(), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record record = base;
    for (const auto& [k, v] : c.changes) {
      if (v) record[k] = *v;
      else record.erase(k);
    }
    ShellRun run;
    continueFrom(run, record);
    ASSERT_EQ(run.frame(), kLibrary);
    if (c.traceMentions) {
      EXPECT_TRUE(traced(run, c.traceMentions));
    }
    c.check(run);
    // A game a player can go on with: touch works, a listed spot opens and closes, the arrows lead on.
    game::Ads& a = run.shell();
    EXPECT_TRUE(a.once);
    EXPECT_TRUE(a.mouseChildren) << "the input lock is off";
    ASSERT_FALSE(MyVar::HitClip);
    run.press("downclip.dor.d1");
    EXPECT_EQ(MyVar::TopCount, 1);
    EXPECT_EQ(run.clip("downclip.dor.m1").currentFrame(), 2);
    run.press("downclip.Down_btn");
    EXPECT_FALSE(MyVar::HitClip);
    run.press("Right_btn");
    EXPECT_EQ(run.label(), "f2");
    run.wait(3000);
  }
}

TEST(SaveRecord, AStoreHoldingOnlyTheRoomContinuesWithEverythingAtItsStart) {
  ShellRun run;
  playIntoTheLibrary(run);
  run.press("downclip.Down_btn");
  // Back to the title page in the same process, with the store as a new game's first room left it.
  run.stores.store->clear();
  run.stores.store->set("lastFrame", std::int32_t{kLibrary});
  run.shell().gotoAndStop("playpage");
  run.press("loadbtn");
  EXPECT_EQ(run.frame(), kLibrary);
  // Entering the room records it again; everything else is as a new game has it.
  EXPECT_EQ(MyVar::ZoomCount, "f1");
  MyVar::lastFrame = 0;
  MyVar::ZoomCount = "";
  Record now = myVarNow();
  MyVar::reset_fun();
  Record initial = myVarNow();
  EXPECT_EQ(now, initial);
  EXPECT_EQ(run.shell().score, 0);
  EXPECT_EQ(run.shell().timerunss, 0);
  // Every key of the record but the room.
  const size_t missing = game::myVarRecord().size() + game::adsRecord(run.shell()).size() - 1;
  EXPECT_TRUE(traced(run, std::to_string(missing) + " keys missing"));
}

TEST(SaveRecord, ARecordSavedOnTheEndPageContinuesInTheRoomOfTheFinalDoor) {
  ShellRun run;
  playIntoTheLibrary(run);
  run.press("downclip.Down_btn");
  MyVar::open14 = true;
  run.shell().gameStatus = true;  // as the final door leaves it
  run.shell().gotoAndStop("finalpages");
  game::saveFun(run.shell(), *MyVar::so);  // the application sent to the background there

  run.relaunch();
  run.wait(kIntroMs);
  ASSERT_EQ(run.clip("loadbtn").currentFrame(), 2);
  run.press("loadbtn");
  EXPECT_EQ(run.frame(), kLibrary);
  EXPECT_TRUE(MyVar::open14);
  EXPECT_TRUE(run.shell().gameStatus);
  const double countdown = run.shell().timeCnt;
  run.wait(3000);
  EXPECT_EQ(run.shell().timeCnt, countdown) << "a finished game runs no advert countdown";
}

TEST(SaveRecord, AgainLeavesAFreshGameAndAnEmptyStore) {
  ShellRun run;
  playIntoTheLibrary(run);
  game::saveFun(run.shell(), *MyVar::so);
  run.shell().gotoAndStop("finalpages");
  game::Ads& a = run.shell();
  const rt::TimerId countdown = a.tInt;
  a.playNow();
  EXPECT_EQ(run.label(), "playpage");
  EXPECT_EQ(run.stores.store->size(), 0u);
  EXPECT_FALSE(MyVar::stone_taken);
  EXPECT_EQ(MyVar::array, List{});
  EXPECT_EQ(MyVar::TopCount, 0);
  EXPECT_FALSE(MyVar::monopen);
  EXPECT_FALSE(a.once);
  EXPECT_FALSE(a.gametimeStart);
  EXPECT_EQ(a.score, 0);
  EXPECT_FALSE(run.runtime->timers().active(countdown));
  EXPECT_EQ(run.ads.calls.back(), "remove banner");
  EXPECT_EQ(run.clip("loadbtn").currentFrame(), 1);
  EXPECT_FALSE(run.at("loadbtn").hasListener(rt::EventType::Tap));
  run.relaunch();
  EXPECT_EQ(run.stores.store->size(), 0u) << "nothing of the finished game is left for the next start";
}

TEST(SaveRecord, TheRunningProgramsSwitchesAreNotStored) {
  ShellRun run;
  playIntoTheLibrary(run);
  MyVar::screenDismiss = MyVar::no_Clicked = true;
  game::saveFun(run.shell(), *MyVar::so);
  for (const char* key : {"so", "yes_Clicked", "no_Clicked", "screenDismiss", "monopen", "monVal", "Hint_clicked",
                          "once", "ef_mut", "gametimeStart"})
    EXPECT_FALSE(run.stores.store->get(key)) << key;

  // Continued in the same run, the switches keep their values; in a new one they start afresh.
  run.shell().gotoAndStop("playpage");
  run.press("loadbtn");
  EXPECT_TRUE(MyVar::screenDismiss);
  run.relaunch();
  run.wait(kIntroMs);
  run.press("loadbtn");
  EXPECT_EQ(run.frame(), kLibrary);
  EXPECT_FALSE(MyVar::screenDismiss) << "the walkthrough offer asks again after a new start";
  EXPECT_TRUE(MyVar::stone_taken);
}

TEST(SaveRecord, KeysOfAnotherBuildStayInTheStoreUntouched) {
  Record record = savedLibraryRecord();
  record["oldKey"] = StoreList{std::int32_t{1}, StoreList{std::string("x")}};
  record["flashlight_taken"] = true;
  ShellRun run;
  continueFrom(run, record);
  ASSERT_EQ(run.frame(), kLibrary);
  game::saveFun(run.shell(), *MyVar::so);
  EXPECT_EQ(run.stores.store->flushed().at("oldKey"), record["oldKey"]);
  EXPECT_EQ(run.stores.store->flushed().at("flashlight_taken"), StoreValue(true));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(MyVar::field("flashlight_taken")));
}

TEST(SaveRecord, AnItemSavedInFlightLandsInTheFirstSlotOnContinue) {
  ShellRun run;
  run.toMain();
  MyVar::stone_taken = true;
  run.game->context().inventory->subtakeInv(nullptr, 1);
  run.wait(500);
  ASSERT_FALSE(run.shell().mouseChildren) << "the pick-up holds the input lock";
  game::saveFun(run.shell(), *MyVar::so);

  run.relaunch();
  run.wait(kIntroMs);
  run.press("loadbtn");
  EXPECT_EQ(run.label(), "main");
  EXPECT_EQ(MyVar::array, List{1});
  EXPECT_TRUE(run.shell().mouseChildren);
  EXPECT_EQ(run.at("pannals.content.md1").y, run.at("pannals.content.nn0").y);
}

}  // namespace
