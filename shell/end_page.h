// The end page: play stops, the score and the time played are shown, and "Play again" leads back
// to the title page with a fresh game and no save record left.
#pragma once
#include "shell/game_context.h"

namespace game {

class Ads;

// On entry to "finalpages", after the shell has stopped the timeline and wired `rateBtn`. Its
// `again_btn` leads to the shell's `playNow`.
void endPage(Ads& ads);

}  // namespace game
