/*
 * Reads the system's interface list into one entry per name and notices when a later reading
 * differs. The watcher keeps the newest differing list in seen_, which is also what WatchedNetwork
 * hands out, so seen_ is replaced before the event is emitted: a listener that asks for the
 * network then finds the new state.
 */
#include "platform/network_ifaddrs.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

std::vector<rt::NetworkInterface> IfaddrsNetwork::interfaces() const {
  std::vector<rt::NetworkInterface> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    if (trace_) trace_(std::string("network: cannot list interfaces: ") + std::strerror(errno));
    return out;
  }
  // One entry per address family: an interface shows up several times under the same name.
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_name || (it->ifa_flags & IFF_LOOPBACK)) continue;
    const bool active = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
    auto same = std::find_if(out.begin(), out.end(), [&](const auto& n) { return n.name == it->ifa_name; });
    // Entries of one name are joined by "or": eth0 listed as down and then as up gives a single,
    // active eth0.
    if (same == out.end()) out.push_back({it->ifa_name, active});
    else same->active = same->active || active;
  }
  freeifaddrs(list);
  return out;
}

double NetworkWatcher::steadyMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The first list is taken without an event, and the first look by poll() comes at least kPollMs
// later. lastCheck_ calls the member clock_, so clock_ must stay declared before it.
NetworkWatcher::NetworkWatcher(const rt::NetworkInfo& network, rt::Application& app, Clock clock)
    : network_(network), app_(app), clock_(std::move(clock)), lastCheck_(clock_()) {
  if (network_.supported()) seen_ = network_.interfaces();
}

bool NetworkWatcher::poll() {
  const double now = clock_();
  if (now - lastCheck_ < kPollMs) return false;
  lastCheck_ = now;
  if (!network_.supported()) return false;
  auto current = network_.interfaces();
  // Order counts: the same interfaces listed in another order are a change.
  const bool same = current.size() == seen_.size() &&
                    std::equal(current.begin(), current.end(), seen_.begin(), [](const auto& a, const auto& b) {
                      return a.name == b.name && a.active == b.active;
                    });
  if (same) return false;
  seen_ = std::move(current);
  app_.emit(rt::AppEvent::NetworkChange);
  return true;
}

}  // namespace platform
