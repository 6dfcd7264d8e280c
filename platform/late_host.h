// A service host for services made before the runtime exists: the game needs the advert and rating
// services to register its behaviours, which the scene loader needs before the runtime is built.
// Until `attach`, their timers and events wait here; after `detach` they are dropped.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "platform/service_host.h"

namespace platform {

class LateHost : public ServiceHost {
 public:
  void attach(rt::Runtime& runtime) {
    runtime_ = &runtime;
    for (auto& fn : posts_) runtime.post(std::move(fn));
    posts_.clear();
    for (auto& [id, t] : timers_) real_[id] = runtime.setTimeout(t.first, std::move(t.second));
    timers_.clear();
  }
  void detach() {
    runtime_ = nullptr;
    real_.clear();
  }
  double now() const override { return runtime_ ? runtime_->now() : 0; }
  rt::TimerId after(double ms, std::function<void()> fn) override {
    const rt::TimerId id = next_++;
    if (runtime_) real_[id] = runtime_->setTimeout(ms, std::move(fn));
    else timers_[id] = {ms, std::move(fn)};
    return id;
  }
  void cancel(rt::TimerId id) override {
    timers_.erase(id);
    auto it = real_.find(id);
    if (it == real_.end()) return;
    if (runtime_) runtime_->clearTimer(it->second);
    real_.erase(it);
  }
  void post(std::function<void()> event) override {
    if (runtime_) runtime_->post(std::move(event));
    else posts_.push_back(std::move(event));
  }
  void changed() override {
    if (runtime_) runtime_->markChanged();
  }

 private:
  rt::Runtime* runtime_ = nullptr;
  rt::TimerId next_ = 1;
  std::map<rt::TimerId, std::pair<double, std::function<void()>>> timers_;  // waiting for the runtime
  std::map<rt::TimerId, rt::TimerId> real_;                                  // ours -> the runtime's
  std::vector<std::function<void()>> posts_;
};

}  // namespace platform
