// The final door of the observatory: closed until the anvil has the last item, then one opening
// into the end page, and open for good after that; again from the end page.
#include "puzzles/final_door.h"

#include <string>
#include <vector>

#include "inventory/inventory.h"
#include "puzzles/install_final_door.h"
#include "runtime/scene_loader.h"
#include "shell/play_clock.h"
#include "tests/shell/shell_run.h"

namespace {

using game::MyVar;
using shelltest::ShellRun;

// A clip on frame 1 needs kLastFrame - 1 steps to reach its last frame, each 1000/30 ms long. The
// extra 100 ms, three more steps, lets whatever that last frame sets off take effect before a test
// looks.
constexpr double kOpeningMs = (game::puzzles::FinalDoor::kLastFrame - 1) * 1000.0 / 30 + 100;

// Searches the whole tree on each call, so ask again after a room change: a pointer kept from
// before could belong to the room that was left.
rt::Clip* door(ShellRun& run) {
  rt::DisplayObject* d = run.runtime->root()->findDeep("finaldoor");
  return rt::asClip(d);
}

// Into play with item 5 held (so the strip has an armed item), then into the observatory.
void toObservatory(ShellRun& run) {
  run.toMain();
  MyVar::array = {5};
  run.shell().gotoAndStop("f6");
  run.shell().gotoAndStop("f7");
}

TEST(FinalDoor, StaysShutWithoutTheLastItemHoweverOftenItIsShown) {
  ShellRun run;
  toObservatory(run);
  // Each visit waits out a full opening time, so a door that started late would show too. The
  // round ends by leaving and entering again, which gives the next one a fresh entry to check.
  for (int visit = 0; visit < 3; ++visit) {
    ASSERT_NE(door(run), nullptr);
    EXPECT_EQ(door(run)->currentFrame(), 1);
    run.wait(kOpeningMs);
    EXPECT_EQ(door(run)->currentFrame(), 1);
    EXPECT_EQ(run.label(), "f7");
    run.shell().gotoAndStop("f6");
    run.shell().gotoAndStop("f7");
  }
  EXPECT_FALSE(MyVar::open14);
}

TEST(FinalDoor, OpensOnceUnderTheLockIntoTheEndPageWithPlayStopped) {
  ShellRun run;
  run.toMain();
  MyVar::array = {5};
  run.wait(90'000);
  // Set before the room is entered, because the door decides on entry whether to open.
  MyVar::gold_hitted = true;
  run.shell().gotoAndStop("f6");
  run.shell().gotoAndStop("f7");
  ASSERT_NE(door(run), nullptr);
  EXPECT_TRUE(MyVar::open14) << "set before the opening starts";
  EXPECT_TRUE(door(run)->isPlaying());
  // Half a second in, the door is still moving, so the input lock and the hidden arrow are seen
  // during the opening and not after it.
  run.wait(500);
  EXPECT_TRUE(run.runtime->inputLocked());
  EXPECT_FALSE(run.at("Left_btn").visible);
  run.wait(kOpeningMs);

  ASSERT_EQ(run.label(), "finalpages");
  game::Ads& ads = run.shell();
  EXPECT_FALSE(run.runtime->inputLocked());
  EXPECT_TRUE(ads.gameStatus);
  EXPECT_FALSE(ads.gametimeStart);
  EXPECT_EQ(ads.gid, 0u) << "the play clock's interval is cleared";
  EXPECT_EQ(ads.tInt, 0u) << "and the advert countdown's";
  const int seconds = ads.timerunss;
  // The 90 seconds waited above, plus at least two more from the time the door takes to open.
  EXPECT_GE(seconds, 92);
  // The value is copied first, so ten further seconds on the end page would show up as a
  // difference if the clock still ran.
  run.wait(10'000);
  EXPECT_EQ(ads.timerunss, seconds);
  // The total is seven times the seconds played: 92 seconds would read 644.
  EXPECT_EQ(run.at("total_txt").asTextField()->text(), std::to_string(7 * seconds));
  EXPECT_EQ(run.runtime->root()->findDeep("played_txt")->asTextField()->text(), game::clockText(seconds));
  EXPECT_TRUE(run.audio.music.empty());
  EXPECT_EQ(run.ads.calls.back(), "remove banner");
  EXPECT_FALSE(run.at("again_btn").tabEnabled);
}

// The pieces of `o` (itself and its descendants) drawn over stage point `p` at more than half
// their strength.
void drawnOver(const rt::DisplayObject& o, double alpha, rt::Point p, std::vector<std::string>& found) {
  // A hidden piece hides its children as well, so the whole branch is dropped.
  if (!o.visible) return;
  // Strength multiplies down the tree: a child at 0.6 in a parent at 0.8 counts as 0.48 and is
  // left out. Its own children can be no stronger, so the walk stops there.
  alpha *= o.alpha;
  if (alpha <= 0.5) return;
  // Only the piece's own box is tested here, mapped to the stage; the children are tested by the
  // recursion. An empty box draws nothing and is skipped.
  const rt::Rect own = o.ownBounds();
  if (own.w > 0 && own.h > 0 && o.globalTransform().mapRect(own).contains(p)) found.push_back(o.name);
  for (const auto& c : o.children()) drawnOver(*c, alpha, p, found);
}

// The room stays drawn while its door opens: the light keeps to the doorway and the floor before
// it, and nothing of the door covers the far wall or the room's name plate until the end page.
TEST(FinalDoor, ItsOpeningLeavesTheRoomInView) {
  ShellRun run;
  toObservatory(run);
  MyVar::gold_hitted = true;
  // toObservatory entered f7 with the flag still false, so that door is shut. Leaving and
  // returning makes it look at the flag again.
  run.shell().gotoAndStop("f6");
  run.shell().gotoAndStop("f7");
  const rt::Point farWall{150, 120}, namePlate{190, 72};
  int looked = 0;
  // At most 100 looks, 100 ms apart: a door that never ends fails the label check below instead of
  // looping for good.
  while (run.label() == "f7" && looked < 100) {
    rt::Clip* d = door(run);
    ASSERT_NE(d, nullptr);
    for (rt::Point p : {farWall, namePlate}) {
      std::vector<std::string> found;
      // The message is built only when the expectation fails, so front() is not called on an empty
      // list.
      drawnOver(*d, 1, p, found);
      EXPECT_TRUE(found.empty()) << "frame " << d->currentFrame() << ": '" << found.front() << "' covers ("
                                 << p.x << ", " << p.y << ")";
    }
    run.wait(100);
    ++looked;
  }
  // More than 20 looks means over two seconds of opening were examined; a door that skipped its
  // opening would otherwise pass unseen.
  EXPECT_GT(looked, 20);
  EXPECT_EQ(run.label(), "finalpages");
}

TEST(FinalDoor, LeavesTheInventoryDeadAtItsEnd) {
  ShellRun run;
  toObservatory(run);
  rt::Clip* item = run.game->context().inventory->itemClip(5);
  ASSERT_NE(item, nullptr);
  // The item must be armed beforehand, or the checks at the end would pass without the door having
  // disarmed anything.
  ASSERT_TRUE(item->hasListener(rt::EventType::Press));
  // Kept beyond the room screen, to see what the door's last frame left of it.
  std::shared_ptr<rt::DisplayObject> held = item->shared_from_this();
  MyVar::gold_hitted = true;
  run.shell().gotoAndStop("f6");
  run.shell().gotoAndStop("f7");
  run.wait(kOpeningMs);
  ASSERT_EQ(run.label(), "finalpages");
  EXPECT_FALSE(held->buttonMode);
  EXPECT_FALSE(held->hasListener(rt::EventType::Press));
}

TEST(FinalDoor, StandsOpenOnceOpened) {
  ShellRun run;
  run.toMain();
  // With both flags set, open14 has to win: the door stands at its end, and a full opening time
  // later the player is still in the room with input free.
  MyVar::open14 = true;
  MyVar::gold_hitted = true;
  run.shell().gotoAndStop("f7");
  ASSERT_NE(door(run), nullptr);
  EXPECT_EQ(door(run)->currentLabel(), "end");
  EXPECT_FALSE(door(run)->isPlaying());
  run.wait(kOpeningMs);
  EXPECT_EQ(run.label(), "f7");
  EXPECT_FALSE(run.runtime->inputLocked());
}

// open14 is set before the opening starts, so a door built 300 ms later already counts as opened.
// The wait after it is long enough for the abandoned opening to have run out, which must not bring
// up the end page.
TEST(FinalDoor, BuiltAgainDuringItsOpeningShowsItselfOpenAndEndsNothing) {
  ShellRun run;
  run.toMain();
  MyVar::gold_hitted = true;
  run.shell().gotoAndStop("f7");
  run.wait(300);
  run.shell().gotoAndStop("f6");
  run.shell().gotoAndStop("f7");
  EXPECT_EQ(door(run)->currentLabel(), "end");
  run.wait(kOpeningMs);
  EXPECT_EQ(run.label(), "f7");
}

TEST(FinalDoor, AgainLeavesNoRecordAndAnInactiveContinue) {
  ShellRun run;
  run.toMain();
  MyVar::gold_hitted = true;
  run.wait(5000);
  run.shell().gotoAndStop("f7");
  run.wait(kOpeningMs);
  ASSERT_EQ(run.label(), "finalpages");
  run.shell().resetvaribl();  // the score must come from the next game, not this one
  run.press("again_btn");
  EXPECT_EQ(run.label(), "playpage");
  EXPECT_EQ(run.stores.store->size(), 0u);
  EXPECT_EQ(run.clip("loadbtn").currentFrame(), 1);
  EXPECT_FALSE(run.at("loadbtn").hasListener(rt::EventType::Tap));
  EXPECT_FALSE(MyVar::gold_hitted);
  EXPECT_FALSE(MyVar::open14);
  EXPECT_EQ(run.shell().tInt, 0u);
  EXPECT_FALSE(run.shell().gametimeStart);
  EXPECT_TRUE(run.shell().gameStatus) << "until the next start of play";
  run.relaunch();
  run.wait(shelltest::kIntroMs);
  EXPECT_EQ(run.clip("loadbtn").currentFrame(), 1) << "nothing was left to continue after a restart either";
}

TEST(FinalDoor, SceneCheckRefusesAMissingOrMisdrawnDoor) {
  ShellRun run;
  run.launch();
  const rt::SymbolLibrary& good = run.runtime->library();
  // The unspoilt library has to pass first, so that each throw below is due to the one change
  // made.
  EXPECT_NO_THROW(game::puzzles::checkFinalDoorScenes(good));
  struct Case {
    const char* what;
    std::function<void(rt::SymbolLibrary&)> spoil;
  };
  const Case cases[] = {
      {"no door placed", [](rt::SymbolLibrary& l) {
         rt::Symbol room = *l.find("room_f7");
         std::erase_if(room.children, [](const rt::ChildSpec& c) { return c.name == "finaldoor"; });
         l.add(room);
       }},
      {"too short", [](rt::SymbolLibrary& l) {
         rt::Symbol d = *l.find("finaldoor");
         d.frames = 40;
         l.add(d);
       }},
      {"no end", [](rt::SymbolLibrary& l) {
         rt::Symbol d = *l.find("finaldoor");
         d.labels.clear();
         l.add(d);
       }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one fault from carrying over into the next and leaves the
    // running game's library untouched.
    rt::SymbolLibrary spoilt = good;
    c.spoil(spoilt);
    EXPECT_THROW(game::puzzles::checkFinalDoorScenes(spoilt), rt::SceneError) << c.what;
  }
}

}  // namespace
