// The application's listeners: kept in the order they were added and called in that order.
#include "runtime/services/application.h"

#include <algorithm>

namespace rt {

std::uint64_t Application::listen(AppEvent event, Handler handler) {
  const std::uint64_t id = next_++;
  slots_.push_back({id, event, std::move(handler)});
  return id;
}

void Application::unlisten(std::uint64_t id) {
  std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
}

bool Application::listening(AppEvent event) const {
  return std::any_of(slots_.begin(), slots_.end(), [event](const Slot& s) { return s.event == event; });
}

void Application::emit(AppEvent event, const std::string& detail) {
  // Handlers may add or remove listeners (a save on deactivation, a popup that quits). Call the
  // ones present when the event arrived, skipping any removed meanwhile; new ones hear the next.
  std::vector<std::pair<std::uint64_t, Handler>> due;
  for (const Slot& s : slots_)
    if (s.event == event) due.emplace_back(s.id, s.fn);
  for (auto& [id, fn] : due) {
    const bool present = std::any_of(slots_.begin(), slots_.end(), [id = id](const Slot& s) { return s.id == id; });
    if (present && fn) fn(detail);
  }
}

}  // namespace rt
