// The play clock: the seconds in which the game is really being played, shown as minutes and
// seconds in `timer_txt`, and 7 points of score for each of them.
#pragma once
#include <string>

#include "shell/game_context.h"

namespace game {

class Ads;

inline constexpr int kPointsPerSecond = 7;

// "MM:SS": minutes and seconds of `seconds`, each at least two digits; minutes are not capped
// (6000 s reads "100:00").
std::string clockText(int seconds);
// Whether a tick of the clock counts now: play is running, the application is in front, the
// in-game menu is closed, no connection popup is raised or pending and the walkthrough offer is
// not in progress. An advert break does not hold the clock.
bool clockCounts(const Ads& ads);
// One tick of the 1000 ms interval `gid` (`gametimer`).
void gametimer(Ads& ads);

}  // namespace game
