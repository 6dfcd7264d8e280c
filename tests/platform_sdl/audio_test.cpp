// The game's synthesised sounds and the SDL2_mixer player.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl_audio.h"

namespace {

// The sum is kept in double, so that a minute of float samples does not lose its small terms. No
// samples give 0 rather than a division by zero.
double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(SynthesisedSounds, AreAudibleAndOfTheirLengths) {
  struct Case {
    const char* name;
    std::function<std::vector<float>()> make;
    double minSeconds, maxSeconds;
  } cases[] = {
      {"bgSound", platform::synthesiseMusic, 20.0, 60.0},
      {"Button", platform::synthesiseClick, 0.01, 0.15},
      {"object", platform::synthesiseChime, 0.3, 2.0},
  };
  for (const Case& c : cases) {
    const std::vector<float> s = c.make();
    const double seconds = static_cast<double>(s.size()) / platform::kSampleRate;
    EXPECT_GE(seconds, c.minSeconds) << c.name;
    EXPECT_LE(seconds, c.maxSeconds) << c.name;
    EXPECT_GT(rms(s), 0.02) << c.name << " is not silent";
    // The peak goes by magnitude, so a negative swing counts as much as a positive one.
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 1.0f) << c.name << " does not clip";
    EXPECT_GE(peak, 0.5f) << c.name << " is loud enough";
    EXPECT_LT(std::abs(s.back()), 0.01f) << c.name << " ends in silence, without a click";
  }
}

// Both ends must lie within 0.01 of zero: when the loop wraps, the step from the last sample to
// the first is then under 0.02.
TEST(SynthesisedSounds, TheTuneLoopsWithoutAJumpAndIsTheSameEveryRun) {
  const std::vector<float> a = platform::synthesiseMusic();
  EXPECT_LT(std::abs(a.front()), 0.01f);
  EXPECT_LT(std::abs(a.back()), 0.01f);
  // Sound all the way through: no second of the loop is silent.
  for (size_t second = 0; second + 1 < a.size() / platform::kSampleRate; ++second) {
    // Each slice is one second, end excluded. The whole-number division and the strict bound leave
    // the tail out: a tune of 24.5 s gives slices 0 to 22.
    std::vector<float> part(a.begin() + static_cast<long>(second * platform::kSampleRate),
                            a.begin() + static_cast<long>((second + 1) * platform::kSampleRate));
    EXPECT_GT(rms(part), 0.01) << "second " << second;
  }
  EXPECT_EQ(a, platform::synthesiseMusic());
}

// A 44-byte header comes first, then two bytes a sample: 4 samples make 52 bytes.
TEST(SynthesisedSounds, WavImageHoldsEverySample) {
  const std::vector<float> s{0.0f, 0.5f, -1.0f, 2.0f};
  const std::vector<unsigned char> wav = platform::wavFile(s);
  ASSERT_EQ(wav.size(), 44u + 2 * s.size());
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // The low byte comes first, and the cast brings back the sign: bytes 01 80 read as 0x8001, which
  // is -32767.
  auto sample = [&](size_t i) { return static_cast<int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
  // 0.5 times 32767 is 16383.5, so this value holds only when the sample is rounded, not cut.
  EXPECT_EQ(sample(1), 16384);
  EXPECT_EQ(sample(2), -32767);
  EXPECT_EQ(sample(3), 32767) << "out-of-range samples are clamped, not wrapped";
}

TEST(SdlAudio, PlaysOnceLoopedAndStopsAll) {
  std::vector<std::string> lines;
  platform::SdlAudio audio([&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(audio.deviceOpen()) << (lines.empty() ? "" : lines[0]);
  for (const char* name : {"bgSound", "Button", "object"}) EXPECT_TRUE(audio.has(name)) << name;
  EXPECT_FALSE(audio.has("trumpet"));
  audio.playLooped("bgSound", 0, INT_MAX);
  audio.playOnce("object");
  // Channel -1 asks SDL2_mixer how many channels are playing in all, here the loop and the chime.
  EXPECT_EQ(Mix_Playing(-1), 2);
  audio.playLooped("bgSound", 5000, 2);  // from 5 s in
  EXPECT_EQ(Mix_Playing(-1), 3);
  audio.playLooped("bgSound", 1e9, 1);  // past the end: nothing to hear
  EXPECT_EQ(Mix_Playing(-1), 3);
  audio.stopAll();
  EXPECT_EQ(Mix_Playing(-1), 0);
  audio.playOnce("trumpet");
  EXPECT_EQ(Mix_Playing(-1), 0);
  // One line for the whole test: only the unknown name is reported, not the start past the end.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("trumpet"), std::string::npos);
}

TEST(SdlAudio, WithoutADeviceTheGameRunsSilent) {
  const char* was = SDL_getenv("SDL_AUDIODRIVER");
  // Copied, because the pointer from SDL_getenv may not outlive the SDL_setenv below.
  const std::string saved = was ? was : "";
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> lines;
  {
    // Made after the driver name is set and destroyed before it is put back.
    platform::SdlAudio audio([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_TRUE(audio.has("bgSound"));
    audio.playLooped("bgSound", 0, INT_MAX);
    audio.playOnce("Button");
    audio.stopAll();
  }
  SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];
}

}  // namespace
