// The rating prompt service: a rate-this-app dialog shown when its own conditions are met.
#pragma once
#include <functional>
#include <string>

namespace rt {

struct RatingPrompt {
  std::string storeId, title, message, rateText, laterText, neverText;
  int condition1 = 0, condition2 = 0, condition3 = 0;  // meanings: see the service's implementation
};

enum class RatingEvent { RateChosen, LaterChosen, NeverChosen, NotShownNoNetwork, Shown };

class RatingService {
 public:
  using Listener = std::function<void(RatingEvent)>;
  virtual ~RatingService() = default;
  virtual bool supported() const = 0;
  virtual void create(const RatingPrompt& prompt) = 0;
  virtual void setListener(Listener listener) = 0;  // events arrive on the game's thread
  virtual void launched() = 0;                      // one launch of the application
  virtual void showRatingsPageNow() = 0;            // opens the game's ratings page at once
};

}  // namespace rt
