// The item chain's check: the holes it must find, and a whole chain it must pass.
#include "shell/item_chain.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each test hands a short list of links to itemChainProblems and reads the texts it returns. A
// link names a source, the items it uses and then the items it gives. A whole chain must return
// nothing; a broken one must return a text containing the expected words, so other problems beside
// it do not fail the case.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const std::string& p : problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

TEST(ItemChain, AWholeChainHasNoProblems) {
  // Item 2 is given once and used twice by vase, which must not count as a hole.
  const std::vector<ItemLink> links = {
      {"open1", {}, {1}}, {"bone_hitted", {1}, {2}}, {"vase", {2, 2}, {kLastItem}}, {"gold_hitted", {kLastItem}, {}}};
  EXPECT_TRUE(itemChainProblems(links).empty());
}

TEST(ItemChain, EachKindOfHoleIsNamed) {
  struct Case {
    const char* what;
    std::vector<ItemLink> links;
    const char* expected;
  };
  const Case cases[] = {
      {"used, never given", {{"stone_hitted", {5}, {}}, {"gold_hitted", {kLastItem}, {kLastItem}}}, "item 5 is used by stone_hitted and never given"},
      {"given, never used", {{"wood_taken", {}, {18}}, {"gold_hitted", {kLastItem}, {kLastItem}}}, "item 18 is given by wood_taken and never used"},
      {"given twice", {{"a", {}, {3}}, {"b", {}, {3}}, {"c", {3, kLastItem}, {kLastItem}}}, "item 3 is given twice: a, b"},
      {"no such item", {{"a", {}, {99}}, {"b", {99, kLastItem}, {kLastItem}}}, "item 99 is no item"},
      {"last item unused", {{"dial5b", {}, {kLastItem}}}, "the last item 72 is never used"},
  };
  for (const Case& c : cases) EXPECT_TRUE(mentions(itemChainProblems(c.links), c.expected)) << c.what;
}

}  // namespace
}  // namespace game
