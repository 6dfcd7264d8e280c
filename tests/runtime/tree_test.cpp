// The display tree: geometry, names and paths, properties, the render list.
#include <gtest/gtest.h>

#include "tests/runtime/fixture.h"

namespace rt {
namespace {
using testing::addBox;
using testing::childOf;
using testing::symbolOf;

TEST(Geometry, AffineComposesAndInverts) {
  const Affine parent = Affine::fromPlacement(100, 50, 2, 2, 0);
  const Affine child = Affine::fromPlacement(10, 0, 1, 1, 90);
  // The right-hand factor applies first: the child turns 5,0 into 0,5 and shifts it to 10,5; the
  // parent doubles that and adds 100,50, which gives 120,60.
  const Point p = (parent * child).apply({5, 0});  // child's x axis points down after 90 degrees
  EXPECT_NEAR(p.x, 120, 1e-9);
  EXPECT_NEAR(p.y, 60, 1e-9);
  const Point back = (parent * child).inverted().apply(p);
  EXPECT_NEAR(back.x, 5, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  // The result is the upright box around the turned one. y 0..2 becomes x 8..10 and x 0..4 becomes
  // y 0..4, so width and height swap.
  const Rect r = child.mapRect({0, 0, 4, 2});
  EXPECT_NEAR(r.x, 8, 1e-9);
  EXPECT_NEAR(r.w, 2, 1e-9);
  EXPECT_NEAR(r.h, 4, 1e-9);
  // A zero x scale cannot be undone. NaN differs from every number and fails range checks, while a
  // fallback of 0 would pass for a real point at the origin.
  EXPECT_FALSE(Affine::fromPlacement(0, 0, 0, 1, 0).inverted().apply({1, 1}).x == 0) << "no inside: NaN";
}

TEST(Geometry, RectUnitedIgnoresEmptySides) {
  const Rect a{0, 0, 10, 10}, b{20, 5, 5, 10}, none{};
  const Rect u = a.united(b);
  EXPECT_EQ(std::tie(u.x, u.y, u.w, u.h), std::make_tuple(0.0, 0.0, 25.0, 15.0));
  // The empty side must not count as a point at 0,0, which would stretch the result to 0,0 25x15.
  const Rect v = none.united(b);
  EXPECT_EQ(std::tie(v.x, v.y, v.w, v.h), std::make_tuple(20.0, 5.0, 5.0, 10.0));
  EXPECT_DOUBLE_EQ(a.united(none).w, 10);
}

TEST(Geometry, ColorHex) {
  struct Case {
    const char* text;
    bool ok;
    Color color;
    const char* back;
  };
  // Six digits mean alpha 255, and hex() writes the alpha when it is something else. The # may be
  // left out on input, and letters come back in lower case. A wrong length or a bad digit gives
  // the default colour.
  const Case cases[] = {
      {"#ff8000", true, {255, 128, 0, 255}, "#ff8000"},
      {"#FF800080", true, {255, 128, 0, 128}, "#ff800080"},
      {"102030", true, {16, 32, 48, 255}, "#102030"},
      {"#12345", false, {}, "#000000"},
      {"#gg0000", false, {}, "#000000"},
      {"", false, {}, "#000000"},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so a call that leaves it unset fails the case.
    bool ok = !c.ok;
    const Color got = Color::fromHex(c.text, &ok);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(got, c.color) << c.text;
    EXPECT_EQ(got.hex(), c.back) << c.text;
  }
}

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SymbolLibrary lib;
    addBox(lib, "box", {0, 0, 10, 10});
    lib.add(symbolOf("dor", 1, {childOf("d1", "box"), childOf("m1", "box")}));
    lib.add(symbolOf("downclip", 1, {childOf("Down_btn", "box"), childOf("dor", "dor")}));
    lib.add(symbolOf("main", 1, {childOf("downclip", "downclip")}));
    rt = std::make_unique<Runtime>(std::move(lib), BehaviourRegistry{});
    rt->start("main");
  }
  std::unique_ptr<Runtime> rt;
};

TEST_F(TreeTest, NamesAndDottedPaths) {
  Clip& root = *rt->root();
  EXPECT_EQ(root.find("downclip.dor.m1")->name, "m1");
  // A missing step gives null whether it lies in the middle or below a leaf, so callers can check
  // once at the end.
  EXPECT_EQ(root.find("downclip.nothing.m1"), nullptr);
  EXPECT_EQ(root.find("downclip.dor.m1.deeper"), nullptr);
  // findDeep takes a bare name and finds it several levels down, without the path.
  EXPECT_EQ(root.findDeep("d1"), root.find("downclip.dor.d1"));
  EXPECT_NE(root.findAs<Clip>("downclip.dor"), nullptr);
  EXPECT_TRUE(root.find("downclip.dor.d1")->onStage());
}

TEST_F(TreeTest, ReparentAndReorder) {
  Clip& root = *rt->root();
  DisplayObject* dor = root.find("downclip.dor");
  auto extra = rt->create("box");
  extra->name = "extra";
  DisplayObject* e = extra.get();
  dor->addChildAt(extra, 0);
  EXPECT_EQ(dor->childIndex(e), 0);
  // dor now holds extra, d1 and m1, so the top index is 2.
  dor->setChildIndex(e, 99);
  EXPECT_EQ(dor->childIndex(e), 2) << "clamped to the top";
  root.addChild(e->shared_from_this());  // moving it takes it out of its old parent
  EXPECT_EQ(dor->childIndex(e), -1);
  EXPECT_EQ(e->parent(), &root);
  root.find("downclip")->addChild(root.shared_from_this());  // a cycle is refused
  // The refused call leaves the old link in place: the root still hangs on the stage.
  EXPECT_EQ(root.parent(), &rt->stage());
}

TEST_F(TreeTest, PropertyBagReadsAcrossTypes) {
  DisplayObject& o = *rt->root();
  o.setProp("num", 3);
  o.setProp("dx", 2.5);
  o.setProp("on", true);
  o.setProp("id", std::string("7"));
  // The getters convert from the stored type: 2.5 reads as 2, true as 1 and the text "7" as 7. A
  // missing key gives the fallback passed in.
  EXPECT_EQ(o.propInt("num"), 3);
  EXPECT_EQ(o.propInt("dx"), 2);
  EXPECT_EQ(o.propInt("on"), 1);
  EXPECT_EQ(o.propInt("id"), 7);
  EXPECT_EQ(o.propInt("missing", -1), -1);
  EXPECT_DOUBLE_EQ(o.propNumber("dx"), 2.5);
  EXPECT_EQ(o.propText("num"), "3");
  EXPECT_EQ(o.propText("dx"), "2.5");
  EXPECT_EQ(o.propText("missing"), "");
}

TEST_F(TreeTest, RefReadsEmptyOnceTheObjectIsGone) {
  Ref<DisplayObject> ref(rt->root()->find("downclip.dor.d1"));
  ASSERT_TRUE(ref);
  // Drops d1's last owner; the Ref does not count as one.
  rt->root()->find("downclip.dor")->removeAllChildren();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST(RenderList, OrderAlphaTransformAndGlow) {
  SymbolLibrary lib;
  ArtSpec back, front;
  back.box = {0, 0, 100, 100};
  front.box = {0, 0, 10, 10};
  front.opacity = 0.5;
  Symbol panel = symbolOf("panel", 1);
  // Braced lists are evaluated left to right, so back gets id 0 and front id 1, which the checks
  // below rely on. List order is also drawing order, back first.
  panel.art = {{lib.addArt(back), lib.addArt(front)}};
  lib.add(panel);
  ChildSpec p = childOf("panel", "panel"), hidden = childOf("hidden", "panel"), clear = childOf("clear", "panel");
  p.x = 10;
  p.y = 20;
  p.scaleX = 2;
  p.alpha = 0.5;
  hidden.visible = false;
  clear.alpha = 0;
  ChildSpec caption;
  caption.name = "caption";
  caption.textField = TextFieldSpec{"Hi", {0, 0, 50, 20}};
  lib.add(symbolOf("main", 1, {p, hidden, clear, caption}));
  Runtime rt(std::move(lib), {});
  rt.start("main");
  rt.root()->child("panel")->glow = Glow{};

  RenderList list;
  rt.buildRenderList(list);
  // Building the list also settles the changed flag.
  EXPECT_FALSE(rt.changed());
  // Two pieces of art for panel and one caption. The invisible instance and the one with alpha 0
  // add no commands, though alpha 0 does not stop an object from being hit.
  ASSERT_EQ(list.commands.size(), 3u);
  const DrawCommand& b = list.commands[0];
  const DrawCommand& f = list.commands[1];
  EXPECT_EQ(b.art, 0);
  EXPECT_EQ(f.art, 1);
  EXPECT_DOUBLE_EQ(b.alpha, 0.5);
  EXPECT_DOUBLE_EQ(f.alpha, 0.25) << "the art's own opacity multiplies";
  // 1,1 maps to 10 + 2 * 1 = 12 and 20 + 1 = 21, since just the x scale is 2.
  EXPECT_DOUBLE_EQ(b.transform.apply({1, 1}).x, 12);
  EXPECT_DOUBLE_EQ(b.transform.apply({1, 1}).y, 21);
  EXPECT_TRUE(b.glow.has_value());
  EXPECT_EQ(list.commands[2].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(list.commands[2].text, "Hi");
  // The glow was set on panel and must not spread to its sibling.
  EXPECT_FALSE(list.commands[2].glow.has_value());
}

}  // namespace
}  // namespace rt
