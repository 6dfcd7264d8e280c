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
#include "shell/ads_field_list.h"
#include "shell/game_context.h"

namespace game {

class BusySign;

class Ads : public rt::Clip {
 public:
  Ads(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context);
  ~Ads() override;

  static constexpr int kIntroFrame = 1, kTitleFrame = 2, kInstructionsFrame = 3, kFirstRoomFrame = 4,
                       kLastRoomFrame = 11, kEndFrame = 13;
  static bool isRoomFrame(int frame) { return frame >= kFirstRoomFrame && frame <= kLastRoomFrame; }

  // The fields that carry the shell's state, each with its value as set on frame 1: one list
  // (shell/ads_field_list.h) makes them, their reset and their part of the save record.
#define ADS_DECLARE(type, name, init, newGame, record) type name = init;
  ADS_FIELDS(ADS_DECLARE)
#undef ADS_DECLARE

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
