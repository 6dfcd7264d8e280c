/*
 * Registers a clip class whose first-frame script decides whether the button is shown and, only
 * then, arms the tap that closes the application.
 */
#include "shell/quit_button.h"

#include <memory>

#include "runtime/button.h"
#include "runtime/services/application.h"
#include "shell/ads.h"

namespace game {

namespace {

class QuitButton : public rt::Clip {
 public:
  QuitButton(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context) : rt::Clip(runtime, symbol) {
    addFrameScript(1, [this, &context] {
      stop();
      tabEnabled = false;
      rt::Application* app = context.services.app;
      visible = app && app->canClose();
      if (!visible) return;
      // The game object and the application are looked up again at the tap, and a null one is
      // skipped.
      rt::armButton(child("mc"), rt::EventType::Tap, [&context] {
        if (Ads* ads = context.ads) ads->playSound("Button");
        if (rt::Application* a = context.services.app) a->close();
      });
    });
  }
};

}  // namespace

void installQuitButton(rt::BehaviourRegistry& registry, GameContext& context) {
  // The factory runs after this function has returned, so it keeps the context's address; the
  // context must outlive the registry's use of it.
  GameContext* c = &context;
  registry.add("QuitButton", rt::Behaviour{[c](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                             return std::make_shared<QuitButton>(runtime, symbol, *c);
                                           },
                                           {"mc"}});
}

}  // namespace game
