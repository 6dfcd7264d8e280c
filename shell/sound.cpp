// Sound: effects by asset name, the looping background music, and the two kinds of sound toggle.
// `ef_mut` mutes both; the toggles' icon `bg_snd` shows frame 1 for sound on, 2 for muted.
#include "shell/ads.h"
#include "runtime/button.h"

namespace game {

namespace {
constexpr int kLoopForever = 2147483647;
constexpr const char* kMusic = "bgSound";

void showIcon(rt::DisplayObject* icon, int frame) {
  if (icon && icon->asClip()) icon->asClip()->gotoAndStop(frame);
}
int iconFrame(rt::DisplayObject* icon) { return icon && icon->asClip() ? icon->asClip()->currentFrame() : 1; }
}  // namespace

void Ads::playSound(const std::string& name) {
  if (ef_mut) return;
  rt::Audio* audio = context_.services.audio;
  if (!audio) return;
  if (!audio->has(name)) {
    context_.trace("sound: no asset named '" + name + "'");
    return;
  }
  audio->playOnce(name);
  subSoundObj = name;
}

void Ads::stopAllSounds() {
  if (rt::Audio* audio = context_.services.audio) audio->stopAll();
}

void Ads::startMusic() {
  if (ef_mut || !bgSndObj) return;
  stopAllSounds();
  if (rt::Audio* audio = context_.services.audio) audio->playLooped(kMusic, 0, kLoopForever);
}

void Ads::BgonFun() {
  // Unmuting does not stop the other sounds first, and there is nothing to start before the
  // first game of this run created the music.
  if (!bgSndObj) return;
  if (rt::Audio* audio = context_.services.audio) audio->playLooped(kMusic, 0, kLoopForever);
}

void Ads::wireSoundToggles() {
  wirePlainToggle(child("sndtoggle"));
  wireMenuToggle(child("menubg"));
  wireMenuToggle(child("menubg1"));
}

// The toggle in a menu (beside hm_btn, rateBtn and more_btn) goes by `ef_mut`, and cannot unmute
// before a game has been entered.
void Ads::wireMenuToggle(rt::DisplayObject* menu) {
  if (!menu || menu->propInt("soundWired")) return;
  menu->setProp("soundWired", true);
  if (menu->asClip()) menu->asClip()->stop();
  rt::DisplayObject* icon = menu->child("bg_snd");
  if (!icon) return;
  showIcon(icon, !once || ef_mut ? 2 : 1);
  rt::Ref<rt::DisplayObject> iconRef(icon);
  rt::armButton(icon, rt::EventType::Tap, [this, iconRef] {
    if (!ef_mut) {
      ef_mut = true;
      stopAllSounds();
      showIcon(iconRef.get(), 2);
    } else if (once) {
      ef_mut = false;
      showIcon(iconRef.get(), 1);
      BgonFun();
    }
  });
}

// The plain toggle holds only the icon and goes by the icon's own frame, not by `ef_mut`.
void Ads::wirePlainToggle(rt::DisplayObject* toggle) {
  if (!toggle || toggle->propInt("soundWired")) return;
  toggle->setProp("soundWired", true);
  if (toggle->asClip()) toggle->asClip()->stop();
  rt::DisplayObject* icon = toggle->child("bg_snd");
  if (!icon) return;
  showIcon(icon, 1);
  rt::Ref<rt::DisplayObject> iconRef(icon);
  rt::armButton(icon, rt::EventType::Tap, [this, iconRef] {
    rt::DisplayObject* i = iconRef.get();
    if (iconFrame(i) == 1) {
      ef_mut = true;
      stopAllSounds();
      showIcon(i, 2);
    } else {
      ef_mut = false;
      showIcon(i, 1);
      BgonFun();
    }
  });
}

}  // namespace game
