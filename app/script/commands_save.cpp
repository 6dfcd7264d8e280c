// escape-script's commands for the save record: write the record as home or a key would, and put
// into the store what a damaged file or a record of another build would hold there.
#include <string>

#include "app/script/commands.h"
#include "app/script/script.h"
#include "shell/ads.h"
#include "shell/ads_fields.h"
#include "state/my_var.h"

namespace {

using script::Args;
using script::Context;
using script::ScriptError;

rt::Store& gameStore(Context& ctx) {
  ctx.rt();
  if (!game::MyVar::so) throw ScriptError("the game has no store");
  return *game::MyVar::so;
}

std::string joined(const Args& a, size_t from) {
  std::string out;
  for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a.words[i];
  return out;
}

void registerSaveCommands() {
  using script::addCommand;

  addCommand("save", "save", [](Context& ctx, const Args& a) {
    a.expectCount(0, 0);
    auto* ads = dynamic_cast<game::Ads*>(ctx.rt().root());
    if (!ads) throw ScriptError("save: the root is not the game's shell");
    game::saveFun(*ads, gameStore(ctx));
  });
  // VALUE in the store's own form: true, 5, 5.0, 'text', ['', 1, 2]. Single quotes stand for
  // double quotes, which the script's words keep for themselves.
  addCommand("store", "store KEY VALUE", [](Context& ctx, const Args& a) {
    if (a.size() < 2) throw ScriptError("usage: store KEY VALUE");
    std::string text = joined(a, 1);
    for (char& c : text)
      if (c == '\'') c = '"';
    std::optional<rt::StoreValue> value = rt::decodeStoreValue(text);
    if (!value) throw ScriptError("store: not a stored value: " + joined(a, 1));
    rt::Store& store = gameStore(ctx);
    store.set(a.at(0), *value);
    store.flush();
  });
  addCommand("unstore", "unstore KEY", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    rt::Store& store = gameStore(ctx);
    store.remove(a.at(0));
    store.flush();
  });
}

}  // namespace

void script::addSaveCommands() { registerSaveCommands(); }
