// The item chain: every part of the game that takes items or hands them out (a room hotspot, a
// recipe of the inspection panel, a puzzle, a set piece) says so here, and a start-up check makes
// sure the chain has no hole: every item that something takes is handed out by something else,
// and every item handed out is taken somewhere or is the last item of the chain.
#pragma once
#include <string>
#include <vector>

namespace game {

// A condition on the game's progress flags: met once every flag named is set.
using AllFlags = std::vector<std::string>;

// An item that leaves the inventory at a link once `when` is met: for good, or, with `until`, until
// that is met too (a set piece that holds an item between two of its stages). An item the link
// takes with no spend there is only borrowed: the use keeps it for a later one.
struct ItemSpend {
  int item = 0;
  AllFlags when;
  AllFlags until = {};
};

// A spot a link retires (or, with `adds`, makes available) once `when` is met. `list` is n of the
// spot list MArr<n>; 0 means the list of the controller whose close-up view holds the link's
// source.
struct SpotChange {
  int list = 0;
  int spot = 0;
  AllFlags when;
  bool adds = false;
};

struct ItemLink {
  std::string source;       // the instance, recipe or puzzle, as messages name it
  std::vector<int> takes;   // items used on it
  std::vector<int> gives;   // items it hands out (pick-ups and rewards)
  // What the flags say it has done: the items it has used up and the spots it has retired. A
  // saved game that lost its inventory or a spot list is rebuilt from these.
  std::vector<ItemSpend> spends = {};
  std::vector<SpotChange> spots = {};
};

// The item that ends the chain: used on the anvil, it opens the final door.
inline constexpr int kLastItem = 72;

// Every hole in the chain, one line each; empty when the chain is whole.
std::vector<std::string> itemChainProblems(const std::vector<ItemLink>& links);

}  // namespace game
