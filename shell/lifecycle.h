// The application's lifecycle as the game hears it: brought to the front, sent to the background,
// a key, the stage active again, and the end of the application.
//
// On "ARM" the activate, deactivate and key-down handlers are registered (the shell does that on
// its first frame); elsewhere nothing pauses or saves on deactivation. On every platform the
// stage's activate resumes play, and the game saves whenever the application is about to end.
#pragma once
#include <string>

#include "shell/game_context.h"

namespace game {

class Ads;

// The break animation `ins` is frozen by a deactivation only on these frames.
inline constexpr int kFirstFreezableBreakFrame = 2, kLastFreezableBreakFrame = 88;

void handleActivate(Ads& ads);    // keep the device awake
void handleDeactivate(Ads& ads);  // sounds off, freeze the break, hold the clock, save
void handleKeys(Ads& ads, const std::string& key);  // any key saves; its default action goes on
void onResume(Ads& ads);          // the break plays on, the clock runs again, the music is back
void soundFun_new(Ads& ads);      // the music again, if play may sound now
// The application is about to end (window closed, platform, signal, the popup's OK): the game in
// play is saved, so nothing since the last save is lost. A finished game (the final door open or
// opening) is not.
void saveBeforeExit(Ads& ads);

// Saves the game when the application is about to end, for as long as the game lives.
void installLifecycle(GameContext& context);

}  // namespace game
