/*
 * Opens, closes and leaves the game's menus by sliding clips along y between shown and hidden
 * positions. The clip classes arm their buttons on frame 1, and a tap calls the free functions
 * below or slides an overlay directly. The in-game menu also holds the play clock: menubtnFun sets
 * gametimePause and menuTween clears it, so the two must stay paired. The title menu leaves the
 * clock alone.
 */
#include "shell/menus.h"

#include <memory>

#include "runtime/button.h"
#include "shell/ads.h"
#include "state/my_var.h"
#include "shell/ads_fields.h"

namespace game {

namespace {

void deselect(Ads& ads) {
  ads.context().ports.inventory->panMdFun();
}

// Zero means no timer. The caller's id is reset through the reference, so clearing it again does
// nothing.
void clearTimer(Ads& ads, rt::TimerId& id) {
  if (id) ads.runtime()->clearTimer(id);
  id = 0;
}

// A menu clip whose frame 1 arms its own close button (and, for the title menu, its home button).
class MenuClip : public rt::Clip {
 public:
  // The context is captured by reference and must outlive the clip. The root is looked up at each
  // tap, not when the button is armed, because it may be absent by then.
  MenuClip(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context, bool titleMenu)
      : rt::Clip(runtime, symbol) {
    addFrameScript(1, [this, &context, titleMenu] {
      stop();
      rt::armButton(child("closebtn"), rt::EventType::Tap, [&context, titleMenu] {
        if (Ads* ads = context.ads) titleMenu ? closeTitleMenu(*ads) : menuTween(*ads);
      });
      // Only the title menu's home button is armed here; the in-game menu's hm_btn is not touched
      // by this class.
      if (titleMenu)
        rt::armButton(child("hm_btn"), rt::EventType::Tap, [&context] {
          if (Ads* ads = context.ads) hm_fun(*ads);
        });
    });
  }
};

// The open or close button of the instructions overlay: a tap on its child `mc` moves the overlay.
class InstructionsButton : public rt::Clip {
 public:
  // One class serves both directions: toY is the shown position for the open button and the hidden
  // one for the close button. The overlay is searched for at tap time, and without one the tap
  // does nothing.
  InstructionsButton(rt::Runtime& runtime, const rt::Symbol& symbol, double toY) : rt::Clip(runtime, symbol) {
    addFrameScript(1, [this, toY] {
      stop();
      tabEnabled = false;
      rt::Ref<rt::DisplayObject> self(this);
      rt::armButton(child("mc"), rt::EventType::Tap, [self, toY] {
        rt::DisplayObject* button = self.get();
        if (rt::DisplayObject* overlay = button ? overlayOf(*button) : nullptr) slideTo(*overlay, toY);
      });
    });
  }
};

// The tower map's open and close buttons in the in-game menu: a tap on the child `mc` of the
// open button draws the map for the room the player stands in and slides it down; the close
// button slides it up.
class TowerMapButton : public rt::Clip {
 public:
  TowerMapButton(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context, bool opens)
      : rt::Clip(runtime, symbol) {
    addFrameScript(1, [this, &context, opens] {
      stop();
      tabEnabled = false;
      rt::Ref<rt::DisplayObject> self(this);
      rt::armButton(child("mc"), rt::EventType::Tap, [self, &context, opens] {
        rt::DisplayObject* button = self.get();
        rt::DisplayObject* map = nullptr;
        // Climbs from the button, looking at each ancestor and its child of that name. This finds
        // the map both from a close button inside it and from an open button beside it.
        for (rt::DisplayObject* o = button; o && !map; o = o->parent())
          map = o->name == "towermap" ? o : o->child("towermap");
        if (!map) return;
        // Drawn before the slide begins, so the map comes into view already showing the current
        // room.
        if (opens) context.ports.rooms->drawTowerMap(*map);
        slideTo(*map, opens ? kMenuShownY : kMenuHiddenY);
      });
    });
  }
};

}  // namespace

void slideTo(rt::DisplayObject& menu, double y) {
  rt::Runtime* runtime = menu.runtime();
  // Without a runtime there are no tweens, so the menu jumps straight to its place.
  if (!runtime) {
    menu.y = y;
    return;
  }
  rt::TweenTo to;
  to.y = y;
  runtime->tweens().to(menu, kSlideSeconds, to, rt::Ease::QuadOut);
}

void menubtnFun(Ads& ads) {
  ads.playSound("Button");
  deselect(ads);
  ads.gametimePause = true;
  if (rt::DisplayObject* menu = ads.child("menubg")) slideTo(*menu, kMenuShownY);
}

void menuTween(Ads& ads) {
  ads.playSound("Button");
  ads.gametimePause = false;
  if (rt::DisplayObject* menu = ads.child("menubg")) slideTo(*menu, kMenuHiddenY);
}

// Leaves the game for the title page. The clock, sounds and both timers are stopped first, and the
// game is saved while the root is still on the frame being left.
void mg_btn(Ads& ads) {
  ads.playSound("Button");
  deselect(ads);
  ads.gametimeStart = false;
  ads.destroyAd();
  ads.stopAllSounds();
  clearTimer(ads, ads.tInt);
  clearTimer(ads, ads.gid);
  if (rt::DisplayObject* menu = ads.child("menubg")) {
    // A slide still running would go on writing y and undo the position set next.
    ads.runtime()->tweens().cancelAllOf(*menu);
    menu->y = kMenuHiddenY;
  }
  if (MyVar::so) saveFun(ads, *MyVar::so);
  ads.gotoAndStop("playpage");
}

void menubtnFun1(Ads& ads) {
  if (rt::DisplayObject* menu = ads.child("menubg1")) slideTo(*menu, kMenuShownY);
}

// The home position is separate from the hidden one that closeTitleMenu uses.
void hm_fun(Ads& ads) {
  if (rt::DisplayObject* menu = ads.child("menubg1")) slideTo(*menu, kTitleMenuHomeY);
  // On the title page this is a move to the frame already shown, which changes nothing.
  if (ads.currentLabel() == "playpage") ads.gotoAndStop("playpage");
}

void closeTitleMenu(Ads& ads) {
  if (rt::DisplayObject* menu = ads.child("menubg1")) slideTo(*menu, kMenuHiddenY);
}

// Returns the nearest overlay going upwards: the button's own ancestor for a close button inside
// it, or a child of some ancestor for an open button outside it. Null when the climb passes the
// root without finding one.
rt::DisplayObject* overlayOf(rt::DisplayObject& button) {
  for (rt::DisplayObject* o = &button; o; o = o->parent()) {
    if (o->name == "insbg") return o;
    if (rt::DisplayObject* sibling = o->child("insbg")) return sibling;
  }
  return nullptr;
}

// The factories run after this function has returned, so they hold the context pointer and their
// flags by value; a reference to a local here would dangle.
void installMenus(rt::BehaviourRegistry& registry, GameContext& context) {
  GameContext* c = &context;
  auto menu = [c](bool titleMenu) {
    return [c, titleMenu](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
      return std::make_shared<MenuClip>(runtime, symbol, *c, titleMenu);
    };
  };
  registry.add("InGameMenu", rt::Behaviour{menu(false), {"closebtn", "hm_btn", "rateBtn", "more_btn", "bg_snd"}});
  registry.add("TitleMenu", rt::Behaviour{menu(true), {"closebtn", "hm_btn", "rateBtn", "more_btn", "bg_snd"}});
  auto insButton = [](double toY) {
    return [toY](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
      return std::make_shared<InstructionsButton>(runtime, symbol, toY);
    };
  };
  registry.add("InsOpen", rt::Behaviour{insButton(kMenuShownY), {"mc"}});
  auto mapButton = [c](bool opens) {
    return [c, opens](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
      return std::make_shared<TowerMapButton>(runtime, symbol, *c, opens);
    };
  };
  registry.add("TowerMapOpen", rt::Behaviour{mapButton(true), {"mc"}});
  registry.add("TowerMapClose", rt::Behaviour{mapButton(false), {"mc"}});
  registry.add("InsClose", rt::Behaviour{insButton(kMenuHiddenY), {"mc"}});
}

}  // namespace game
