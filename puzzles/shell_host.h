// What every puzzle host does the same way in the running game: the shell's input lock and the
// inventory's common operations, each a no-op while that part is not built yet.
#pragma once

#include "inventory/inventory.h"
#include "runtime/display_object.h"
#include "shell/ads.h"
#include "shell/game_context.h"

namespace game::puzzles {

template <class Host>
class InShell : public Host {
 public:
  explicit InShell(GameContext& context) : context_(context) {}
  void DisabledFunc() override {
    if (context_.ads) context_.ads->DisabledFunc();
  }
  void EnabledFunc() override {
    if (context_.ads) context_.ads->EnabledFunc();
  }
  rt::Clip* itemClip(int n) override { return context_.inventory ? context_.inventory->itemClip(n) : nullptr; }
  void coomonremo() override {
    if (context_.inventory) context_.inventory->coomonremo();
  }
  void subtakeInv(rt::DisplayObject* pickUp, int n) override {
    if (context_.inventory) context_.inventory->subtakeInv(pickUp, n);
  }
  void funloop() override {
    if (context_.inventory) context_.inventory->funloop();
  }

 protected:
  GameContext& context_;
};

}  // namespace game::puzzles
