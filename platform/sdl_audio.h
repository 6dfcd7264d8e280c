// Sound with SDL2_mixer, and the game's three sounds, synthesised rather than shipped as files:
//   bgSound  a soft looping tune in C major, 24 s a loop;
//   Button   a short click for a touched control;
//   object   a bright two-note chime for a picked-up item.
// Without an audio device the game runs silent, with one trace line.
#pragma once
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "runtime/services/audio.h"

struct Mix_Chunk;

namespace platform {

inline constexpr int kSampleRate = 44100;

// Mono samples in -1..1 at kSampleRate. Pure functions of nothing: the same sound every run.
std::vector<float> synthesiseMusic();  // loops without a click: starts and ends in silence
std::vector<float> synthesiseClick();
std::vector<float> synthesiseChime();

// A 16-bit mono WAV file image of `samples`.
std::vector<unsigned char> wavFile(const std::vector<float>& samples, int rate = kSampleRate);

class SdlAudio : public rt::Audio {
 public:
  using Trace = std::function<void(const std::string&)>;
  // Opens the audio device and synthesises the game's sounds in the background, so the first
  // frame waits for neither (opening a device takes about a tenth of a second). A sound played
  // before the device is open waits for it.
  explicit SdlAudio(Trace trace = {});
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool deviceOpen();  // waits for the device to be open or refused
  // Registers a sound by name; `make` runs on a worker thread.
  void add(const std::string& name, std::function<std::vector<float>()> make);

  bool has(const std::string& asset) const override;
  void playOnce(const std::string& asset) override;
  // Plays `loops` times in all (at least once; 2147483647 or more: for good), each time from `startMs`.
  void playLooped(const std::string& asset, double startMs, int loops) override;
  void stopAll() override;

 private:
  struct Asset {
    std::shared_future<std::vector<float>> pcm;
    Mix_Chunk* chunk = nullptr;                 // the whole sound in the device's format
    std::map<long, Mix_Chunk*> from;            // views of it starting later, by byte offset
  };
  struct Device {
    bool open = false;
    std::string why;  // when not open
    int frameBytes = 4, rate = kSampleRate;
  };
  static Device openDevice();
  // Takes the device once its opening is over (waiting for it if need be).
  void ready();
  Mix_Chunk* chunk(const std::string& asset, double startMs);
  Trace trace_;
  std::future<Device> opening_;
  bool open_ = false;
  int frameBytes_ = 4, rate_ = kSampleRate;
  std::map<std::string, Asset> assets_;
};

}  // namespace platform
