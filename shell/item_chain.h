// The item chain: every part of the game that takes items or hands them out (a room hotspot, a
// recipe of the inspection panel, a puzzle, a set piece) says so here, and a start-up check makes
// sure the chain has no hole: every item that something takes is handed out by something else,
// and every item handed out is taken somewhere or is the last item of the chain.
#pragma once
#include <string>
#include <vector>

namespace game {

struct ItemLink {
  std::string source;       // the instance, recipe or puzzle, as messages name it
  std::vector<int> takes;   // items used on it
  std::vector<int> gives;   // items it hands out (pick-ups and rewards)
};

// The item that ends the chain: used on the anvil, it opens the final door.
inline constexpr int kLastItem = 72;

// Every hole in the chain, one line each; empty when the chain is whole.
std::vector<std::string> itemChainProblems(const std::vector<ItemLink>& links);

}  // namespace game
