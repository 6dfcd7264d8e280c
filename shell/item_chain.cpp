/*
 * Indexes the items of all links by giver and by taker, then compares the two maps and returns a
 * message for each fault. One item can earn several lines: item 0, given once and taken nowhere,
 * is reported both as no item and as never used.
 */
#include "shell/item_chain.h"

#include <map>

#include "state/item_count.h"

namespace game {

std::vector<std::string> itemChainProblems(const std::vector<ItemLink>& links) {
  std::map<int, std::vector<std::string>> givers, takers;
  std::vector<std::string> problems;
  for (const ItemLink& link : links) {
    for (int item : link.gives) givers[item].push_back(link.source);
    for (int item : link.takes) takers[item].push_back(link.source);
  }
  auto named = [](const std::vector<std::string>& sources) {
    std::string s;
    for (const std::string& n : sources) s += (s.empty() ? "" : ", ") + n;
    return s;
  };
  for (const auto& [item, sources] : givers) {
    if (item < 1 || item > kItemCount) problems.push_back("item " + std::to_string(item) + " is no item (given by " + named(sources) + ")");
    if (sources.size() > 1) problems.push_back("item " + std::to_string(item) + " is given twice: " + named(sources));
    // The last item is exempt here because the check at the end reports it when nothing takes it.
    if (!takers.count(item) && item != kLastItem)
      problems.push_back("item " + std::to_string(item) + " is given by " + named(sources) + " and never used");
  }
  for (const auto& [item, sources] : takers)
    if (!givers.count(item)) problems.push_back("item " + std::to_string(item) + " is used by " + named(sources) + " and never given");
  // An empty list of links counts as whole.
  if (!links.empty() && !takers.count(kLastItem)) problems.push_back("the last item " + std::to_string(kLastItem) + " is never used");
  return problems;
}

}  // namespace game
