// Saved games taken at several stages of a whole play, each damaged in a field that the other
// fields imply (the inventory, a spot list, a progress flag): continuing mends the field from the
// others, and escape-solve finds a way to the end page from every one of them. Along the same play,
// what the flags imply is checked against what the game holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "app/solve/session.h"
#include "app/solve/solver.h"
#include "platform/store_sqlite.h"
#include "shell/ads.h"
#include "shell/record_repair.h"
#include "state/my_var.h"

namespace {

namespace fs = std::filesystem;
using rt::StoreList;
using rt::StoreValue;
using solve::Snapshot;
using solve::SolveResult;

// A folder of its own for each use, removed with the object. Declare it before the session or
// store that works in it, so that the session is destroyed, and its files closed, before the
// folder is deleted.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("escape-damaged-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(path);
  }
  ~TempDir() {
    // The form with an error code does not throw when a file cannot be removed, as an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The cast to a reference throws std::bad_cast if the root is of another class, so a caller never
// gets a null.
game::Ads& adsOf(solve::Session& s) { return dynamic_cast<game::Ads&>(*s.context().rt().root()); }

// The whole numbers of a stored list from position `from` on. Entries of other types are skipped
// and a value that is no list gives an empty result: {"", 3, 5} from 1 gives {3, 5}.
std::vector<int> numbers(const StoreValue& v, size_t from = 0) {
  std::vector<int> out;
  if (const StoreList* l = v.asList())
    for (size_t i = from; i < l->size(); ++i)
      if (const auto* n = (*l)[i].asInt()) out.push_back(int{*n});
  return out;
}

// The same for a list of the running game, so that a live field and a saved one can be compared in
// one form.
std::vector<int> numbers(const game::List& list, size_t from = 0) {
  std::vector<int> out;
  for (size_t i = from; i < list.size(); ++i)
    if (const int* n = std::get_if<int>(&list[i])) out.push_back(*n);
  return out;
}

// For comparing inventories, where neither the order of the items nor a repeated one should count.
std::set<int> asSet(const std::vector<int>& v) { return {v.begin(), v.end()}; }

// Puts the empty text in front that the game's own spot lists start with, so that only the spots
// are damaged and not the shape: {99} becomes {"", 99}.
StoreValue spotList(std::vector<StoreValue> spots) {
  spots.insert(spots.begin(), std::string());
  return StoreList(spots.begin(), spots.end());
}

// The new game's solution played again step by step, with the record after each step of progress.
// At each, the inventory and the spot lists are what the flags imply.
class DamagedRecords : public ::testing::Test {
 protected:
  // Solving and replaying the game is slow, so it is done once and all the tests of the class
  // share the stages. A failed ASSERT leaves only this function, and the stages collected so far
  // stay as they are.
  static void SetUpTestSuite() {
    const SolveResult solution = solve::solveGame({});
    ASSERT_EQ(solution.outcome, SolveResult::Outcome::Solved) << solution.message;
    TempDir dir;
    solve::Session play(dir.path);
    ASSERT_TRUE(play.enter());
    game::Ads& ads = adsOf(play);
    // Built once for the whole replay: it describes the game's rooms and items, while the progress
    // is read from the game's current state at each stage.
    const game::RepairData data =
        game::repairData(ads.context().ports, ads.context().itemLinks, play.context().rt().library(), ads.symbol().name);
    ASSERT_EQ(data.problems, std::vector<std::string>{});
    for (const solve::Step& step : solution.steps) {
      for (const std::string& line : step.lines) play.run(line);
      play.settle();
      // A step without progress adds no stage, and at the end page there is no way left to go that
      // a damaged record could block.
      if (!step.progress || play.atEnd()) continue;
      SCOPED_TRACE(solve::describe(step));
      // The flags tell which items are held but not in what order they were picked up, so the two
      // sides are compared as sets.
      EXPECT_EQ(asSet(game::impliedInventory(data)), asSet(numbers(game::MyVar::array)));
      for (int n = 1; n <= 8; ++n) {
        // The field is looked up by name, MArr1 to MArr8, and read from position 1 to pass over
        // its leading text. Unlike the inventory, the spots must also agree in order.
        game::FieldRef ref = game::MyVar::field("MArr" + std::to_string(n));
        EXPECT_EQ(game::impliedSpots(data, n), numbers(**std::get_if<game::List*>(&ref), 1)) << "MArr" << n;
      }
      stages_.push_back(play.snapshot());
    }
    // The tests pick stages by flags and by position in the play, so a replay that recorded next
    // to nothing must fail here.
    ASSERT_GT(stages_.size(), 20u);
  }
  static void TearDownTestSuite() { stages_.clear(); }

  // The first record of the play that `holds`.
  static const Snapshot& stageWhere(const std::function<bool(const Snapshot&)>& holds) {
    // The stages are in the order of play, so this is the earliest one that fits: adding a flag to
    // a condition can only move the choice later.
    auto it = std::find_if(stages_.begin(), stages_.end(), holds);
    if (it == stages_.end()) throw std::runtime_error("no stage of the play is like that");
    return *it;
  }

  static std::vector<Snapshot> stages_;
};

std::vector<Snapshot> DamagedRecords::stages_;

bool isSet(const Snapshot& s, const std::string& flag) {
  // A flag missing from the record counts as not set, so any stage can be asked about any flag.
  auto it = s.find(flag);
  return it != s.end() && it->second == StoreValue(true);
}
// Needs a record that has its inventory, since at() throws without one; it is used on saved
// stages, not on damaged ones.
bool holdsItem(const Snapshot& s, int item) {
  const std::vector<int> held = numbers(s.at("array"));
  return std::count(held.begin(), held.end(), item) > 0;
}

// The store must carry the game's own name to be found when the game starts. It is flushed and its
// factory gone on return, so a session can then open the same folder.
void writeRecord(const fs::path& dir, const Snapshot& record) {
  platform::SqliteStoreFactory stores(dir, [](const std::string&) {});
  rt::Store& store = stores.open(game::MyVar::kStoreName);
  store.clear();
  for (const auto& [key, value] : record) store.set(key, value);
  stores.flushAll();
}

// Each case is checked in two ways: a session continues the damaged record and its fields are
// compared with the saved ones, and then the solver must reach the end from the same folder.
TEST_F(DamagedRecords, EachIsMendedFromTheOtherFieldsAndLeadsToTheEndPage) {
  using Damage = std::map<std::string, std::optional<StoreValue>>;  // nullopt: the key is gone
  struct Case {
    const char* what;
    std::function<bool(const Snapshot&)> stage;
    std::function<Damage(const Snapshot&)> damage;
    bool recovered;  // every damaged field comes back as it was saved (the inventory as a set)
  };
  // The solver's time grows with the way left to go: most records are of the last third of the
  // game, where each field has most to say.
  auto after = [](std::vector<const char*> flags) {
    // The flags are captured by copy because the condition is kept in the table long after this
    // call has returned.
    return [flags](const Snapshot& s) { return std::all_of(flags.begin(), flags.end(), [&](const char* f) { return isSet(s, f); }); };
  };
  auto with = [](const char* key, StoreValue v) { return [key, v](const Snapshot&) { return Damage{{key, v}}; }; };
  auto extended = [](int extra) {
    return [extra](const Snapshot& s) {
      StoreList items = *s.at("array").asList();
      items.push_back(std::int32_t{extra});
      return Damage{{"array", StoreValue(items)}};
    };
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each entry taken singly is a valid item number, 1 to 72; only the count of 73 and the second 1
  // are impossible.
  StoreList all73;
  for (int i = 1; i <= 72; ++i) all73.push_back(std::int32_t{i});
  all73.push_back(std::int32_t{1});

  const Case cases[] = {
      {"the inventory as the number 0", after({"puzzlesolved4"}), with("array", std::int32_t{0}), true},
      {"the inventory as 0.5", after({"open13"}), with("array", 0.5), true},
      {"the inventory as not a number", after({"k3_hitted"}), with("array", nan), true},
      {"the inventory with an item above 72", after({"puzzlesolved3"}), extended(99), true},
      {"the inventory with an item twice", after({"tools6_hitted"}),
       [](const Snapshot& s) {
         StoreList items = *s.at("array").asList();
         items.push_back(items.front());
         return Damage{{"array", StoreValue(items)}};
       },
       true},
      {"the inventory of 73 items", after({"puzzlesolved3", "puzzlesolved4"}), with("array", all73), true},
      {"the inventory as texts", after({"puzzlesolved4"}),
       [](const Snapshot& s) {
         StoreList texts;
         // Same items, wrong type: an inventory of 3 and 5 becomes the texts "3" and "5".
         for (int n : numbers(s.at("array"))) texts.push_back(std::to_string(n));
         return Damage{{"array", StoreValue(texts)}};
       },
       true},
      {"the inventory gone", after({"gold_taken"}), [](const Snapshot&) { return Damage{{"array", std::nullopt}}; }, true},
      {"the music room's spots as a spot no room has", after({"k2_hitted", "puzzlesolved4"}), with("MArr3", spotList({std::int32_t{99}})),
       true},
      {"the music room's spots as texts", after({"puzzlesolved1", "puzzlesolved4"}),
       with("MArr3", spotList({std::string("2"), std::string("3"), std::string("4"), std::string("5")})), true},
      {"the observatory's spots as texts", after({"puzzlesolved4"}),
       with("MArr8", spotList({std::string("1"), std::string("2")})), true},
      {"the entrance hall's spots gone, early in the game", after({"tools_hitted"}),
       [](const Snapshot&) { return Damage{{"MArr1", std::nullopt}}; }, true},
      {"the bolt cutter's use as -1 with the cutter used up", after({"cutter_hitted", "puzzlesolved4"}),
       with("cutter_hitted", std::int32_t{-1}), true},
      {"the knife's last use as -1, the knife gone",
       after({"nife1_hitted", "nife2_hitted", "nife3_hitted", "nife4_hitted", "nife5_hitted", "nife6_hitted",
              "nife7_hitted", "puzzlesolved4"}),
       with("nife6_hitted", std::int32_t{-1}), true},
      {"the gold bar's use in a form no flag has, the bar held",
       [](const Snapshot& s) { return holdsItem(s, 72); }, with("gold_hitted", std::string("yes")), true},
      {"the gold bar's pick-up gone, the bar held", [](const Snapshot& s) { return holdsItem(s, 72); },
       [](const Snapshot&) { return Damage{{"gold_taken", std::nullopt}}; }, true},
      {"the tile puzzle's solution as a number, its spot retired", after({"magnut_hitted", "puzzlesolved4"}),
       with("puzzlesolved1", std::int32_t{1}), true},
      {"the inventory, a spot list and a flag at once", after({"k2_hitted", "puzzlesolved4"}),
       [nan](const Snapshot&) {
         // With three linked fields lost together the old values are not expected back, so this
         // case skips the comparison and asks only that the game can still be finished.
         return Damage{{"array", nan}, {"MArr3", spotList({std::string("")})}, {"k2_hitted", std::int32_t{2}}};
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot& saved = stageWhere(c.stage);
    // A copy, because the stages are shared by all the cases and tests.
    Snapshot damaged = saved;
    const Damage damage = c.damage(saved);
    for (const auto& [key, value] : damage) {
      if (value) damaged[key] = *value;
      else damaged.erase(key);
    }
    TempDir dir;
    writeRecord(dir.path, damaged);
    if (c.recovered) {
      solve::Session resumed(dir.path);
      ASSERT_TRUE(resumed.enter());
      ASSERT_TRUE(resumed.continued());
      // Taken as soon as the game has been entered, before any move, so whatever differs from the
      // damaged record was mended on the way in.
      const Snapshot mended = resumed.snapshot();
      for (const auto& [key, value] : damage) {
        if (key == "array") EXPECT_EQ(asSet(numbers(mended.at(key))), asSet(numbers(saved.at(key))));
        else EXPECT_EQ(mended.at(key), saved.at(key)) << key;
      }
    }
    // The session above has ended with its block, so the solver has the folder to itself.
    const SolveResult r = solve::solveGame({dir.path});
    EXPECT_EQ(r.outcome, SolveResult::Outcome::Solved) << r.message;
    // A game that threw the record away and began anew could be solved as well; this check makes
    // sure that the saved game was the one played on.
    EXPECT_TRUE(r.continued);
  }
}

// By hand (--gtest_also_run_disabled_tests), some minutes: every key of the record, one at a time,
// given a value of another type, at an early, a middle and a late stage of the play.
TEST_F(DamagedRecords, DISABLED_EveryKeyOfAnotherTypeAtThreeStagesLeadsToTheEndPage) {
  // With 40 stages these would be numbers 10, 20 and 36. More than 20 are certain here, so the
  // three differ and stay within the list.
  const size_t picks[] = {stages_.size() / 4, stages_.size() / 2, stages_.size() * 9 / 10};
  for (size_t at : picks) {
    const Snapshot& saved = stages_[at];
    for (const auto& [key, value] : saved) {
      SCOPED_TRACE("stage " + std::to_string(at) + ", " + key);
      Snapshot damaged = saved;
      // A flag gets -1 and every other field the text x, so a flag never just changes from one
      // valid state to the other.
      damaged[key] = value.asBool() ? StoreValue(std::int32_t{-1}) : StoreValue(std::string("x"));
      TempDir dir;
      writeRecord(dir.path, damaged);
      const SolveResult r = solve::solveGame({dir.path});
      EXPECT_EQ(r.outcome, SolveResult::Outcome::Solved) << r.message;
    }
  }
}

// By hand, a few minutes: 200 records of random stages, each with three random keys damaged.
TEST_F(DamagedRecords, DISABLED_ThreeKeysAtOnceAtRandomStagesLeadToTheEndPage) {
  // A fixed seed, so the same stages give the same 200 trials on every run. An extra draw anywhere
  // in the loop would change all the trials after it.
  std::mt19937 random(23);
  const StoreValue hostile[] = {StoreValue(std::int32_t{-1}), StoreValue(std::string("x")), StoreValue(0.5),
                                StoreValue(StoreList{std::string(), std::int32_t{99}})};
  for (int trial = 0; trial < 200; ++trial) {
    const size_t at = random() % stages_.size();
    Snapshot damaged = stages_[at];
    std::string keys;
    for (int k = 0; k < 3; ++k) {
      auto key = std::next(damaged.begin(), static_cast<long>(random() % damaged.size()));
      // The same key can be drawn more than once in a trial; the later value then stands.
      key->second = hostile[random() % std::size(hostile)];
      keys += " " + key->first;
    }
    // Names the stage and the keys of a failing trial, which the seed alone would not tell.
    SCOPED_TRACE("stage " + std::to_string(at) + ":" + keys);
    TempDir dir;
    writeRecord(dir.path, damaged);
    const SolveResult r = solve::solveGame({dir.path});
    EXPECT_EQ(r.outcome, SolveResult::Outcome::Solved) << r.message;
  }
}

}  // namespace
