// Sound: effects, the music and the two kinds of sound toggle.
#include "tests/shell/shell_run.h"

namespace {

using shelltest::ShellRun;

TEST(Sound, EffectsPlayOnlyWhileNotMuted) {
  ShellRun run;
  run.toMain();
  game::Ads& a = run.shell();
  int before = run.audio.effects;
  a.playSound("Button");
  EXPECT_EQ(run.audio.effects, before + 1);
  EXPECT_EQ(run.audio.lastEffect, "Button");
  a.ef_mut = true;
  a.playSound("object");
  EXPECT_EQ(run.audio.effects, before + 1);
  EXPECT_EQ(run.audio.lastEffect, "Button");
}

TEST(Sound, TheMenuToggleCannotUnmuteBeforeAGame) {
  struct Step {
    bool inGame;        // on a room screen (a game entered) or on the title page (none yet)
    bool mutedBefore;
    int iconBefore;     // as the menu shows it
    bool mutedAfter;
    int iconAfter;
    bool musicAfter;
  };
  const Step steps[] = {
      {false, false, 2, true, 2, false},  // no game yet: the icon shows muted, a tap mutes
      {false, true, 2, true, 2, false},   // muted with no game: a tap does nothing
      {true, false, 1, true, 2, false},   // in a game: a tap mutes and stops the music
      {true, true, 1, false, 1, true},    // in a game, muted: a tap brings the music back
  };
  for (const Step& s : steps) {
    ShellRun run;
    std::string menu;
    if (s.inGame) {
      run.toMain();
      menu = "menubg";
    } else {
      run.toTitle();
      menu = "menubg1";
    }
    game::Ads& a = run.shell();
    if (s.mutedBefore) {
      a.ef_mut = true;  // muted by the other kind of toggle since this menu was made
      a.stopAllSounds();
    }
    std::string what = std::string(s.inGame ? "in a game" : "before a game") + (s.mutedBefore ? ", muted" : "");
    rt::Clip& icon = run.clip(menu + ".bg_snd");
    EXPECT_EQ(icon.currentFrame(), s.iconBefore) << what;
    run.tapOffStage(menu + ".bg_snd");
    EXPECT_EQ(a.ef_mut, s.mutedAfter) << what;
    EXPECT_EQ(icon.currentFrame(), s.iconAfter) << what;
    EXPECT_EQ(run.audio.music == "bgSound", s.musicAfter) << what;
  }
}

TEST(Sound, ThePlainToggleGoesByItsOwnIcon) {
  ShellRun run;
  run.toInstructions();
  game::Ads& a = run.shell();
  rt::Clip& icon = run.clip("sndtoggle.bg_snd");
  EXPECT_EQ(icon.currentFrame(), 1);
  // Another toggle muted meanwhile; this one still shows sound on, and its tap mutes.
  a.ef_mut = true;
  run.press("sndtoggle.bg_snd");
  EXPECT_TRUE(a.ef_mut);
  EXPECT_EQ(icon.currentFrame(), 2);
  // Unmuted elsewhere; this one shows muted, and its tap unmutes.
  a.ef_mut = false;
  run.press("sndtoggle.bg_snd");
  EXPECT_FALSE(a.ef_mut);
  EXPECT_EQ(icon.currentFrame(), 1);
  EXPECT_EQ(run.audio.loopsStarted, 0) << "there is no music before the first game of the run";

  // Once a game has made the music, unmuting here starts it without stopping other sounds.
  run.press("next_btn");
  ASSERT_EQ(run.label(), "main");
  run.runtime->root()->gotoAndStop(3);
  rt::Clip& again = run.clip("sndtoggle.bg_snd");
  run.press("sndtoggle.bg_snd");
  EXPECT_EQ(run.audio.music, "");
  EXPECT_EQ(again.currentFrame(), 2);
  run.press("sndtoggle.bg_snd");
  EXPECT_EQ(run.audio.music, "bgSound");
  EXPECT_EQ(run.audio.lastLoops, 2147483647);
}

}  // namespace
