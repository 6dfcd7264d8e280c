/*
 * Parses the whole file into events_, sorts them by time and then pushes each to SDL's queue once
 * the runtime's clock has reached it. load() comes before feed(), whose position next_ only moves
 * forward, so an event is queued once.
 */
#include "platform/scripted_input.h"

#include <algorithm>
#include <sstream>

#include "platform/text_file.h"

namespace platform {

namespace {

// Reads the words that follow the kind. The event is zeroed first, so fields not set here stay 0;
// words left over are for the caller to refuse.
bool parseEvent(std::istringstream& words, const std::string& kind, SDL_Event& e) {
  e = SDL_Event{};
  if (kind == "down" || kind == "up" || kind == "move") {
    int x = 0, y = 0;
    if (!(words >> x >> y)) return false;
    if (kind == "move") {
      e.type = SDL_MOUSEMOTION;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.type = kind == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return true;
  }
  if (kind == "key") {
    std::string name;
    if (!(words >> name)) return false;
    // The name is a single word, so a key whose SDL name has a space in it cannot be given.
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return false;
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return true;
  }
  if (kind == "focus") {
    std::string state;
    if (!(words >> state) || (state != "on" && state != "off")) return false;
    e.type = SDL_WINDOWEVENT;
    e.window.event = state == "on" ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return true;
  }
  if (kind == "quit") {
    e.type = SDL_QUIT;
    return true;
  }
  return false;
}

}  // namespace

bool ScriptedInput::load(const std::string& path, std::string* error) {
  std::string text;
  if (!readBoundedFile(path, kMaxInputBytes, FileContent::Text, text, error)) return false;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    Timed t{};
    std::string kind;
    // No number at the start means a blank line or a malformed one, and reading raw afresh tells
    // which. For a malformed line the failed state of words makes the next read fail too, which
    // reports it.
    if (!(words >> t.ms)) {
      std::istringstream blank(raw);
      if (!(blank >> kind)) continue;  // an empty line
    }
    std::string extra;
    if (!(words >> kind) || !(t.ms >= 0) || !parseEvent(words, kind, t.event) || (words >> extra)) {
      if (error) *error = path + ":" + std::to_string(number) + ": expected MS down|move|up X Y, MS key NAME, MS focus on|off or MS quit";
      return false;
    }
    events_.push_back(t);
  }
  // Stable, so a "down" and an "up" at the same time keep their order in the file.
  std::stable_sort(events_.begin(), events_.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
  return true;
}

void ScriptedInput::feed(const rt::Runtime& runtime) {
  // One pass queues everything due: with the clock at 300, events at 100 and 250 both go, in that
  // order.
  while (next_ < events_.size() && events_[next_].ms <= runtime.clock()) {
    SDL_Event e = events_[next_++].event;
    SDL_PushEvent(&e);
  }
}

}  // namespace platform
