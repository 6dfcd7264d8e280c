// The house-advert service: loading, showing and the events, then the look of each advert.
#include "platform/local_ads.h"

#include <cmath>
#include <stdexcept>

#include "platform/overlay_text.h"

namespace platform {

using rt::AdEvent;
using rt::OverlayItem;
using rt::Rect;

// Starts from the defaults and changes only what the name calls for, so "standard" is the defaults
// untouched. An unknown name throws, so a misspelt one does not quietly run as "standard".
AdSettings AdSettings::preset(const std::string& name) {
  AdSettings s;
  if (name == "ready") {
    s.loadDelayMs = 100;
  } else if (name == "slow") {
    s.loadDelayMs = 10000;
  } else if (name == "none") {
    s.supported = false;
  } else if (name == "standard") {
    // the desktop game's own: loads answer in 1.5 s
  } else if (name == "fail") {
    s.loadDelayMs = 500;
    s.failReason = "Network error";
  } else {
    throw std::invalid_argument("unknown advert setting '" + name + "' (ready, slow, none, fail or standard)");
  }
  return s;
}

std::vector<HouseAd> defaultHouseAds() {
  return {
      {"Lantern Keep", "Light your way out of the old keep", "lantern-flame", {38, 52, 92, 255}, {255, 190, 70, 255}, ""},
      {"Clockwork Attic", "Wind the gears, open the hatch", "clockwork", {70, 48, 40, 255}, {236, 168, 96, 255}, ""},
      {"Greenhouse Riddles", "Grow the key to your escape", "sprout", {28, 84, 64, 255}, {150, 230, 140, 255}, ""},
      {"Tidewater Chest", "A map, a lock and the tide coming in", "open-treasure-chest", {22, 72, 98, 255}, {120, 210, 240, 255}, ""},
  };
}

LocalAds::LocalAds(ServiceHost& host, AdSettings settings, rt::TraceSink trace, rt::Browser* browser,
                   std::vector<HouseAd> ads)
    : host_(host), settings_(std::move(settings)), trace_(std::move(trace)), browser_(browser), ads_(std::move(ads)) {
  // houseAd() takes the index modulo the list's size, so the list must not be empty.
  if (ads_.empty()) ads_ = defaultHouseAds();
}

// The timer callbacks capture `this`, so none may be left waiting once the service is gone. Events
// already posted hold the listener itself and need no cancelling.
LocalAds::~LocalAds() { cancelTimers(); }

void LocalAds::cancelTimers() {
  // An id of 0 means that no timer is running; the callbacks and the cancelling code both put it
  // back to 0.
  for (rt::TimerId* t : {&bannerTimer_, &inter_.timer, &video_.timer, &videoTimer_}) {
    if (*t) host_.cancel(*t);
    *t = 0;
  }
}

void LocalAds::trace(const std::string& line) const {
  if (trace_) trace_("adverts: " + line);
}

// The index only grows, and the modulo turns it into a rotation: with four adverts, index 5 gives
// ads_[1].
const HouseAd& LocalAds::houseAd(std::size_t index) const { return ads_[index % ads_.size()]; }

// The posted function shares ownership of the listener slot, so it can run after this service is
// destroyed. The slot is read when the event is delivered, so a listener set in between gets it.
void LocalAds::emit(AdEvent event) {
  // Through the event queue, never from inside the call that caused it: the game hears it at the
  // start of the next tick, on its own thread, as it would hear an advert network.
  host_.post([listener = listener_, event = std::move(event)] {
    if (*listener) (*listener)(event);
  });
}

// The reason a load fails, or an empty string when it succeeds. The order decides which reason
// wins: a missing unit comes before the set reason, and that before "No fill". It is asked when
// the load's delay is over, so settings changed during the wait decide the answer.
std::string LocalAds::failure(const std::string& unitId) const {
  if (unitId.empty()) return "No unit identifier";
  if (!settings_.failReason.empty()) return settings_.failReason;
  if (!settings_.fill) return "No fill";
  return {};
}

void LocalAds::setup(const std::string& unitId) {
  if (!settings_.supported) {
    trace("set-up ignored: no advert service here");
    return;
  }
  setUp_ = true;
  trace("set up with unit " + unitId);
}

// Only starts the wait; the banner appears when the timer fires. A refusal is traced but sends no
// event, while a failed load sends FailedToReceive and leaves an older banner standing.
void LocalAds::showBanner(rt::BannerKind kind, rt::HAlign h, rt::VAlign v) {
  if (!settings_.supported || !setUp_) {
    trace("banner refused: the service is not set up");
    return;
  }
  // A new request replaces any unanswered one; a banner already up stays until the new one comes.
  if (bannerTimer_) host_.cancel(bannerTimer_);
  bannerTimer_ = host_.after(settings_.loadDelayMs, [this, kind, h, v] {
    bannerTimer_ = 0;
    // The fixed text stands in for a unit id, so "No unit identifier" cannot be the answer for a
    // banner.
    if (const std::string why = failure("banner"); !why.empty()) {
      AdEvent e{AdEvent::Kind::FailedToReceive, why, kFailedType, false, false};
      emit(e);
      return;
    }
    banner_ = kind;
    bannerKind_ = kind;
    bannerH_ = h;
    bannerV_ = v;
    // Banners and full-screen adverts draw from the same counter, so a banner with index 0 is
    // followed by an interstitial with index 1.
    bannerAd_ = nextAd_++;
    host_.changed();
    emit({AdEvent::Kind::Received, {}, {}, false, false});
  });
}

// Also drops a request still waiting, so a banner cannot turn up after its removal. The game gets
// no event for it.
void LocalAds::removeBanner() {
  if (bannerTimer_) host_.cancel(bannerTimer_);
  bannerTimer_ = 0;
  if (banner_) host_.changed();
  banner_.reset();
}

// Shared by both full-screen kinds. True means that an advert is ready or on its way, and the
// outcome of a new load comes later as an event from finishLoad(). False means that nothing was
// started and no event follows.
bool LocalAds::startLoad(Load& load, bool rewarded, const std::string& unitId, bool showWhenLoaded) {
  const char* what = rewarded ? "rewarded video" : "interstitial";
  if (!settings_.supported || !setUp_) {
    trace(std::string(what) + " refused: the service is not set up");
    return false;
  }
  if (load.timer) {
    trace(std::string(what) + " refused: the last load has not finished");
    return false;
  }
  if (load.ready) {
    // Already here: nothing to fetch again.
    if (showWhenLoaded) rewarded ? showRewarded() : showInterstitial();
    // Still true when the show call above was turned down because another advert is up; the loaded
    // one stays ready.
    return true;
  }
  load.showWhenLoaded = showWhenLoaded;
  // `load` may be captured by reference because it is inter_ or video_, which live as long as the
  // service. The unit id is copied, since the caller's string may be gone when the timer fires.
  load.timer = host_.after(settings_.loadDelayMs, [this, &load, rewarded, unitId] { finishLoad(load, rewarded, unitId); });
  return true;
}

void LocalAds::finishLoad(Load& load, bool rewarded, const std::string& unitId) {
  // Cleared before anything else, so that a failed load leaves the way open for the next one.
  load.timer = 0;
  if (const std::string why = failure(unitId); !why.empty()) {
    emit({AdEvent::Kind::FailedToReceive, why, kFailedType, !rewarded, rewarded});
    return;
  }
  load.ready = true;
  emit({AdEvent::Kind::Received, {}, {}, !rewarded, rewarded});
  // Must follow `ready = true`, which the show methods check, and the Received event, so that the
  // game hears Received before Presented.
  if (load.showWhenLoaded) rewarded ? showRewarded() : showInterstitial();
}

bool LocalAds::loadInterstitial(const std::string& unitId, bool showWhenLoaded) {
  return startLoad(inter_, false, unitId, showWhenLoaded);
}

bool LocalAds::loadRewarded(const std::string& unitId, bool showWhenLoaded) {
  return startLoad(video_, true, unitId, showWhenLoaded);
}

// Both refusals come before any change, so a loaded advert is kept when another one is up.
void LocalAds::showInterstitial() {
  if (full_ != Full::None) {
    trace("interstitial not shown: a full-screen advert is up");
    return;
  }
  if (!inter_.ready) {
    trace("interstitial not shown: none is ready");
    return;
  }
  // Showing uses the load up; the next interstitial needs a new one.
  inter_.ready = false;
  full_ = Full::Interstitial;
  fullAd_ = nextAd_++;
  host_.changed();
  emit({AdEvent::Kind::Presented, {}, {}, true, false});
}

void LocalAds::showRewarded() {
  if (full_ != Full::None) {
    trace("rewarded video not shown: a full-screen advert is up");
    return;
  }
  if (!video_.ready) {
    trace("rewarded video not shown: none is ready");
    return;
  }
  video_.ready = false;
  full_ = Full::Rewarded;
  fullAd_ = nextAd_++;
  // The countdown is measured from this moment on the host's clock, both in tickVideo() and in
  // items().
  videoStart_ = host_.now();
  videoDone_ = false;
  host_.changed();
  emit({AdEvent::Kind::Presented, {}, {}, false, true});
  emit({AdEvent::Kind::RewardedOpened, {}, {}, false, true});
  emit({AdEvent::Kind::RewardedStarted, {}, {}, false, true});
  // Waits a second, or the whole video if that is shorter: a video of 400 ms gets its first tick
  // at 400.
  videoTimer_ = host_.after(std::min(1000.0, settings_.videoMs), [this] { tickVideo(); });
}

void LocalAds::tickVideo() {
  // Once a second, so the countdown on screen moves; at the end the close button appears.
  videoTimer_ = 0;
  // Taken from the clock instead of counting ticks, so late ticks do not lengthen the video. With
  // 2500 ms the ticks fall at 1000, 2000 and 2500, the last wait being the 500 left.
  const double left = settings_.videoMs - (host_.now() - videoStart_);
  host_.changed();
  if (left <= 0) {
    videoDone_ = true;
    return;
  }
  videoTimer_ = host_.after(std::min(1000.0, left), [this] { tickVideo(); });
}

// Takes the caller's word on the reward and does not look at videoDone_ itself. For an
// interstitial `rewarded` has no effect.
bool LocalAds::closeFullScreen(bool rewarded) {
  if (full_ == Full::None) return false;
  const Full was = full_;
  full_ = Full::None;
  // A video closed early still has a tick waiting, which would otherwise run on into the next
  // video.
  if (videoTimer_) host_.cancel(videoTimer_);
  videoTimer_ = 0;
  host_.changed();
  if (was == Full::Interstitial) {
    emit({AdEvent::Kind::Dismissed, {}, {}, true, false});
    return true;
  }
  // The reward is queued before the closing events, so the game has it by the time it hears that
  // the video closed.
  if (rewarded) emit({AdEvent::Kind::Rewarded, {}, {}, false, true});
  emit({AdEvent::Kind::RewardedClosed, {}, {}, false, true});
  emit({AdEvent::Kind::Dismissed, {}, {}, false, true});
  return true;
}

void LocalAds::leaveApplication() {
  // A full-screen advert covers the banner, so it is the one that was tapped. The advert stays up
  // afterwards, and in the event both flags are false for a banner.
  const HouseAd& ad = houseAd(full_ != Full::None ? fullAd_ : bannerAd_);
  emit({AdEvent::Kind::LeftApplication, {}, {}, full_ == Full::Interstitial, full_ == Full::Rewarded});
  if (browser_ && !ad.page.empty()) browser_->open(ad.page);
}

// --- Look -------------------------------------------------------------------------------------
// Stage units, 800 x 480. The banner stands in the 50-unit zone the game keeps free for it; the
// full-screen adverts are a card on a dimmed stage, with buttons of at least 44 x 44.

namespace {

constexpr double kStageW = 800, kStageH = 480, kBannerH = 50;
// Centred on the stage: (800 - 580) / 2 = 110 and (480 - 412) / 2 = 34.
const Rect kCard{110, 34, 580, 412};

OverlayItem box(Rect r, rt::Color c, double radius = 0) {
  OverlayItem i;
  i.kind = OverlayItem::Kind::Box;
  i.rect = r;
  i.color = c;
  i.radius = radius;
  return i;
}

OverlayItem text(Rect r, std::string t, double size, rt::Color c, bool bold = false,
                 rt::TextAlign align = rt::TextAlign::Center) {
  OverlayItem i;
  i.kind = OverlayItem::Kind::Text;
  i.rect = r;
  i.text = std::move(t);
  i.fontSize = size;
  i.color = c;
  i.bold = bold;
  i.align = align;
  return i;
}

// A line of text centred in `r` both ways.
OverlayItem centredText(Rect r, std::string t, double size, rt::Color c, bool bold = false) {
  return text(centredLineBox(r, size), std::move(t), size, c, bold);
}

// The game's close cross: two strokes with round ends, drawn as a row of overlapping dots along
// each diagonal of `r` (the overlay draws boxes, text and icons only).
void cross(std::vector<OverlayItem>& out, Rect r, double stroke, rt::Color c) {
  // Neighbouring dots lie at most a quarter of the stroke apart on each axis, so they merge into a
  // line. For the close button's 16-unit square and a stroke of 4.5 that is 16 / 1.125 = 14.2,
  // rounded up to 15 steps, or 16 dots a diagonal.
  const int steps = static_cast<int>(std::ceil(std::max(r.w, r.h) / (stroke / 4)));
  for (int diagonal = 0; diagonal < 2; ++diagonal) {
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const double cx = r.x + r.w * (diagonal == 0 ? t : 1 - t), cy = r.y + r.h * t;
      // A square whose corner radius is half its side is a round dot.
      out.push_back(box({cx - stroke / 2, cy - stroke / 2, stroke, stroke}, c, stroke / 2));
    }
  }
}

OverlayItem icon(Rect r, std::string name, rt::Color c) {
  OverlayItem i;
  i.kind = OverlayItem::Kind::Icon;
  i.rect = r;
  i.text = std::move(name);
  i.color = c;
  return i;
}

// Scales the colour and keeps the alpha: 38 at 0.7 gives 26.6, rounded to 27. `f` must lie between
// 0 and 1, as a larger one could pass what a byte holds.
rt::Color darker(rt::Color c, double f) {
  auto d = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * f)); };
  return {d(c.r), d(c.g), d(c.b), c.a};
}

