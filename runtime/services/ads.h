// The advertising service the game asks for banners, interstitials and rewarded videos.
#pragma once
#include <functional>
#include <string>

namespace rt {

enum class BannerKind { Smart, Standard };  // Smart: full width
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct AdEvent {
  enum class Kind {
    FailedToReceive,  // reason, type "FAILED_TO_RECEIVE_AD", interstitial, rewarded
    Received,
    Presented,
    Dismissed,        // rewarded
    LeftApplication,
    RewardedOpened,
    RewardedStarted,
    RewardedClosed,   // rewarded
    Rewarded,
  };
  Kind kind = Kind::Received;
  std::string reason;
  std::string type;
  bool interstitial = false;
  bool rewarded = false;
};

class AdService {
 public:
  using Listener = std::function<void(const AdEvent&)>;
  virtual ~AdService() = default;
  virtual bool supported() const = 0;
  virtual void setup(const std::string& unitId) = 0;
  virtual void setListener(Listener listener) = 0;  // events arrive on the game's thread
  virtual void showBanner(BannerKind kind, HAlign h, VAlign v) = 0;
  virtual void removeBanner() = 0;
  // false: refused at once because a load of the same kind is unfinished.
  virtual bool loadInterstitial(const std::string& unitId, bool showWhenLoaded) = 0;
  virtual bool interstitialReady() const = 0;
  virtual void showInterstitial() = 0;
  virtual bool loadRewarded(const std::string& unitId, bool showWhenLoaded) = 0;
  virtual bool rewardedReady() const = 0;
  virtual void showRewarded() = 0;
};

}  // namespace rt
