// The menus that slide down from above the stage: the in-game menu `menubg` (it pauses play and
// leads home with a save), the title menu `menubg1` of the title and instructions pages, and the
// instructions overlay `insbg` opened from either of them. Each is shown by bringing it to y 0 and
// hidden by sending it back above the stage.
#pragma once
#include "runtime/display_object.h"
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game {

class Ads;

inline constexpr double kMenuShownY = 0;
inline constexpr double kMenuHiddenY = -700;        // in-game menu, title menu's close, overlay
inline constexpr double kTitleMenuHomeY = -750;     // title menu, by its home button
inline constexpr double kSlideSeconds = 0.35;

// Brings a menu or overlay to `y` with a short slide (a later slide of the same menu takes over).
void slideTo(rt::DisplayObject& menu, double y);

void menubtnFun(Ads& ads);   // press on menubtn: deselect, pause, the in-game menu down
void menuTween(Ads& ads);    // tap on its close button: play on, the menu up
void mg_btn(Ads& ads);       // tap on its home button: stop play, save, the title page
void menubtnFun1(Ads& ads);  // press on menubtn1: the title menu down
void hm_fun(Ads& ads);       // tap on the title menu's home button
void closeTitleMenu(Ads& ads);

// The instructions overlay that belongs to an open or close button: the nearest `insbg` among the
// button's ancestors and their children, or nullptr.
rt::DisplayObject* overlayOf(rt::DisplayObject& button);

// The menus' behaviour classes ("InGameMenu", "TitleMenu", "InsOpen", "InsClose", "TowerMapOpen",
// "TowerMapClose").
void installMenus(rt::BehaviourRegistry& registry, GameContext& context);

}  // namespace game
