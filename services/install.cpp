/*
 * Registers the clip classes under their symbol names, each with the child names it needs, and
 * sets the shell's walkthrough port.
 */
#include "services/install.h"

#include <functional>
#include <memory>

#include "services/advert_break.h"
#include "services/cross_promotion.h"
#include "services/walkthrough.h"

namespace game::services {

namespace {
template <class T, class... Extra>
rt::Behaviour behaviour(std::vector<std::string> needs, Extra... extra) {
  // The extras are copied into the factory, so the context comes in as std::ref and has to outlive
  // it.
  return rt::Behaviour{[extra...](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                         return std::make_shared<T>(runtime, symbol, extra...);
                       },
                       std::move(needs)};
}
}  // namespace

void installServices(rt::BehaviourRegistry& registry, GameContext& context) {
  // One offer serves both the port and the dialogs built later; shared ownership keeps it alive
  // for either.
  auto offer = std::make_shared<Walkthrough>(context);
  registry.add("AdvertBreak", behaviour<AdvertBreak>({"ins"}, std::ref(context)));
  registry.add("BreakAnimation", behaviour<BreakAnimation>({}, std::ref(context)));
  registry.add("WalkthroughDialog", behaviour<WalkthroughDialog>({"vid_Btn", "vidNo_Btn"}, offer));
  registry.add("CrossPromotion", behaviour<CrossPromotion>({"store"}, std::ref(context)));
  context.ports.walkthrough = offer;
}

}  // namespace game::services