const rt::Color kWhite{255, 255, 255, 255};
const rt::Color kInk{24, 24, 32, 255};
const rt::Color kSoft{220, 226, 236, 255};

}  // namespace

Rect LocalAds::bannerRect() const {
  if (!banner_) return {};
  // A Smart banner spans the stage, any other is 320 wide. Centred at the bottom, the narrow one
  // gets x = (800 - 320) / 2 = 240 and y = 480 - 50 = 430.
  const double w = bannerKind_ == rt::BannerKind::Smart ? kStageW : 320;
  const double x = bannerH_ == rt::HAlign::Left ? 0 : bannerH_ == rt::HAlign::Right ? kStageW - w : (kStageW - w) / 2;
  const double y = bannerV_ == rt::VAlign::Top ? 0
                   : bannerV_ == rt::VAlign::Bottom ? kStageH - kBannerH
                                                    : (kStageH - kBannerH) / 2;
  return {x, y, w, kBannerH};
}

Rect LocalAds::closeButtonRect() const {
  // Drawing and touch both use this rectangle, so an unfinished video neither shows a close button
  // nor reacts to one.
  if (full_ == Full::None || (full_ == Full::Rewarded && !videoDone_)) return {};
  return {kCard.x + kCard.w - 56, kCard.y + 10, 46, 46};
}

