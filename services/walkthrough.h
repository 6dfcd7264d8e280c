// The walkthrough offer behind the walk button. The first time in a run of the application the
// player is offered a rewarded video; once one has closed, the walkthrough page opens, and from
// then on the walk button opens the page at once. While the offer is open, play is held
// (`MyVar.Hint_clicked` stops the clock and the advert countdown).
#pragma once
#include "runtime/display_object.h"
#include "runtime/services/ads.h"
#include "shell/game_context.h"

namespace game::services {

class Walkthrough {
 public:
  explicit Walkthrough(GameContext& context) : context_(context) {}
  void walk_fun();       // the walk button
  void videocall_Fun();  // the dialog's yes
  void videoNo_Fun();    // the dialog's no
  void playVideo();      // acts on the answer
  void playnofun();      // closes the dialog, without sound
  void onRewardedVideoClosed(const rt::AdEvent& e);

 private:
  void openPage();
  void showDialog(bool shown);
  GameContext& context_;
};

// The dialog `watch_vid`: on its frame 1 it stops and arms its yes and no buttons.
class WalkthroughDialog : public rt::Clip {
 public:
  WalkthroughDialog(rt::Runtime& runtime, const rt::Symbol& symbol, std::shared_ptr<Walkthrough> offer);
};

}  // namespace game::services
