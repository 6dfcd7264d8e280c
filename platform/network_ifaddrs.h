// Network information from the system's interface list, and the watcher that turns a change of
// it into the application's network-change event.
#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/services/application.h"
#include "runtime/services/network.h"

namespace platform {

// Every interface but loopback, once per name in the system's order; active when it is up and
// running (a cable in, a radio associated).
class IfaddrsNetwork : public rt::NetworkInfo {
 public:
  explicit IfaddrsNetwork(rt::TraceSink trace = {}) : trace_(std::move(trace)) {}
  bool supported() const override { return true; }
  std::vector<rt::NetworkInterface> interfaces() const override;

 private:
  rt::TraceSink trace_;
};

// Polled by the frontend every frame; looks at the interfaces at most every 2 s of wall time
// (the list is a system call, and a connection is never expected back faster than that) and
// emits AppEvent::NetworkChange on the application when the list or an active flag changed.
class NetworkWatcher {
 public:
  using Clock = std::function<double()>;  // milliseconds, only differences matter
  static constexpr double kPollMs = 2000;

  NetworkWatcher(const rt::NetworkInfo& network, rt::Application& app, Clock clock = steadyMs);
  // True when this call noticed a change (and emitted the event).
  bool poll();

  static double steadyMs();
  // The interfaces as of the last look that noticed a change (or the first, at construction).
  bool supported() const { return network_.supported(); }
  const std::vector<rt::NetworkInterface>& seen() const { return seen_; }

 private:
  const rt::NetworkInfo& network_;
  rt::Application& app_;
  Clock clock_;
  double lastCheck_;
  std::vector<rt::NetworkInterface> seen_;
};

// The network as the game reads it: the list the watcher last saw, so the game never sees a
// change before it hears of it, and a recording of the changes it heard is all it saw.
class WatchedNetwork : public rt::NetworkInfo {
 public:
  explicit WatchedNetwork(const NetworkWatcher& watcher) : watcher_(watcher) {}
  bool supported() const override { return watcher_.supported(); }
  std::vector<rt::NetworkInterface> interfaces() const override { return watcher_.seen(); }

 private:
  const NetworkWatcher& watcher_;
};

}  // namespace platform
