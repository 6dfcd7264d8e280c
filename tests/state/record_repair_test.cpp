// What the developers' trace says of a record mended on continue: one line for each field rebuilt
// from the others, saying what it was rebuilt as and why, in place of "taken as missing".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "shell/ads_fields.h"
#include "state/my_var.h"
#include "tests/shell/shell_run.h"

namespace {

using game::List;
using game::MyVar;
using rt::StoreList;
using rt::StoreValue;
using shelltest::ShellRun;

std::vector<std::string> linesAbout(const ShellRun& run, const std::string& key) {
  std::vector<std::string> out;
  for (const std::string& l : run.traces)
    if (l.rfind("save record: " + key + ":", 0) == 0) out.push_back(l);
  return out;
}

TEST(RecordRepair, EachRebuiltFieldHasOneTraceLineSayingWhatItBecame) {
  struct Case {
    const char* what;
    std::map<std::string, std::optional<StoreValue>> damage;  // nullopt: the key is gone
    std::map<std::string, std::string> lines;                 // key: what its one line says
  };
  const Case cases[] = {
      {"a use flag as a number, a pick-up flag gone, a spot list with a text",
       {{"cutter_hitted", std::int32_t{-1}},
        {"stone_taken", std::nullopt},
        {"MArr2", StoreList{std::string(), std::string("1")}}},
       {{"cutter_hitted", "rebuilt as set: item 49 was picked up and has left the inventory"},
        {"stone_taken", "missing; rebuilt as set: item 1 is in the inventory"},
        {"MArr2", "rebuilt from the flags as \"\", 1 2 3 4 5"}}},
      {"an inventory with an item twice", {{"array", StoreList{std::int32_t{1}, std::int32_t{1}}}},
       {{"array", "rebuilt from the flags as the items picked up and not used up: 1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRun run;
    run.toMain();
    MyVar::stone_taken = MyVar::cutter_taken = MyVar::cutter_hitted = true;
    MyVar::array = {1};
    game::saveFun(run.shell(), *MyVar::so);
    // Damaged in the next process, before anything is entered that would save over it.
    run.relaunch();
    run.traces.clear();
    for (const auto& [key, value] : c.damage) {
      if (value) run.stores.store->set(key, *value);
      else run.stores.store->remove(key);
    }
    run.wait(shelltest::kIntroMs);
    run.press("loadbtn");
    ASSERT_EQ(run.label(), "main");
    for (const auto& [key, says] : c.lines) {
      const std::vector<std::string> lines = linesAbout(run, key);
      ASSERT_EQ(lines.size(), 1u) << key;
      EXPECT_NE(lines[0].find(says), std::string::npos) << lines[0];
      EXPECT_EQ(lines[0].find("taken as missing"), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(MyVar::stone_taken);
    EXPECT_TRUE(MyVar::cutter_hitted);
    EXPECT_EQ(MyVar::array, List{1});
  }
}

}  // namespace
