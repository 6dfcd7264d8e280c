/*
 * Slides the credits page in and out, and settles whether its `noto` line shows. One button class
 * serves both directions: each instance holds a target y, and a tap on its `mc` finds the page
 * through the button's parents and hands both to slideTo. The page looks through the library's art
 * once its frame 1 runs.
 */
#include "shell/credits.h"

#include <memory>

#include "runtime/button.h"
#include "runtime/runtime.h"
#include "shell/ads.h"
#include "shell/menus.h"

namespace game {

namespace {

// The credits page that a button belongs to: its sibling in the menu, or the page it stands on.
rt::DisplayObject* pageOf(rt::DisplayObject& button) {
  // Climbs from the button itself: one inside the page stops at the ancestor of that name, one
  // beside the page at their common parent, which has it as a child.
  for (rt::DisplayObject* o = &button; o; o = o->parent()) {
    if (o->name == kCreditsPage) return o;
    if (rt::DisplayObject* sibling = o->child(kCreditsPage)) return sibling;
  }
  return nullptr;
}

class CreditsButton : public rt::Clip {
 public:
  CreditsButton(rt::Runtime& runtime, const rt::Symbol& symbol, double toY) : rt::Clip(runtime, symbol) {
    addFrameScript(1, [this, toY] {
      stop();
      tabEnabled = false;
      // The tap handler holds a Ref instead of `this`, and does nothing once get() gives null.
      rt::Ref<rt::DisplayObject> self(this);
      rt::armButton(child("mc"), rt::EventType::Tap, [self, toY] {
        rt::DisplayObject* button = self.get();
        if (rt::DisplayObject* page = button ? pageOf(*button) : nullptr) slideTo(*page, toY);
      });
    });
  }
};

bool drawsNotoPictures(const rt::SymbolLibrary& library) {
  // rfind from position 0 tests the start alone: "noto:cat" counts, "my-noto:cat" does not.
  for (const rt::ArtSpec& art : library.allArt())
    if (art.icon.rfind("noto:", 0) == 0) return true;
  return false;
}

class CreditsPage : public rt::Clip {
 public:
  CreditsPage(rt::Runtime& runtime, const rt::Symbol& symbol) : rt::Clip(runtime, symbol) {
    addFrameScript(1, [this, &runtime] {
      stop();
      if (rt::DisplayObject* noto = child("noto")) noto->visible = drawsNotoPictures(runtime.library());
    });
  }
};

}  // namespace

void installCredits(rt::BehaviourRegistry& registry) {
  auto button = [](double toY) {
    return [toY](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
      return std::make_shared<CreditsButton>(runtime, symbol, toY);
    };
  };
  registry.add("CreditsOpen", rt::Behaviour{button(kMenuShownY), {"mc"}});
  registry.add("CreditsClose", rt::Behaviour{button(kMenuHiddenY), {"mc"}});
  registry.add("CreditsPage", rt::Behaviour{[](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                                              return std::make_shared<CreditsPage>(runtime, symbol);
                                            },
                                            {"creditsclose", "noto"}});
}

}  // namespace game
