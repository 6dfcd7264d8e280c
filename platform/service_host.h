// What the local advert and rating services need of the game's runtime: its virtual clock and
// timers, its queue of outside-service events, and a way to ask for a redraw. Keeping it this
// small lets their tests drive time by hand.
#pragma once
#include <functional>

#include "runtime/runtime.h"
#include "runtime/timers.h"

namespace platform {

class ServiceHost {
 public:
  virtual ~ServiceHost() = default;
  virtual double now() const = 0;                                       // virtual ms
  virtual rt::TimerId after(double ms, std::function<void()> fn) = 0;   // one-shot timer
  virtual void cancel(rt::TimerId id) = 0;                              // harmless for a fired one
  virtual void post(std::function<void()> event) = 0;                   // run on the game's thread
  virtual void changed() = 0;                                           // an overlay's look changed
};

// The host of the running game: timers and events go through the runtime, so the services run
// on the same clock as everything else and escape-script runs them deterministically.
class RuntimeHost : public ServiceHost {
 public:
  explicit RuntimeHost(rt::Runtime& runtime) : runtime_(runtime) {}
  double now() const override { return runtime_.now(); }
  rt::TimerId after(double ms, std::function<void()> fn) override { return runtime_.setTimeout(ms, std::move(fn)); }
  void cancel(rt::TimerId id) override { runtime_.clearTimer(id); }
  void post(std::function<void()> event) override { runtime_.post(std::move(event)); }
  void changed() override { runtime_.markChanged(); }

 private:
  rt::Runtime& runtime_;
};

}  // namespace platform
