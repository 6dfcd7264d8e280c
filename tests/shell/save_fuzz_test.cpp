// Random and mutated save records fed to continue, then a few touches: the game must neither crash
// nor hold a value its fields cannot take. Seeded, so a failure repeats; ESCAPE_FUZZ_ROUNDS and
// ESCAPE_FUZZ_SEED run it longer or from another seed.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>

#include "shell/ads_fields.h"
#include "tests/shell/shell_run.h"
#include "state/item_count.h"

namespace {

using game::MyVar;
using rt::StoreList;
using rt::StoreValue;
using shelltest::ShellRun;

// Makes save records from a seeded generator, loads them into a running game and checks that its
// fields stay within their limits. A record is either a damaged copy of one the game wrote or is
// made up from the same keys. Each round loads ten records directly, then continues from one more,
// touches the stage at random and reads back what the game saves. All rounds share one ShellRun,
// so a round starts from whatever state the last one left.
int fromEnv(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Every draw comes from the one generator, so the order of calls decides the records: an added or
// removed draw changes everything after it for the same seed.
class RecordFuzzer {
 public:
  explicit RecordFuzzer(unsigned seed) : rng_(seed) {}

  // n must be at least 1, because the range runs from 0 to n - 1.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }

  StoreValue value(int depth = 0) {
    static const std::int32_t ints[] = {0, 1, -1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 46, 59, 60, 72, 73, 100, 300,
                                        std::numeric_limits<std::int32_t>::max(),
                                        std::numeric_limits<std::int32_t>::min()};
    static const double numbers[] = {0.5, 5.0, 300.0, 300.5, -0.0, 1e300, -1e300, 4.9e-324,
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN(), 2147483648.0};
    static const char* const texts[] = {"", "main", "f7", "f9", "00", "59", "60", "007", "1e9", "x", "-1", " 5"};
    // Below depth 3 the draws 5 and 6 both make a list, 2 chances in 7. From depth 3 on only the
    // five plain kinds can be drawn, which ends the nesting.
    switch (below(depth < 3 ? 7 : 5)) {
      case 0: return chance(50);
      case 1: return ints[below(std::size(ints))];
      case 2: return std::int32_t(std::uniform_int_distribution<std::int32_t>()(rng_));
      case 3: return numbers[below(std::size(numbers))];
      case 4: return chance(95) ? std::string(texts[below(std::size(texts))]) : std::string(300, 'f');
      default: {
        StoreList list;
        // The spot lists begin with an empty text, so many lists get one and pass for real ones at
        // their first entry.
        if (chance(60)) list.emplace_back(std::string());
        // Up to 13 more entries, mostly integers from -3 to 76, the rest values of any kind one
        // level deeper.
        for (int n = below(14); n > 0; --n) list.push_back(chance(70) ? StoreValue(std::int32_t(below(80) - 3)) : value(depth + 1));
        return list;
      }
    }
  }

  // A record the game wrote, with a few keys damaged, dropped or replaced.
  std::map<std::string, StoreValue> mutated(std::map<std::string, StoreValue> record, const std::vector<std::string>& keys) {
    // One to eight changes. The same key can be drawn again, so fewer keys than changes may end up
    // damaged.
    for (int n = 1 + below(8); n > 0; --n) {
      const std::string& key = keys[below(static_cast<int>(keys.size()))];
      switch (below(4)) {
        case 0: record.erase(key); break;
        case 1: record[key] = value(); break;
        case 2:
          // Indexing creates the key again if an earlier change erased it; anything but a filled
          // list is then replaced as a whole.
          if (StoreList* l = std::get_if<StoreList>(&record[key].v); l && !l->empty()) {
            l->push_back((*l)[below(static_cast<int>(l->size()))]);  // an entry twice
            l->insert(l->begin(), value(2));
          } else {
            record[key] = value();
          }
          break;
        default:
          // Turns an integer into a double that no longer fits the field: 10 becomes either 10.5
          // or 10000000010.
          if (const auto* i = record[key].asInt()) record[key] = double(*i) + (chance(50) ? 0.5 : 1e10);
          else record[key] = value();
      }
    }
    return record;
  }

  std::map<std::string, StoreValue> random(const std::vector<std::string>& keys) {
    std::map<std::string, StoreValue> record;
    for (const std::string& key : keys)
      if (chance(50)) record[key] = value();
    // Set after the loop, so it replaces any lastFrame drawn there, with a frame from 4 to 11.
    if (chance(70)) record["lastFrame"] = std::int32_t(4 + below(8));
    static const char* const foreign[] = {"oldKey", "", "MArr9", "lastframe", "flashlight_taken"};
    record[foreign[below(std::size(foreign))]] = value();
    return record;
  }

 private:
  std::mt19937 rng_;
};

// What no record may put into the game, whatever it held.
void expectSoundFields(game::Ads& ads) {
  EXPECT_EQ(MyVar::total, game::kItemCount);
  EXPECT_GE(MyVar::TopCount, 0);
  EXPECT_LE(MyVar::TopCount, 8);
  std::set<int> held;
  for (const game::ListItem& item : MyVar::array) {
    const int* n = std::get_if<int>(&item);
    ASSERT_TRUE(n);
    // The insert reports false for a number already held, so a duplicate fails here just as one
    // out of range does.
    EXPECT_TRUE(*n >= 1 && *n <= game::kItemCount && held.insert(*n).second) << *n;
  }
  const game::List* spots[] = {&MyVar::MArr1, &MyVar::MArr2, &MyVar::MArr3, &MyVar::MArr4,
                               &MyVar::MArr5, &MyVar::MArr6, &MyVar::MArr7, &MyVar::MArr8};
  for (const game::List* list : spots) {
    // Must stop the check on an empty list, since the next line reads its first entry.
    ASSERT_FALSE(list->empty());
    EXPECT_EQ((*list)[0], game::ListItem(std::string()));
    for (size_t i = 1; i < list->size(); ++i) EXPECT_TRUE(std::holds_alternative<int>((*list)[i]));
  }
  EXPECT_TRUE(std::isfinite(ads.timeCnt));
  EXPECT_GE(ads.timeCnt, 0);
  EXPECT_LE(ads.timeCnt, 300);
  EXPECT_GE(ads.score, 0);
  EXPECT_GE(ads.timerunss, 0);
}

TEST(SaveRecordFuzz, RandomAndDamagedRecordsNeitherCrashNorPutNonsenseIntoTheGame) {
  const unsigned seed = static_cast<unsigned>(fromEnv("ESCAPE_FUZZ_SEED", 20261224));
  const int rounds = fromEnv("ESCAPE_FUZZ_ROUNDS", 30);
  RecordFuzzer fuzz(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  ShellRun run;
  run.toMain();
  run.press("Right_btn");
  MyVar::array = {8, 5, 1};
  MyVar::stone_taken = true;
  game::saveFun(run.shell(), *MyVar::so);
  // A copy, so clearing the store in the rounds leaves the base record whole.
  const std::map<std::string, StoreValue> base = run.stores.store->flushed();
  std::vector<std::string> keys;
  for (const game::RecordField& f : game::myVarRecord()) keys.push_back(f.key);
  for (const game::RecordField& f : game::adsRecord(run.shell())) keys.push_back(f.key);
  rt::Store& store = *run.stores.store;

  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Many records only loaded: cheap, and they reach every check.
    for (int i = 0; i < 10; ++i) {
      auto record = fuzz.chance(50) ? fuzz.mutated(base, keys) : fuzz.random(keys);
      store.clear();
      for (const auto& [k, v] : record) store.set(k, v);
      game::loadFun(run.shell(), store);
      expectSoundFields(run.shell());
    }

    // One continued from the title page as a player would, then played on a little.
    auto record = fuzz.chance(70) ? fuzz.mutated(base, keys) : fuzz.random(keys);
    store.clear();
    for (const auto& [k, v] : record) store.set(k, v);
    game::Ads& ads = run.shell();
    // When the last round ended on the title page, leaving it first makes the next line enter it
    // anew, with loadbtn set from the record just stored.
    if (run.frame() == game::Ads::kTitleFrame) ads.gotoAndStop(game::Ads::kInstructionsFrame);
    ads.gotoAndStop(game::Ads::kTitleFrame);
    ads.EnabledFunc();  // a pick-up cut short by the jump home would still hold the lock
    // Frame 2 of loadbtn means that continue is offered. A record that does not earn it is loaded
    // directly and one of eight room frames is entered, so its values still meet the touches.
    if (run.clip("loadbtn").currentFrame() == 2) {
      run.press("loadbtn");
      ASSERT_TRUE(game::Ads::isRoomFrame(run.frame()));
    } else {
      game::loadFun(ads, store);
      ads.gotoAndStop(game::Ads::kFirstRoomFrame + fuzz.below(8));
    }
    expectSoundFields(ads);
    for (int touch = 0; touch < 6; ++touch) {
      const double x = fuzz.below(800), y = fuzz.below(480);
      run.runtime->pointerDown(x, y);
      run.runtime->tick();
      run.runtime->pointerUp(x, y);
      run.wait(50 + fuzz.below(600));
    }
    // What the game writes now, it reads back without a fault.
    if (ads.once) {
      game::saveFun(ads, store);
      game::LoadReport report;
      game::readRecord(store, game::myVarRecord(), report);
      game::readRecord(store, game::adsRecord(ads), report);
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(report.damaged.empty()) << report.damaged.front();
    }
  }
}

}  // namespace
