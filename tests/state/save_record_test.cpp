// MyVar's part of the save record: written and read back through the one field walk, through the
// real store on disk, and what a damaged or foreign record turns into.
#include "state/save_record.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/store_sqlite.h"
#include "rooms/room_table.h"
#include "tests/services/temp_dir.h"
#include "state/item_count.h"

namespace game {
namespace {

using rt::StoreList;
using rt::StoreValue;

// Every saved field as the record would hold it now.
std::map<std::string, StoreValue> snapshot() {
  // Goes through writeRecord, so two snapshots compare what would be saved and not the fields
  // directly; unsaved switches never show up in it.
  rt::MemoryStore store;
  writeRecord(store, myVarRecord());
  std::map<std::string, StoreValue> out;
  for (const std::string& k : store.keys()) out[k] = *store.get(k);
  return out;
}

// A game well under way: every saved field away from its initial value where its check allows.
void playedGame() {
  // Flags with a stricter check stay as they are, since a set value there might be refused when
  // the record is read back.
  for (const FieldInfo& f : MyVar::fields())
    if (bool* const* b = std::get_if<bool*>(&f.ref); b && f.check.kind == FieldCheck::Kind::Any) **b = true;
  MyVar::lastFrame = 9;
  MyVar::ZoomCount = "f5";
  MyVar::TopCount = 3;
  // Each spot list keeps its empty text at index 0. After it, entries may be fewer or in another
  // order than at the start, and the record still reads back undamaged.
  MyVar::MArr1 = {"", 8, 2};
  MyVar::MArr2 = {""};
  MyVar::MArr3 = {"", 1, 8, 7};
  MyVar::MArr6 = {"", 4, 3, 2, 1};
  // Deliberately unsorted, so a comparison notices when writing or reading changes the slot order.
  MyVar::array = {72, 1, 38, 5};
}

// MyVar's fields are static, so they are reset on both sides of each test; the tests rely on
// starting from the initial values.
class SaveRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { MyVar::reset_fun(); }
  void TearDown() override { MyVar::reset_fun(); }
};

TEST_F(SaveRecordTest, EveryFieldComesBackFromTheStoreOnDisk) {
  TempDir dir;
  playedGame();
  const auto played = snapshot();
  ASSERT_EQ(played.size(), myVarRecord().size());
  {
    // The inner scope destroys this store before the same file is opened again below, so the
    // second store has to take its values from disk.
    platform::SqliteStore store(dir / "kestrel06.db", {});
    // A key that no record field owns; both writing and reading the record must leave it in place.
    store.set("fromAnotherBuild", StoreList{std::int32_t{1}, std::string("x")});
    writeRecord(store, myVarRecord());
    ASSERT_TRUE(store.flush());
  }
  // Without this reset the played values would still be in memory, and a read that did nothing
  // would pass.
  MyVar::reset_fun();
  platform::SqliteStore again(dir / "kestrel06.db", {});  // as the next start of the game opens it
  LoadReport report;
  readRecord(again, myVarRecord(), report);
  EXPECT_TRUE(report.missing.empty());
  // The streamed part is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(report.damaged.empty()) << report.damaged.front();
  EXPECT_EQ(snapshot(), played);
  EXPECT_EQ(MyVar::array, (List{72, 1, 38, 5})) << "slot order";
  EXPECT_EQ(MyVar::MArr3, (List{"", 1, 8, 7}));
  EXPECT_EQ(again.get("fromAnotherBuild"), StoreValue(StoreList{std::int32_t{1}, std::string("x")}));
}

TEST_F(SaveRecordTest, AMissingKeyGivesItsFieldTheInitialValueAndLeavesTheSwitches) {
  // Taken before playedGame changes anything, so it holds the values a missing key must fall back
  // to.
  const auto initial = snapshot();
  playedGame();
  MyVar::screenDismiss = MyVar::monopen = true;
  rt::MemoryStore store;
  store.set("lastFrame", std::int32_t{6});  // a room entered, the game ended before any save
  store.set("oldSetting", std::string("kept"));
  LoadReport report;
  readRecord(store, myVarRecord(), report);

  // Reading replaces the played values too: a field whose key is absent returns to its initial
  // value and does not keep what was in memory.
  auto expected = initial;
  expected["lastFrame"] = std::int32_t{6};
  EXPECT_EQ(snapshot(), expected);
  const size_t missing = myVarRecord().size() - 1;  // every key but lastFrame
  EXPECT_EQ(report.missing.size(), missing);
  EXPECT_TRUE(report.damaged.empty());
  ASSERT_EQ(report.traceLines().size(), 1u) << "one line names every missing key";
  EXPECT_NE(report.traceLines()[0].find(std::to_string(missing) + " keys missing"), std::string::npos);
  EXPECT_TRUE(MyVar::screenDismiss && MyVar::monopen) << "the running program's switches are not in the record";
  EXPECT_EQ(store.get("oldSetting"), StoreValue(std::string("kept")));
}

TEST_F(SaveRecordTest, EveryKeyOfTheWrongTypeIsTakenAsMissing) {
  const auto initial = snapshot();
  playedGame();
  const auto played = snapshot();
  for (const RecordField& f : myVarRecord()) {
    // The live reference accepts a stored value of another type without reporting damage, so it
    // has no wrong type to try here.
    if (std::holds_alternative<LiveRef>(f.target)) continue;
    // A value of another type than the field's: a list for a flag, a flag for anything else.
    StoreValue wrong = std::holds_alternative<bool*>(f.target) ? StoreValue(StoreList{true}) : StoreValue(true);
    // A fresh store for each field keeps the damage to a single key, so exactly one report line is
    // due and every other field must come back as played.
    rt::MemoryStore store;
    for (const auto& [key, value] : played) store.set(key, value);
    store.set(f.key, wrong);
    LoadReport report;
    readRecord(store, myVarRecord(), report);
    auto expected = played;
    expected[f.key] = initial.at(f.key);
    EXPECT_EQ(snapshot(), expected) << f.key;
    ASSERT_EQ(report.damaged.size(), 1u) << f.key;
    // rfind with position 0 matches only at the start, so the line must open with the key and a
    // colon.
    EXPECT_EQ(report.damaged[0].rfind(f.key + ":", 0), 0u) << report.damaged[0];
  }
}

TEST_F(SaveRecordTest, ValuesOutsideWhatTheirFieldHoldsAreTakenAsMissing) {
  struct Case {
    const char* key;
    StoreValue stored;
    FieldRef field;
    std::variant<int, Text, List> expected;
    // Whether the stored value counts as damage and so adds a line to the report; false marks
    // values that are accepted.
    bool traced;
  };
  const StoreValue nested = StoreList{StoreList{StoreList{std::int32_t{1}}}};
  // A refused value gives way to the field's initial value as a whole. The mixed array holds a
  // usable 5, yet the result is an empty list and not a filtered one; MArr3 likewise returns to
  // its initial list, which has no 7. Numbers are judged by value and not by stored type: 8.0 is
  // read as frame 8, while 5.5 is refused.
  const Case cases[] = {
      {"lastFrame", std::int32_t{3}, &MyVar::lastFrame, 0, true},
      {"lastFrame", std::int32_t{12}, &MyVar::lastFrame, 0, true},
      {"lastFrame", std::int32_t{2147483647}, &MyVar::lastFrame, 0, true},
      {"lastFrame", 5.5, &MyVar::lastFrame, 0, true},
      {"lastFrame", 1e300, &MyVar::lastFrame, 0, true},
      {"lastFrame", 8.0, &MyVar::lastFrame, 8, false},
      {"TopCount", std::int32_t{9}, &MyVar::TopCount, 0, true},
      {"TopCount", std::int32_t{-1}, &MyVar::TopCount, 0, true},
      {"ZoomCount", std::string("f8"), &MyVar::ZoomCount, Text(""), true},
      {"ZoomCount", std::string("f7"), &MyVar::ZoomCount, Text("f7"), false},
      {"total", std::int32_t{2147483647}, &MyVar::total, game::kItemCount, true},
      {"total", std::int32_t{0}, &MyVar::total, game::kItemCount, true},
      {"Ntotal", std::int32_t{46}, &MyVar::Ntotal, 46, false},
      {"down_num", std::int32_t{5}, &MyVar::down_num, 0, true},
      {"InwArr", StoreList{std::string(), std::int32_t{999}}, &MyVar::InwArr,
       List{"", 6, 8, 18, 21, 22, 25, 36, 45, 50, 63, 69, 71}, true},
      {"array",
       StoreList{std::int32_t{5}, std::int32_t{0}, std::int32_t{73}, std::int32_t{5}, std::string("8"), true, nested,
                 1e300, 8.0, std::int32_t{-2147483647 - 1}},
       &MyVar::array, List{}, true},
      {"array", StoreList{std::int32_t{72}, std::int32_t{1}}, &MyVar::array, List{72, 1}, false},
      {"MArr3", StoreList{std::string(), std::int32_t{7}, std::int32_t{9}, std::int32_t{3}, std::int32_t{3}, std::int32_t{0}},
       &MyVar::MArr3, List{"", 1, 2, 3, 4, 5, 6, 8}, true},
      {"MArr6", StoreList{std::string(), std::int32_t{5}, std::int32_t{1}}, &MyVar::MArr6, List{"", 1, 2, 3, 4}, true},
      {"MArr1", StoreList{std::int32_t{1}, std::int32_t{2}}, &MyVar::MArr1, List{"", 1, 2, 3, 4, 5, 6, 7, 8}, true},
      {"MArr1", StoreList{}, &MyVar::MArr1, List{"", 1, 2, 3, 4, 5, 6, 7, 8}, true},
      {"MArr2", StoreList{std::string()}, &MyVar::MArr2, List{""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + rt::encodeStoreValue(c.stored));
    // Played values come first so that a fallback can be seen: a refused lastFrame has to move
    // from 9 to 0, not merely stay at 0.
    playedGame();
    rt::MemoryStore store;
    writeRecord(store, myVarRecord());
    store.set(c.key, c.stored);
    LoadReport report;
    readRecord(store, myVarRecord(), report);
    // The pointer type held in field selects the comparison. The expected value must be of the
    // matching type, as std::get throws on any other.
    std::visit(
        [&](auto p) {
          using P = decltype(p);
          if constexpr (std::is_same_v<P, int*>) EXPECT_EQ(*p, std::get<int>(c.expected));
          else if constexpr (std::is_same_v<P, Text*>) EXPECT_EQ(*p, std::get<Text>(c.expected));
          else if constexpr (std::is_same_v<P, List*>) EXPECT_EQ(*p, std::get<List>(c.expected));
          else FAIL() << "no case for this field type";
        },
        c.field);
    EXPECT_EQ(report.damaged.size(), c.traced ? 1u : 0u);
  }
}

TEST_F(SaveRecordTest, TheLiveReferenceIsWrittenEmptyAndAcceptedInAnyForm) {
  MyVar::lastFrame = 4;
  rt::MemoryStore store;
  writeRecord(store, myVarRecord());
  EXPECT_EQ(store.get("ZoomClip"), StoreValue(std::string()));
  // Whatever was stored, including a number or a nested list, the reference ends up null and
  // nothing is reported as damaged.
  for (const StoreValue& v : {StoreValue(std::int32_t{4}), StoreValue(StoreList{StoreList{true}}), StoreValue(1e300)}) {
    store.set("ZoomClip", v);
    LoadReport report;
    readRecord(store, myVarRecord(), report);
    EXPECT_TRUE(report.damaged.empty()) << report.damaged.front();
    EXPECT_EQ(MyVar::ZoomClip.get(), nullptr);
  }
}

TEST_F(SaveRecordTest, ContinueIsOfferedOnlyForARoomFrame) {
  struct Case {
    StoreValue stored;
    int frame;
  };
  // Frames 4 and 11 are accepted while their neighbours 3 and 12 give 0, the result that means
  // there is no room to continue in. A whole double such as 8.0 counts as its frame; texts, flags
  // and lists do not, even when they contain a 5.
  const Case cases[] = {{std::int32_t{4}, 4},  {std::int32_t{11}, 11}, {8.0, 8},          {std::int32_t{1}, 0},
                        {std::int32_t{3}, 0},  {std::int32_t{12}, 0},  {std::int32_t{13}, 0}, {-1e300, 0},
                        {std::string("5"), 0}, {true, 0},              {StoreList{std::int32_t{5}}, 0}};
  for (const Case& c : cases) {
    rt::MemoryStore store;
    store.set("lastFrame", c.stored);
    EXPECT_EQ(savedRoomFrame(store), c.frame) << rt::encodeStoreValue(c.stored);
  }
  EXPECT_EQ(savedRoomFrame(rt::MemoryStore{}), 0);
}

TEST(SaveRecordTables, TheRecordKnowsTheRoomsAsTheRoomTableDoes) {
  // The checks' room labels, frames and spot counts are the rooms' own, room for room and list for list.
  for (const rooms::RoomInfo& room : rooms::kRooms) {
    // Starts each room from the initial values, so a refused label or frame shows as an empty text
    // or 0 and not as the previous room's value.
    MyVar::reset_fun();
    rt::MemoryStore store;
    store.set("ZoomCount", std::string(room.label));
    store.set("lastFrame", std::int32_t{room.frame});
    LoadReport report;
    readRecord(store, myVarRecord(), report);
    EXPECT_EQ(MyVar::ZoomCount, room.label);
    EXPECT_EQ(MyVar::lastFrame, room.frame) << room.label;
    EXPECT_TRUE(report.damaged.empty()) << room.label;
  }
  MyVar::reset_fun();
  for (const rooms::SpotListInfo& list : rooms::kSpotLists) {
    const std::string key = "MArr" + std::to_string(list.list);
    const auto& record = myVarRecord();
    auto f = std::find_if(record.begin(), record.end(), [&](const RecordField& r) { return r.key == key; });
    // Has to stop the test here, because the lines below dereference the iterator.
    ASSERT_NE(f, record.end()) << key;
    EXPECT_EQ(f->check.kind, FieldCheck::Kind::SpotList) << key;
    // The check's upper bound must equal the room's spot count, so a change to the number of spots
    // in a list needs the same change in the field's check.
    EXPECT_EQ(f->check.hi, list.spotCount) << key;
  }
}

}  // namespace
}  // namespace game
