// The game's own advertising service. No advert network is reachable from the game, so it shows
// house adverts for our sister titles: a banner strip, a full-screen interstitial with a close
// button, and a rewarded video with a countdown and then a close button. It behaves as a network
// would towards the game: loads take time, can fail or find nothing, a second load of a kind is
// refused while one is unfinished, and every event reaches the game through its event queue.
//
// It is also the overlay that draws those adverts above the stage; a full-screen advert takes
// every touch while it shows.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/service_host.h"
#include "runtime/services/ads.h"
#include "runtime/services/browser.h"
#include "runtime/services/overlay.h"

namespace platform {

// How the adverts behave; tests and escape-script choose these.
struct AdSettings {
  bool supported = true;
  double loadDelayMs = 1500;  // from a load request to its answer
  bool fill = true;           // false: every load answers "No fill"
  std::string failReason;     // not empty: every load fails with this reason
  double videoMs = 15000;     // a rewarded video plays this long before its reward
  // "ready" (loads in 100 ms), "slow" (10 s), "none" (no advert service), "fail" (every load
  // fails), "standard" (the desktop game's own, 1.5 s); throws std::invalid_argument for another
  // name.
  static AdSettings preset(const std::string& name);
};

// One of our own games, advertised in the house adverts.
struct HouseAd {
  std::string title, tagline, icon;
  rt::Color background, accent;
  std::string page;  // its store page; empty: a tap only reports that the player left
};
std::vector<HouseAd> defaultHouseAds();

class LocalAds : public rt::AdService, public rt::Overlay {
 public:
  static constexpr const char* kFailedType = "FAILED_TO_RECEIVE_AD";

  LocalAds(ServiceHost& host, AdSettings settings, rt::TraceSink trace, rt::Browser* browser = nullptr,
           std::vector<HouseAd> ads = defaultHouseAds());
  ~LocalAds() override;
  LocalAds(const LocalAds&) = delete;
  LocalAds& operator=(const LocalAds&) = delete;

  // rt::AdService
  bool supported() const override { return settings_.supported; }
  void setup(const std::string& unitId) override;
  void setListener(Listener listener) override { *listener_ = std::move(listener); }
  void showBanner(rt::BannerKind kind, rt::HAlign h, rt::VAlign v) override;
  void removeBanner() override;
  bool loadInterstitial(const std::string& unitId, bool showWhenLoaded) override;
  bool interstitialReady() const override { return inter_.ready; }
  void showInterstitial() override;
  bool loadRewarded(const std::string& unitId, bool showWhenLoaded) override;
  bool rewardedReady() const override { return video_.ready; }
  void showRewarded() override;

  // rt::Overlay
  bool showing() const override { return banner_.has_value() || full_ != Full::None; }
  void items(std::vector<rt::OverlayItem>& out) const override;
  bool takesTouches() const override { return full_ != Full::None; }
  bool pointerDown(rt::Point stage) override;

  // For tests and escape-script.
  const AdSettings& settings() const { return settings_; }
  void setSettings(AdSettings settings) { settings_ = std::move(settings); }
  std::optional<rt::BannerKind> showingBanner() const { return banner_; }
  bool showingInterstitial() const { return full_ == Full::Interstitial; }
  bool showingRewarded() const { return full_ == Full::Rewarded; }
  bool loadingInterstitial() const { return inter_.timer != 0; }
  bool loadingRewarded() const { return video_.timer != 0; }
  bool videoFinished() const { return full_ == Full::Rewarded && videoDone_; }
  // Closes the full-screen advert as its close button would; a rewarded video gives its reward
  // only with `rewarded`. False when none shows.
  bool closeFullScreen(bool rewarded);
  // Where the parts of the adverts now showing lie, in stage units (empty when not shown).
  rt::Rect bannerRect() const;
  rt::Rect closeButtonRect() const;   // the full-screen advert's close button, once it can close
  rt::Rect actionButtonRect() const;  // its "play" button

 private:
  enum class Full { None, Interstitial, Rewarded };
  struct Load {
    rt::TimerId timer = 0;
    bool ready = false;
    bool showWhenLoaded = false;
  };
  bool startLoad(Load& load, bool rewarded, const std::string& unitId, bool showWhenLoaded);
  void finishLoad(Load& load, bool rewarded, const std::string& unitId);
  std::string failure(const std::string& unitId) const;
  void emit(rt::AdEvent event);
  void trace(const std::string& line) const;
  void leaveApplication();
  void tickVideo();
  void cancelTimers();
  const HouseAd& houseAd(std::size_t index) const;

  ServiceHost& host_;
  AdSettings settings_;
  rt::TraceSink trace_;
  rt::Browser* browser_;
  std::vector<HouseAd> ads_;
  std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
  bool setUp_ = false;

  std::optional<rt::BannerKind> banner_;
  rt::BannerKind bannerKind_ = rt::BannerKind::Smart;
  rt::HAlign bannerH_ = rt::HAlign::Center;
  rt::VAlign bannerV_ = rt::VAlign::Bottom;
  rt::TimerId bannerTimer_ = 0;
  std::size_t bannerAd_ = 0;

  Load inter_, video_;
  Full full_ = Full::None;
  std::size_t fullAd_ = 0;
  std::size_t nextAd_ = 0;
  double videoStart_ = 0;
  bool videoDone_ = false;
  rt::TimerId videoTimer_ = 0;
};

}  // namespace platform
