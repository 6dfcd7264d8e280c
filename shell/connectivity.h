// The connectivity guard: once play has been entered the game needs a network. A check that finds
// no active interface holds the clock at once and, 2000 ms later, covers the screen with the popup
// (sound off, no banner) if the connection is still missing then. A check that finds one hides it
// and lets play go on. The popup's OK saves the game and ends the application.
#pragma once
#include <memory>

#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game {

class Ads;

inline constexpr double kPopupDelayMs = 2000;

class ConnectionGuard : public std::enable_shared_from_this<ConnectionGuard> {
 public:
  explicit ConnectionGuard(GameContext& context) : context_(context) {}
  // The connection check (`isConnectionOn`): frame 1, every network change, the probe clip.
  void isConnectionOn(Ads& ads);
  // The banner again, if play is running (`banner_new`).
  void banner_new(Ads& ads);
  // Tap on `popUp.okBtn`.
  void popupOk(Ads& ads);

 private:
  void raisePopup(Ads& ads);
  GameContext& context_;
  // Counts the connections found again: a popup timer started before the last of them is stale.
  unsigned regained_ = 0;
};

// Registers "ConnectionPopup" (arms `okBtn`) and "NetProbe" (checks the connection on its frame 1),
// and the guard the shell's screens check the connection with (GameContext::connection).
void installConnectivity(rt::BehaviourRegistry& registry, GameContext& context);

}  // namespace game