Rect LocalAds::actionButtonRect() const {
  if (full_ == Full::None) return {};
  return {kCard.x + (kCard.w - 240) / 2, kCard.y + kCard.h - 80, 240, 58};
}

// Appends the parts from back to front: the banner first, then the dimmed stage over it, then the
// card and what stands on it.
void LocalAds::items(std::vector<OverlayItem>& out) const {
  if (banner_) {
    const Rect r = bannerRect();
    const HouseAd& ad = houseAd(bannerAd_);
    const bool wide = r.w >= 500;
    out.push_back(box(r, ad.background, wide ? 0 : 8));
    out.push_back(box({r.x, r.y, r.w, 2}, ad.accent));
    out.push_back(icon({r.x + 8, r.y + 6, 38, 38}, ad.icon, ad.accent));
    // Icon, title and line, then the play button; a wide strip has room for its own "Ad" mark.
    const double textW = r.w - 56 - 94 - 8 - (wide ? 44 : 0);
    // The text starts after the icon and stops 8 units short of the play button: 320 - 56 - 94 - 8
    // = 162 units on the narrow strip. The wide one gives up 44 more for its "Ad" mark and keeps
    // 598.
    out.push_back(text({r.x + 56, r.y + 5, textW, 22}, ad.title, 18, kWhite, true, rt::TextAlign::Left));
    out.push_back(text({r.x + 56, r.y + 27, textW, 20}, wide ? ad.tagline : "Ad \u00b7 free game", 16, kSoft, false,
                       rt::TextAlign::Left));
    const Rect play{r.x + r.w - 94, r.y + 7, 84, 36};
    out.push_back(box(play, ad.accent, 18));
    out.push_back(centredText(play, "PLAY", 16, kInk, true));
    if (wide) out.push_back(text({play.x - 44, r.y + 15, 36, 20}, "Ad", 16, kSoft));
  }
  if (full_ == Full::None) return;

  const HouseAd& ad = houseAd(fullAd_);
  out.push_back(box({0, 0, kStageW, kStageH}, {8, 10, 18, 215}));
  out.push_back(box(kCard, ad.background, 20));
  // The accent bar runs between the card's rounded corners, not over them.
  out.push_back(box({kCard.x + 22, kCard.y, kCard.w - 44, 6}, ad.accent, 3));
  out.push_back(text({kCard.x + 18, kCard.y + 16, 40, 20}, "Ad", 16, kSoft, true, rt::TextAlign::Left));
  out.push_back(box({kCard.x + kCard.w / 2 - 70, kCard.y + 36, 140, 140}, darker(ad.background, 0.7), 70));
  out.push_back(icon({kCard.x + kCard.w / 2 - 52, kCard.y + 54, 104, 104}, ad.icon, ad.accent));
  out.push_back(text({kCard.x, kCard.y + 186, kCard.w, 40}, ad.title, 32, kWhite, true));
  out.push_back(text({kCard.x + 20, kCard.y + 228, kCard.w - 40, 26}, ad.tagline, 18, kSoft));

  if (full_ == Full::Rewarded) {
    // Capped at the video's length, so a late frame cannot push the bar past its end or the
    // countdown below zero.
    const double elapsed = std::min(settings_.videoMs, host_.now() - videoStart_);
    // A video of no length counts as fully played, which also avoids dividing by zero.
    const double share = settings_.videoMs > 0 ? elapsed / settings_.videoMs : 1;
    const Rect bar{kCard.x + 60, kCard.y + 272, kCard.w - 120, 10};
    out.push_back(box(bar, darker(ad.background, 0.6), 5));
    out.push_back(box({bar.x, bar.y, bar.w * (videoDone_ ? 1.0 : share), bar.h}, ad.accent, 5));
    // Rounded up, so a started second still counts: 3200 ms into a 15000 ms video leaves 11.8 s,
    // shown as 12.
    const int left = static_cast<int>(std::ceil((settings_.videoMs - elapsed) / 1000.0));
    out.push_back(text({kCard.x, kCard.y + 290, kCard.w, 24},
                       videoDone_ ? "Reward earned!" : "Reward in " + std::to_string(left) + " s", 18,
                       videoDone_ ? ad.accent : kSoft, videoDone_));
  }

  const Rect action = actionButtonRect();
  out.push_back(box(action, ad.accent, 29));
  out.push_back(centredText(action, "Play free", 22, kInk, true));

  if (const Rect close = closeButtonRect(); !close.empty()) {
    out.push_back(box(close, {255, 255, 255, 235}, 23));
    cross(out, {close.x + 15, close.y + 15, close.w - 30, close.h - 30}, 4.5, kInk);
  }
}

// True means the touch is used up and must not reach the game. The play button works while a video
// is still running, before there is a close button.
bool LocalAds::pointerDown(rt::Point p) {
  if (full_ != Full::None) {
    if (closeButtonRect().contains(p)) {
      closeFullScreen(full_ == Full::Rewarded);  // the close button of a video shows only once it is earned
    } else if (actionButtonRect().contains(p)) {
      leaveApplication();
    }
    return true;  // a full-screen advert keeps every touch from the game below
  }
  if (banner_ && bannerRect().contains(p)) {
    leaveApplication();
    return true;
  }
  return false;
}

}  // namespace platform
