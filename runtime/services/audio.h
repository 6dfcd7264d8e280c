// Sound: assets registered by name, played once or looped, all stopped at once.
#pragma once
#include <string>

namespace rt {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual bool has(const std::string& asset) const = 0;
  virtual void playOnce(const std::string& asset) = 0;
  // Loops `asset` from `startMs`, `loops` times (2147483647: for good).
  virtual void playLooped(const std::string& asset, double startMs, int loops) = 0;
  virtual void stopAll() = 0;
};

// Records what was played, for tests and the scenario runner.
class RecordingAudio : public Audio {
 public:
  bool has(const std::string&) const override { return true; }
  void playOnce(const std::string& asset) override { lastEffect = asset; ++effects; }
  void playLooped(const std::string& asset, double, int) override { music = asset; }
  void stopAll() override { music.clear(); }
  std::string lastEffect;  // last effect played
  std::string music;       // the looping asset playing now, "" for none
  int effects = 0;
};

}  // namespace rt
