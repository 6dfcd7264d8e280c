// The game shell `Ads`: the root clip. Its frames are the screens (1 intro, 2 "playpage",
// 3 "instrcutionpage", 4..11 the rooms "main", "f1".."f7", 13 "finalpages"); each screen's script
// stops the timeline, wires the screen's controls and starts or stops timers, sound and adverts.
//
// Split by subject: ads.cpp (construction, start-up, input lock, first-entry setup), screens.cpp
// (title, instructions, new game, start play, continue, room frames), sound.cpp, adverts.cpp,
// rating.cpp. The shell calls its own parts (play clock, menus, end page, connectivity, lifecycle)
// directly, and the subsystems above it through their ports (ports.h), which the composition root
// sets before the game starts.
#pragma once
#include <memory>
#include <string>

#include "runtime/display_object.h"
#include "runtime/runtime.h"
#include "shell/game_context.h"

namespace game {

class BusySign;

class Ads : public rt::Clip {
 public:
  // Marks `o` as a button outside keyboard focus and binds `fn` to its press or tap.
  static void arm(rt::DisplayObject* o, rt::EventType type, std::function<void()> fn);
  Ads(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context);
  ~Ads() override;

  static constexpr int kIntroFrame = 1, kTitleFrame = 2, kInstructionsFrame = 3, kFirstRoomFrame = 4,
                       kLastRoomFrame = 11, kEndFrame = 13;
  static bool isRoomFrame(int frame) { return frame >= kFirstRoomFrame && frame <= kLastRoomFrame; }

  // Fields that carry the shell's state (values as set on frame 1).
  bool once = false;           // the first-entry setup has run for this game
  bool gametimeStart = false;  // play is running
  bool gametimePause = false;  // the in-game menu is open
  bool gameStatus = false;     // the game is finished
  bool timedeactive = false;   // the application went to the background during play
  bool adStatus = false;       // the break animation was frozen by a deactivation
  bool ef_mut = false;         // all sound muted
  double timeCnt = 0;          // seconds until the next advert break
  rt::TimerId tInt = 0;        // the advert countdown's interval
  rt::TimerId gid = 0;         // the play clock's interval
  int timerunss = 0;           // seconds counted by the play clock
  std::string min, sec;        // the clock as last shown
  int score = 0;
  bool bgSndObj = false;       // the background music has been created in this run
  std::string Rstr, Tstr;      // labels the right and the left arrow lead to
  bool hasWifi = false, hasMobile = false;
  std::string subSoundObj;     // the effect last played
  // The inventory's fields on the shell (the inventory subsystem uses them).
  int ans = 0;                         // number of the item last pressed
  rt::Ref<rt::DisplayObject> anothermov;  // the item child last pressed
  rt::Point touchPoint;                // where the last pick-up was pressed
  int zm = 0;                          // completions of the pick-up's two opening tweens

  // Input lock: touch input off (on) for the whole tree. A plain switch: the last call wins.
  void DisabledFunc();
  void EnabledFunc();

  void resetvaribl();      // the per-game fields back to their start
  void coomonfunscalls();  // first-entry setup of the room screens, once per game
  void playNow1();         // new game (press on play_btn)
  void nxtpage();          // start play (press on next_btn)
  void loadbtn_fun();      // continue (tap on the active loadbtn)
  void playNow();          // again (press on the end page's again_btn): a fresh game, the title page

  // Sound.
  void playSound(const std::string& name);  // one effect, unless muted
  void BgonFun();                           // start the music looping (toggles, on unmute)
  void startMusic();                        // stop everything, then the music, unless muted
  void stopAllSounds();

  // Adverts as the screen flow asks for them.
  void initAds();                 // the countdown from 300 on a fresh interval
  void startCountdownInterval();  // a fresh 1000 ms interval into tInt
  void timerFun();                // one countdown second
  void showCountdown();           // txt1 shows timeCnt, the seconds to the next break
  void showSmartBanner();     // full width, bottom centre
  void showAdBottomCenter();  // standard size, bottom centre: the fallback after a failure
  void destroyAd();           // the banner goes
  void preloadInterstitialAd();
  void showInterstitialAd();  // loaded, then shown by the service
  void preloadRewardedVideoAd();
  void showPendingInterstitial();
  void showPendingRewardedVideo();
  // The advertising service's events.
  void onFailedReceiveAd(const rt::AdEvent& e);
  void onScreenDismissed(const rt::AdEvent& e);

  // Rating and store links.
  void onInvoke();  // each launch of the application, told to the rating service
  void rateBoxFun();
  void wireSoundToggles();  // wires the toggles newly shown on this screen
  void inst_fun();

  GameContext& context() { return context_; }
  // A named child of the root on the current screen, or nullptr.
  rt::DisplayObject* part(const std::string& name) const { return child(name); }

 private:
  std::unique_ptr<BusySign> busySign_;  // answers the touches the input lock swallows
  void frameIntro();
  void frameTitle();
  void frameInstructions();
  void frameRoom(int frame);
  void frameEnd();
  void setUpAdverts();
  void onAdvertEvent(const rt::AdEvent& e);
  void loadInterstitial(bool showWhenLoaded);
  void setUpRating();
  void wireMenuToggle(rt::DisplayObject* menu);
  void wirePlainToggle(rt::DisplayObject* toggle);

  GameContext& context_;
  std::uint64_t networkListener_ = 0, activateListener_ = 0, invokeListener_ = 0;
  // The "ARM" lifecycle listeners: activate, deactivate, key-down.
  std::uint64_t appActivateListener_ = 0, deactivateListener_ = 0, keyListener_ = 0;
};

}  // namespace game
