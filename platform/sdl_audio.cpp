// Sound: the synthesised sounds and the SDL2_mixer player.
#include "platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void normalise(std::vector<float>& s, float peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::abs(v));
  if (top <= 0) return;
  for (float& v : s) v *= peak / top;
}

// One partial of a voice: a sine at `multiple` times the note's pitch, fading on its own with
// time constant `tau` seconds (0: it lasts as long as the note).
struct Partial {
  double multiple = 1, amplitude = 1, tau = 0;
};

// Adds one note from `start` for `length` seconds: a linear attack, an exponential fall with time
// constant `decayTau`, and a linear release over the last `release` seconds, so it ends at exactly
// zero. Sines run as two-term recurrences and the falls as running products: a 24 s tune is made
// in a few milliseconds, with the same samples every run.
void addNote(std::vector<float>& out, double start, double length, double hz, double gain, double attack,
             double decayTau, double release, const std::vector<Partial>& partials, bool triangleWave = false) {
  const size_t first = static_cast<size_t>(start * kSampleRate);
  const size_t count = std::min(static_cast<size_t>(length * kSampleRate), out.size() - std::min(out.size(), first));
  const double dt = 1.0 / kSampleRate;
  const size_t attackN = std::max<size_t>(1, static_cast<size_t>(attack * kSampleRate));
  const size_t releaseN = std::max<size_t>(1, static_cast<size_t>(release * kSampleRate));
  const double fall = std::exp(-dt / decayTau);
  struct Osc { double y1, y2, k, amp, fade, fadeStep; };
  std::vector<Osc> osc;
  for (const Partial& p : partials) {
    const double w = kTwoPi * hz * p.multiple * dt;
    // y[n] = sin(n w): y[-1] = -sin(w), y[-2] = -sin(2w).
    osc.push_back({-std::sin(w), -std::sin(2 * w), 2 * std::cos(w), p.amplitude, 1.0,
                   p.tau > 0 ? std::exp(-dt / p.tau) : 1.0});
  }
  double env = 1.0;
  for (size_t i = 0; i < count; ++i) {
    double e;
    if (i < attackN) {
      e = static_cast<double>(i) / static_cast<double>(attackN);
    } else {
      env *= fall;
      e = env;
    }
    const size_t left = count - i;
    if (left < releaseN) e *= static_cast<double>(left) / static_cast<double>(releaseN);
    double v = 0;
    if (triangleWave) {
      const double ph = hz * static_cast<double>(i) * dt;
      const double f = ph - std::floor(ph);
      v = 4.0 * std::abs(f - 0.5) - 1.0;
    } else {
      for (Osc& o : osc) {
        const double y = o.k * o.y1 - o.y2;
        o.y2 = o.y1;
        o.y1 = y;
        v += o.amp * o.fade * y;
        o.fade *= o.fadeStep;
      }
    }
    out[first + i] += static_cast<float>(gain * e * v);
  }
}

}  // namespace

// Eight bars at 80 beats a minute (24 s): C, Am, F, G, C, Em, F, G. A soft triangle pad holds each
// chord, a sine bass plays the root on beats 1 and 3, and a bell-like melody walks the chord tones.
// Every voice ends inside the loop, so the join is silent and the tune repeats without a click.
std::vector<float> synthesiseMusic() {
  constexpr double beat = 60.0 / 80.0;
  constexpr int bars = 8;
  std::vector<float> out(static_cast<size_t>(bars * 4 * beat * kSampleRate), 0.0f);
  const int chords[bars][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62},
                               {60, 64, 67}, {55, 59, 64}, {57, 60, 65}, {55, 59, 62}};
  const int roots[bars] = {48, 45, 41, 43, 48, 40, 41, 43};
  struct Note { double beats; int midi; };
  const std::vector<std::vector<Note>> melody = {
      {{1, 76}, {1, 79}, {0.5, 77}, {0.5, 76}, {1, 74}},
      {{1.5, 72}, {0.5, 76}, {1, 74}, {1, 72}},
      {{1, 69}, {1, 72}, {1.5, 77}, {0.5, 76}},
      {{2, 74}, {1, 71}, {1, 74}},
      {{1, 72}, {1, 76}, {1, 79}, {1, 84}},
      {{1.5, 83}, {0.5, 79}, {2, 76}},
      {{1, 77}, {0.5, 76}, {0.5, 74}, {1, 72}, {1, 69}},
      {{1, 71}, {1, 74}, {2, 67}},
  };
  for (int bar = 0; bar < bars; ++bar) {
    const double at = bar * 4 * beat;
    for (int n : chords[bar])
      addNote(out, at, 4 * beat, noteHz(n), 0.10, 0.35, 20.0, 0.4, {}, true);
    for (int half = 0; half < 2; ++half)
      addNote(out, at + half * 2 * beat, 2 * beat, noteHz(roots[bar]), 0.30, 0.01, 0.6, 0.08, {{1, 1, 0}});
    double t = at;
    for (const Note& note : melody[static_cast<size_t>(bar)]) {
      addNote(out, t, note.beats * beat, noteHz(note.midi), 0.22, 0.012, 0.45, 0.05, {{1, 1, 0}, {2, 0.3, 0}});
      t += note.beats * beat;
    }
  }
  normalise(out, 0.7f);
  return out;
}

// 40 ms: a high tick on a soft thump, over almost at once.
std::vector<float> synthesiseClick() {
  std::vector<float> out(static_cast<size_t>(0.04 * kSampleRate), 0.0f);
  std::uint32_t seed = 12345;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(out.size());
    out[i] = static_cast<float>(fade * ((0.35 * noise + 0.8 * std::sin(kTwoPi * 1800 * t)) * std::exp(-t / 0.005) +
                                        0.5 * std::sin(kTwoPi * 320 * t) * std::exp(-t / 0.012)));
  }
  normalise(out, 0.8f);
  return out;
}

