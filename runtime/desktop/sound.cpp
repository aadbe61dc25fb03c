// Tones through SDL's audio: one output device, opened at the first tone, whose queue plays the
// tones one after another.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <vector>

#include "runtime/desktop/platform.h"

namespace desktop {
namespace {

constexpr int kSampleRate = 44100;
// Short ramps at both ends keep a tone from clicking.
constexpr double kRampSeconds = 0.002;

// Holds the one output device, always used under its mutex. Open tries only once: tried stays set
// after Close, so later tones find device 0 and are dropped.
struct SoundDevice {
  std::mutex mutex;
  bool tried = false;
  bool subsystem = false;
  SDL_AudioDeviceID device = 0;

  bool Open() {
    if (tried) return device != 0;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    // SDL converts to whatever the device takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) return false;
    // SDL opens a device paused; unpausing lets queued samples play as soon as they arrive.
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  void Close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
  }
};

SoundDevice sound;

}  // namespace

void PlayToneAsync(double frequency, double seconds) {
  if (!(frequency > 0) || !(seconds > 0) || !std::isfinite(frequency) ||
      !std::isfinite(seconds)) {
    return;
  }
  // At 44100 samples a second, 0.25 s gives 11025 samples; a tone shorter than half a sample
  // rounds to 0 and is skipped.
  const auto count = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
  if (count == 0) return;
  std::vector<std::int16_t> samples(count);
  const double ramp = kRampSeconds * kSampleRate;
  const double step = 2 * std::numbers::pi * frequency / kSampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    // edge is the distance in samples to the nearer end; with ramp 88.2, sample 44 gets gain about
    // 0.5, and both end samples get 0.
    const double edge = std::min(static_cast<double>(i), static_cast<double>(count - 1 - i));
    const double gain = edge < ramp ? edge / ramp : 1.0;
    samples[i] = static_cast<std::int16_t>(std::lround(12000 * gain * std::sin(step * double(i))));
  }

  std::lock_guard lock(sound.mutex);
  if (!sound.Open()) return;
  // Queued audio is appended, so tones play one after another; the held lock keeps Close from
  // closing the device during this call.
  SDL_QueueAudio(sound.device, samples.data(), Uint32(samples.size() * sizeof(std::int16_t)));
}

void CloseSound() {
  std::lock_guard lock(sound.mutex);
  sound.Close();
}

}  // namespace desktop
