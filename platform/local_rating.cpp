// The rating prompt: launch counting, the conditions, the dialog and its buttons.
#include "platform/local_rating.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "platform/overlay_text.h"

namespace platform {
namespace {

// In seconds, the unit of the wall clock, because the prompt's waiting times are multiplied by it.
constexpr double kDay = 24 * 60 * 60;
// Keys of the service's own store.
constexpr const char* kLaunches = "launches";
constexpr const char* kFirstLaunch = "firstLaunch";
constexpr const char* kLaterAt = "laterAt";
constexpr const char* kDone = "done";  // rated, or asked never to be asked again

// Centred on the 800 x 480 stage: (800 - 440) / 2 = 180 and (480 - 340) / 2 = 70.
const rt::Rect kPanel{180, 70, 440, 340};

rt::OverlayItem item(rt::OverlayItem::Kind kind, rt::Rect r, rt::Color c) {
  rt::OverlayItem i;
  i.kind = kind;
  i.rect = r;
  i.color = c;
  return i;
}

rt::OverlayItem label(rt::Rect r, std::string t, double size, rt::Color c, bool bold) {
  rt::OverlayItem i = item(rt::OverlayItem::Kind::Text, r, c);
  i.text = std::move(t);
  i.fontSize = size;
  i.bold = bold;
  return i;
}

}  // namespace

// Uses the system clock and not a steady one, because the times are stored and compared again in
// later runs of the game.
double LocalRating::systemSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalRating::LocalRating(ServiceHost& host, rt::Store& counters, rt::Browser& browser, const rt::NetworkInfo* network,
                         rt::TraceSink trace, std::string pageTemplate, WallClock wallClock)
    : host_(host),
      counters_(counters),
      browser_(browser),
      network_(network),
      trace_(std::move(trace)),
      pageTemplate_(std::move(pageTemplate)),
      wallClock_(std::move(wallClock)) {}

void LocalRating::trace(const std::string& line) const {
  if (trace_) trace_("rating: " + line);
}

// The event shares ownership of the listener slot, so it can be delivered even after this object
// is gone.
void LocalRating::emit(rt::RatingEvent event) {
  host_.post([listener = listener_, event] {
    if (*listener) (*listener)(event);
  });
}

// The launch count is stored as an integer and the times as floating point, so both forms are
// read. A missing key, or a value of another kind, counts as 0.
double LocalRating::number(const char* key) const {
  auto v = counters_.get(key);
  if (v && v->asNumber()) return *v->asNumber();
  if (v && v->asInt()) return *v->asInt();
  return 0;
}

bool LocalRating::flag(const char* key) const {
  auto v = counters_.get(key);
  return v && v->asBool() && *v->asBool();
}

int LocalRating::launches() const { return static_cast<int>(number(kLaunches)); }

bool LocalRating::online() const {
  // Without a way to tell, the player counts as online, so the prompt is not held back.
  if (!network_ || !network_->supported()) return true;
  for (const auto& n : network_->interfaces())
    if (n.active) return true;
  return false;
}

void LocalRating::create(const rt::RatingPrompt& prompt) {
  prompt_ = prompt;
  trace("prompt created for store id " + prompt.storeId);
}

// Meant to be called once for each start of the game, as every call adds a launch. It counts even
// without a prompt or after a final answer, and only then decides whether to show the dialog.
void LocalRating::launched() {
  const double now = wallClock_();
  counters_.set(kLaunches, static_cast<std::int32_t>(launches() + 1));
  // Written only once; the age of the installation is measured from it.
  if (!counters_.get(kFirstLaunch)) counters_.set(kFirstLaunch, now);
  if (!counters_.flush()) trace("launch count not saved");
  if (!prompt_ || dialog_ || flag(kDone)) return;

  // With condition1 at 3, this needs 3 * 86400 = 259200 seconds since the first launch. On the
  // first launch the difference is 0.
  const bool oldEnough = now - number(kFirstLaunch) >= prompt_->condition1 * kDay;
  // This launch is already in the count, so a condition2 of 5 is met on the fifth one.
  const bool enoughLaunches = launches() >= prompt_->condition2;
  const bool laterWaited = !counters_.get(kLaterAt) || now - number(kLaterAt) >= prompt_->condition3 * kDay;
  if (!oldEnough || !enoughLaunches || !laterWaited) return;
  if (!online()) {
    // Nothing is stored here, so the next launch tries again.
    emit(rt::RatingEvent::NotShownNoNetwork);
    return;
  }
  dialog_ = true;
  host_.changed();
  emit(rt::RatingEvent::Shown);
}

std::string LocalRating::ratingsPage() const {
  if (!prompt_) return {};
  // The identifier goes into the address percent-encoded, so it can only ever be the one part.
  std::string id;
  // Unsigned, because isalnum must not be given a negative value and %02X has to see one byte. An
  // id of "a b/1" becomes "a%20b%2F1".
  for (unsigned char c : prompt_->storeId) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      id += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      id += hex;
    }
  }
  std::string page = pageTemplate_;
  // Only the first "{id}" is filled in; a template without one is used as it stands.
  if (auto at = page.find("{id}"); at != std::string::npos) page.replace(at, 4, id);
  return page;
}

