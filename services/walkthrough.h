// The walkthrough offer behind the walk button. The first time in a run of the application the
// player is offered a rewarded video; once one has closed, the walkthrough page opens, and from
// then on the walk button opens the page at once. While the offer is open, play is held
// (`MyVar.Hint_clicked` stops the clock and the advert countdown).
//
// The page the game ships (walkthrough/index.html among its own pages) opens at the player's
// step: its table (walkthrough/steps.txt beside it) says which progress each step of the solution
// brings, and the first step whose progress the game does not hold yet is the one shown first.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/services/ads.h"
#include "runtime/services/files.h"
#include "shell/game_context.h"

namespace game::services {

// The walkthrough's steps in order, each with what a game holds once the step is done: flags set
// ("open2") and spots gone from a spot list ("MArr3-3": spot 3 no longer in MArr3). A step that
// only changes the view needs what the next step needs, so it is where a player stands before it.
class WalkthroughTable {
 public:
  struct Step {
    int number = 0;
    std::vector<std::string> needs;
  };
  // Lines "step N NEED...", '#' comments and blank lines skipped. nullopt (and `error` set) for a
  // line of another form, a need of an unknown kind, or steps out of order.
  static std::optional<WalkthroughTable> parse(const std::string& text, std::string* error = nullptr);
  static std::optional<WalkthroughTable> read(const rt::FileSource& files, const std::filesystem::path& file,
                                              std::string* error = nullptr);

  // Does the live game (MyVar) hold this need?
  static bool held(const std::string& need);
  // The first step whose needs the live game does not all hold; the last step once all are held;
  // 0 for an empty table.
  int currentStep() const;
  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

// The address the walk button opens: the walkthrough page setting, and for the game's own page
// the player's step as its fragment ("walkthrough/index.html#step-12") when its table is there;
// `problem` says why the page opens without one. The table is read through `files`.
std::string walkthroughAddress(const rt::Browser* browser, const rt::FileSource* files, const std::string& page,
                               std::string* problem = nullptr);

// The walkthrough offer: the shell's WalkthroughPort.
class Walkthrough : public WalkthroughPort {
 public:
  explicit Walkthrough(GameContext& context) : context_(context) {}
  void walk_fun() override;  // the walk button
  void videocall_Fun();  // the dialog's yes
  void videoNo_Fun();    // the dialog's no
  void playVideo();      // acts on the answer
  void playnofun();      // closes the dialog, without sound
  void onRewardedVideoClosed(const rt::AdEvent& e) override;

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