// 1 s: E6 then B6, each a bell of three partials ringing out.
std::vector<float> synthesiseChime() {
  std::vector<float> out(static_cast<size_t>(1.0 * kSampleRate), 0.0f);
  const std::vector<Partial> bell{{1, 1, 0}, {2, 0.4, 0.15}, {3, 0.15, 0.08}};
  addNote(out, 0.0, 1.0, noteHz(88), 0.5, 0.003, 0.3, 0.05, bell);
  addNote(out, 0.09, 0.91, noteHz(95), 0.45, 0.003, 0.3, 0.05, bell);
  normalise(out, 0.7f);
  return out;
}

std::vector<unsigned char> wavFile(const std::vector<float>& samples, int rate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> out(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<unsigned char>(v >> (8 * i));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(t[i]);
  };
  const auto r = static_cast<std::uint32_t>(rate);
  tag("RIFF"); put(36 + dataBytes, 4); tag("WAVE");
  // PCM, one channel, `rate` samples a second, 2 bytes a sample.
  tag("fmt "); put(16, 4); put(1, 2); put(1, 2); put(r, 4); put(r * 2, 4); put(2, 2); put(16, 2);
  tag("data"); put(dataBytes, 4);
  for (float s : samples) put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))), 2);
  return out;
}

// --- The player -------------------------------------------------------------------------------

SdlAudio::Device SdlAudio::openDevice() {
  Device d;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    d.why = SDL_GetError();
  } else if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    d.why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    d.open = true;
    Mix_AllocateChannels(16);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels)) {
      d.rate = freq;
      d.frameBytes = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    }
  }
  // SDL keeps per-thread data (its last error) for every thread that calls it; this worker is not
  // one of SDL's own threads, so that data is released here, before the thread ends.
  SDL_TLSCleanup();
  return d;
}

SdlAudio::SdlAudio(Trace trace) : trace_(std::move(trace)) {
  opening_ = std::async(std::launch::async, &SdlAudio::openDevice);
  add("bgSound", synthesiseMusic);
  add("Button", synthesiseClick);
  add("object", synthesiseChime);
}

void SdlAudio::ready() {
  if (!opening_.valid()) return;
  const Device d = opening_.get();
  open_ = d.open;
  rate_ = d.rate;
  frameBytes_ = d.frameBytes;
  if (!open_) {
    const std::string line = "sound: no audio device (" + d.why + "); the game runs silent";
    if (trace_) trace_(line);
    else SDL_Log("%s", line.c_str());
  }
}

bool SdlAudio::deviceOpen() {
  ready();
  return open_;
}

SdlAudio::~SdlAudio() {
  ready();
  if (open_) Mix_HaltChannel(-1);
  for (auto& [name, a] : assets_) {
    if (a.pcm.valid()) a.pcm.wait();  // a worker still synthesising must finish before we go
    for (auto& [off, c] : a.from) Mix_FreeChunk(c);
    if (a.chunk) Mix_FreeChunk(a.chunk);
  }
  if (open_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudio::add(const std::string& name, std::function<std::vector<float>()> make) {
  Asset& a = assets_[name];
  for (auto& [off, c] : a.from) Mix_FreeChunk(c);
  a.from.clear();
  if (a.chunk) Mix_FreeChunk(a.chunk);
  a.chunk = nullptr;
  // While the device is still opening the sound is made all the same, so that it is ready when
  // the device is; once a device is known to be missing, nothing will be played.
  if (!opening_.valid() && !open_) {
    a.pcm = {};
    return;
  }
  a.pcm = std::async(std::launch::async, std::move(make)).share();
}

bool SdlAudio::has(const std::string& asset) const { return assets_.count(asset) != 0; }

Mix_Chunk* SdlAudio::chunk(const std::string& asset, double startMs) {
  ready();
  if (!open_) return nullptr;
  auto it = assets_.find(asset);
  if (it == assets_.end()) {
    if (trace_) trace_("sound: no sound named \"" + asset + "\"");
    return nullptr;
  }
  Asset& a = it->second;
  if (!a.chunk) {
    if (!a.pcm.valid()) return nullptr;
    const std::vector<unsigned char> wav = wavFile(a.pcm.get());
    a.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!a.chunk) {
      if (trace_) trace_("sound: cannot load \"" + asset + "\": " + Mix_GetError());
      return nullptr;
    }
  }
  long offset = static_cast<long>(std::max(0.0, startMs) / 1000.0 * rate_) * frameBytes_;
  if (offset <= 0) return a.chunk;
  if (offset >= static_cast<long>(a.chunk->alen)) return nullptr;  // starts past its end: nothing to hear
  if (auto f = a.from.find(offset); f != a.from.end()) return f->second;
  // A view into the whole sound's samples; freeing it leaves them alone.
  Mix_Chunk* view = Mix_QuickLoad_RAW(a.chunk->abuf + offset, a.chunk->alen - static_cast<Uint32>(offset));
  if (view) a.from[offset] = view;
  return view;
}

void SdlAudio::playOnce(const std::string& asset) {
  if (Mix_Chunk* c = chunk(asset, 0)) Mix_PlayChannel(-1, c, 0);
}

void SdlAudio::playLooped(const std::string& asset, double startMs, int loops) {
  Mix_Chunk* c = chunk(asset, startMs);
  if (!c) return;
  const int repeats = loops >= INT_MAX ? -1 : std::max(0, loops - 1);
  Mix_PlayChannel(-1, c, repeats);
}

void SdlAudio::stopAll() {
  ready();
  if (open_) Mix_HaltChannel(-1);
}

}  // namespace platform
