// The in-game menu, the title menu and the instructions overlay.
#include "shell/menus.h"

#include "state/save_record.h"
#include "tests/shell/shell_run.h"

namespace {

using game::MyVar;
using shelltest::ShellRun;

// Presses the buttons of both menus and of the instructions overlay, then reads positions, the
// pause flag, sounds and the page label. Positions after a slide are compared exactly, so each
// test first waits kSlid: the slide time in milliseconds plus 50 to let the motion end. The
// in-game menu pauses play and its home button saves and leaves the game, while the title menu's
// buttons do no more than hide it.
constexpr double kSlid = game::kSlideSeconds * 1000 + 50;

TEST(InGameMenu, OpensPausedWithTheSelectionCleared) {
  ShellRun run;
  run.toMain();
  rt::Clip* item = run.at("pannals.content.md5").asClip();
  rt::Clip* marker = run.at("pannals.content.nn0").asClip();
  // Sets up a selected item: item 5 in the first slot, with its picture and the slot's marker both
  // on frame 2. Opening the menu must put both back on frame 1.
  MyVar::array = {5};
  item->gotoAndStop(2);
  marker->gotoAndStop(2);
  run.audio.lastEffect.clear();
  run.press("menubtn");
  EXPECT_EQ(run.audio.lastEffect, "Button");
  EXPECT_TRUE(run.shell().gametimePause);
  EXPECT_EQ(item->currentFrame(), 1);
  EXPECT_EQ(marker->currentFrame(), 1);
  // Read straight after the press with no wait, so the menu must still be above the stage.
  EXPECT_LT(run.at("menubg").y, 0) << "it slides down rather than jumping";
  run.wait(kSlid);
  EXPECT_EQ(run.at("menubg").y, game::kMenuShownY);

  run.audio.lastEffect.clear();
  run.press("menubg.closebtn");
  EXPECT_EQ(run.audio.lastEffect, "Button");
  EXPECT_FALSE(run.shell().gametimePause);
  run.wait(kSlid);
  EXPECT_EQ(run.at("menubg").y, game::kMenuHiddenY);
}

TEST(InGameMenu, HomeSavesStopsEverythingAndLeadsToTheTitlePage) {
  ShellRun run;
  run.toMain();
  run.wait(4000);
  run.press("menubtn");
  run.wait(kSlid);
  // Taken just before home is pressed, so the later + 1 counts the writes of that press alone.
  const int flushes = run.stores.store->flushes();
  run.ads.calls.clear();
  run.press("menubg.hm_btn");
  game::Ads& ads = run.shell();
  EXPECT_EQ(run.label(), "playpage");
  EXPECT_FALSE(ads.gametimeStart);
  EXPECT_TRUE(ads.gametimePause) << "home leaves it set; continue and new game reset it";
  EXPECT_TRUE(ads.once);
  EXPECT_EQ(ads.gid, 0u);
  EXPECT_EQ(ads.tInt, 0u);
  EXPECT_TRUE(run.audio.music.empty());
  EXPECT_EQ(run.ads.calls, std::vector<std::string>{"remove banner"});
  EXPECT_EQ(run.stores.store->flushes(), flushes + 1);
  auto seconds = run.stores.store->get("timerunss");
  ASSERT_TRUE(seconds && seconds->asInt());
  // Four seconds were played before the menu opened; the time of the slide must not be counted.
  EXPECT_EQ(*seconds->asInt(), 4);
  EXPECT_EQ(run.clip("loadbtn").currentFrame(), 2);

  // Continue brings the game back with its clock, and the clock runs again.
  run.press("loadbtn");
  EXPECT_EQ(run.label(), "main");
  EXPECT_EQ(run.shell().timerunss, 4);
  run.wait(1000);
  EXPECT_EQ(run.shell().timerunss, 5);
}

TEST(TitleMenu, OpensWithoutASoundAndItsButtonsOnlyHideIt) {
  struct Case {
    const char* page;
    const char* button;
    // The two buttons leave the menu at different resting heights, so each case carries its own.
    double hiddenAt;
  };
  const Case cases[] = {
      {"playpage", "menubg1.hm_btn", game::kTitleMenuHomeY},
      {"playpage", "menubg1.closebtn", game::kMenuHiddenY},
      {"instrcutionpage", "menubg1.hm_btn", game::kTitleMenuHomeY},
      {"instrcutionpage", "menubg1.closebtn", game::kMenuHiddenY},
  };
  for (const Case& c : cases) {
    ShellRun run;
    run.toTitle();
    if (std::string(c.page) == "instrcutionpage") run.press("play_btn");
    run.audio.lastEffect.clear();
    run.press("menubtn1");
    run.wait(kSlid);
    EXPECT_EQ(run.at("menubg1").y, game::kMenuShownY) << c.button;
    EXPECT_EQ(run.audio.lastEffect, "") << "opening the title menu plays nothing";
    run.press(c.button);
    run.wait(kSlid);
    EXPECT_EQ(run.at("menubg1").y, c.hiddenAt) << c.page << " " << c.button;
    EXPECT_EQ(run.label(), c.page) << c.button;
    EXPECT_FALSE(run.shell().gametimePause);
  }
}

TEST(InstructionsOverlay, SlidesDownOverItsMenuAndBackUp) {
  for (const char* menu : {"menubg1", "menubg"}) {
    ShellRun run;
    if (std::string(menu) == "menubg") {
      run.toMain();
      run.press("menubtn");
    } else {
      run.toTitle();
      run.press("menubtn1");
    }
    run.wait(kSlid);
    const std::string overlay = std::string(menu) + ".insbg";
    // The menu is already down here, so the overlay is measured in stage coordinates; its own y is
    // relative to the menu that holds it.
    EXPECT_EQ(run.at(overlay).stageBounds().y, -700 + 0.0) << menu;
    run.press(std::string(menu) + ".insopen.mc");
    run.wait(kSlid);
    EXPECT_EQ(run.at(overlay).y, game::kMenuShownY) << menu;
    EXPECT_EQ(run.at(overlay).stageBounds().y, 0) << menu << ": it covers the stage";
    bool onOverlay = false;
    // The touch may land on a child of the overlay, so the walk goes up through the parents until
    // it meets the overlay or runs out.
    for (rt::DisplayObject* o = run.runtime->hitTest(400, 240); o; o = o->parent()) onOverlay |= o == &run.at(overlay);
    EXPECT_TRUE(onOverlay) << menu << ": the overlay takes the touches";
    run.press(overlay + ".insclose.mc");
    run.wait(kSlid);
    EXPECT_EQ(run.at(overlay).y, game::kMenuHiddenY) << menu;
    EXPECT_EQ(game::overlayOf(run.at(overlay + ".insclose")), &run.at(overlay));
  }
}

}  // namespace
