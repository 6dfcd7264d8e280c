// Every test here runs on SDL's dummy drivers: no window appears and no sound is heard, on a
// developer's desktop as in CI. A video driver chosen from outside is kept.
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class DummyDrivers : public ::testing::Environment {
 public:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

[[maybe_unused]] ::testing::Environment* const kDrivers = ::testing::AddGlobalTestEnvironment(new DummyDrivers);

}  // namespace
