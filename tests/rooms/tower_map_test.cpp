// The tower's map against the building's arrows, written out here from the map of the tower and
// not from the table in code: every arrow is one line of the map, a line both ways where the
// arrows go both ways, an arrowhead where they do not; and the rooms' names on the signs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "rooms/room_table.h"
#include "rooms/tower_map.h"
#include "runtime/services/store.h"

namespace {

using namespace game::rooms;

struct Arrow {
  const char* from;
  const char* to;
};
constexpr Arrow kArrows[] = {
    {"main", "f1"}, {"main", "f6"}, {"f1", "f2"}, {"f1", "main"}, {"f2", "f4"}, {"f2", "f1"},
    {"f3", "f4"},   {"f3", "main"}, {"f4", "f7"}, {"f4", "f2"},   {"f5", "f6"}, {"f5", "f4"},
    {"f6", "f5"},   {"f6", "f7"},   {"f7", "f6"}, {"f7", "f4"},
};

bool arrow(std::string_view from, std::string_view to) {
  return std::any_of(std::begin(kArrows), std::end(kArrows), [&](const Arrow& a) { return a.from == from && a.to == to; });
}

TEST(TowerMap, EachArrowIsOneLineAndOneWayLinesAreThoseWithNoArrowBack) {
  const auto links = mapLinks();
  std::set<std::pair<std::string, std::string>> seen;
  for (const MapLink& l : links) {
    SCOPED_TRACE(std::string(l.from) + " - " + std::string(l.to));
    EXPECT_TRUE(arrow(l.from, l.to)) << "a line with no arrow along it";
    EXPECT_EQ(l.oneWay, !arrow(l.to, l.from));
    EXPECT_TRUE(seen.insert({std::min(std::string(l.from), std::string(l.to)), std::max(std::string(l.from), std::string(l.to))}).second)
        << "two lines for one pair";
  }
  for (const Arrow& a : kArrows) {
    SCOPED_TRACE(std::string(a.from) + " -> " + a.to);
    const long lines = std::count_if(links.begin(), links.end(), [&](const MapLink& l) {
      return (l.from == a.from && l.to == a.to) || (!l.oneWay && l.from == a.to && l.to == a.from);
    });
    EXPECT_EQ(lines, 1) << "an arrow missing from the map";
  }
  // The tower's one-way arrows: left from the hall to the workshop, from the bedroom to the music
  // room, and both of the study's.
  std::set<std::string> oneWay;
  for (const MapLink& l : links)
    if (l.oneWay) oneWay.insert(std::string(l.from) + ">" + std::string(l.to));
  EXPECT_EQ(oneWay, (std::set<std::string>{"main>f6", "f5>f4", "f3>f4", "f3>main"}));
  // No arrow leads into the study: it is reached by its passage only.
  EXPECT_TRUE(std::none_of(links.begin(), links.end(), [](const MapLink& l) { return l.to == "f3" || (!l.oneWay && l.from == "f3"); }));
}

TEST(TowerMap, RoomsEnteredAreKeptOnceInTableOrderAndUnknownOnesAreDropped) {
  rt::MemoryStore store;
  EXPECT_TRUE(visitedRooms(&store).empty());
  for (const char* room : {"f4", "main", "f4", "nowhere", "f7"}) recordVisit(&store, room);
  EXPECT_EQ(visitedRooms(&store), (std::set<std::string>{"main", "f4", "f7"}));
  EXPECT_EQ(store.get(kVisitedKey), rt::StoreValue(rt::StoreList{"main", "f4", "f7"}));
  // A value another build left, or one damaged, names only the rooms it can.
  store.set(kVisitedKey, rt::StoreList{"f1", 3, "attic"});
  EXPECT_EQ(visitedRooms(&store), (std::set<std::string>{"f1"}));
  store.set(kVisitedKey, "main");
  EXPECT_TRUE(visitedRooms(&store).empty());
  EXPECT_TRUE(visitedRooms(nullptr).empty());
}

TEST(TowerMap, SignsNameRoomsWithoutTheArticle) {
  const struct {
    const char* label;
    const char* title;
  } cases[] = {{"main", "Entrance Hall"}, {"f1", "Library"}, {"f2", "Kitchen"}, {"f3", "Study"},
               {"f4", "Music Room"},      {"f5", "Bedroom"}, {"f6", "Workshop"}, {"f7", "Observatory"}};
  for (const auto& c : cases) EXPECT_EQ(roomTitle(*roomByLabel(c.label)), c.title);
}

}  // namespace
