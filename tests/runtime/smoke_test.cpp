/*
 * Plays a small looping clip with two children for one second, then checks once that lookup, hit
 * testing and the render list work together.
 */
#include <gtest/gtest.h>
#include "tests/runtime/fixture.h"
using namespace rt; using namespace rt::testing;
TEST(Smoke, Runs) {
  SymbolLibrary lib;
  addBox(lib, "box", {0,0,10,10});
  lib.add(symbolOf("main", 3, {childOf("a","box",1,2), childOf("b","box",2,3)}, true));
  Runtime r(std::move(lib), {});
  r.start("main");
  EXPECT_NE(r.root()->child("a"), nullptr);
  r.advance(1000);
  EXPECT_EQ(r.hitTest(5,5)->name, "a");
  RenderList rl; r.buildRenderList(rl);
  EXPECT_FALSE(rl.commands.empty());
}