void LocalRating::showRatingsPageNow() {
  if (!prompt_) {
    trace("no ratings page: the prompt was never created");
    return;
  }
  if (!browser_.open(ratingsPage())) trace("the ratings page did not open");
}

bool LocalRating::press(Button button) {
  if (!dialog_) return false;
  // Cleared first, so a second press finds no dialog and returns false.
  dialog_ = false;
  host_.changed();
  switch (button) {
    case Button::Rate:
      // Set before the page is opened and kept even if it does not open: choosing to rate ends the
      // asking.
      counters_.set(kDone, true);
      emit(rt::RatingEvent::RateChosen);
      showRatingsPageNow();
      break;
    case Button::Later:
      counters_.set(kLaterAt, wallClock_());
      emit(rt::RatingEvent::LaterChosen);
      break;
    case Button::Never:
      counters_.set(kDone, true);
      emit(rt::RatingEvent::NeverChosen);
      break;
  }
  // One flush stores whichever answer was set above.
  if (!counters_.flush()) trace("answer not saved");
  return true;
}

rt::Rect LocalRating::buttonRect(Button button) const {
  // All three buttons are 300 wide from x = 250. They cover y 240 to 290, 298 to 344 and 352 to
  // 398, so they do not overlap and a touch hits at most one.
  const double x = kPanel.x + 70, w = kPanel.w - 140;
  switch (button) {
    case Button::Rate: return {x, kPanel.y + 170, w, 50};
    case Button::Later: return {x, kPanel.y + 228, w, 46};
    case Button::Never: return {x, kPanel.y + 282, w, 46};
  }
  return {};
}

void LocalRating::items(std::vector<rt::OverlayItem>& out) const {
  if (!dialog_ || !prompt_) return;
  using K = rt::OverlayItem::Kind;
  const rt::Color gold{255, 196, 60, 255}, ink{30, 34, 48, 255}, paper{250, 247, 240, 255};
  out.push_back(item(K::Box, {0, 0, 800, 480}, {8, 10, 18, 190}));
  auto panel = item(K::Box, kPanel, paper);
  panel.radius = 20;
  out.push_back(panel);
  out.push_back(label({kPanel.x, kPanel.y + 20, kPanel.w, 34}, prompt_->title, 26, ink, true));
  for (int i = 0; i < 5; ++i) {
    // Stars 36 wide at steps of 40, from 100 left of the panel's middle: the first starts at x =
    // 300, the last at 460.
    auto star = item(K::Icon, {kPanel.x + kPanel.w / 2 - 100 + i * 40.0, kPanel.y + 64, 36, 36}, gold);
    star.text = "round-star";
    out.push_back(star);
  }
  out.push_back(label({kPanel.x + 16, kPanel.y + 116, kPanel.w - 32, 40}, prompt_->message, 18, ink, false));
  const struct {
    Button b;
    // A reference into prompt_, good only because the table does not outlive this call.
    const std::string& text;
    rt::Color fill, color;
  } buttons[] = {
      {Button::Rate, prompt_->rateText, {236, 120, 40, 255}, {255, 255, 255, 255}},
      {Button::Later, prompt_->laterText, {226, 222, 212, 255}, ink},
      {Button::Never, prompt_->neverText, {240, 237, 230, 255}, {110, 110, 120, 255}},
  };
  for (const auto& b : buttons) {
    const rt::Rect r = buttonRect(b.b);
    auto back = item(K::Box, r, b.fill);
    back.radius = r.h / 2;
    out.push_back(back);
    const double size = b.b == Button::Rate ? 20 : 18;
    out.push_back(label(centredLineBox(r, size), b.text, size, b.color, b.b == Button::Rate));
  }
}

bool LocalRating::pointerDown(rt::Point p) {
  if (!dialog_) return false;
  for (Button b : {Button::Rate, Button::Later, Button::Never})
    if (buttonRect(b).contains(p)) return press(b);
  return true;  // the dialog keeps touches from the game while it is up
}

}  // namespace platform
