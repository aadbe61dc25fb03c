// Tones through OpenAL Soft: one source, one generated sine buffer per tone, queued in order.
#include <AL/al.h>
#include <AL/alc.h>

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

struct SoundDevice {
  std::mutex mutex;
  bool tried = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ALuint source = 0;

  bool Open() {
    if (tried) return context != nullptr;
    tried = true;
    device = alcOpenDevice(nullptr);
    if (device == nullptr) return false;
    context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
      if (context != nullptr) alcDestroyContext(context);
      alcCloseDevice(device);
      context = nullptr;
      device = nullptr;
      return false;
    }
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      Close();
      return false;
    }
    return true;
  }

  // Frees the buffers that the source has finished playing.
  void Reclaim() {
    ALint done = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &done);
    while (done-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source, 1, &buffer);
      alDeleteBuffers(1, &buffer);
    }
  }

  void Close() {
    if (context != nullptr) {
      if (source != 0) {
        alSourceStop(source);
        Reclaim();
        alDeleteSources(1, &source);
        source = 0;
      }
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
      context = nullptr;
    }
    if (device != nullptr) {
      alcCloseDevice(device);
      device = nullptr;
    }
  }
};

SoundDevice sound;

}  // namespace

void PlayToneAsync(double frequency, double seconds) {
  if (!(frequency > 0) || !(seconds > 0) || !std::isfinite(frequency) ||
      !std::isfinite(seconds)) {
    return;
  }
  std::lock_guard lock(sound.mutex);
  if (!sound.Open()) return;
  sound.Reclaim();

  auto count = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
  if (count == 0) return;
  std::vector<std::int16_t> samples(count);
  const double ramp = kRampSeconds * kSampleRate;
  const double step = 2 * std::numbers::pi * frequency / kSampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    double edge = std::min(static_cast<double>(i), static_cast<double>(count - 1 - i));
    double gain = edge < ramp ? edge / ramp : 1.0;
    samples[i] = static_cast<std::int16_t>(std::lround(12000 * gain * std::sin(step * i)));
  }

  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), kSampleRate);
  alSourceQueueBuffers(sound.source, 1, &buffer);
  if (alGetError() != AL_NO_ERROR) return;
  ALint state = 0;
  alGetSourcei(sound.source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(sound.source);
}

void CloseSound() {
  std::lock_guard lock(sound.mutex);
  sound.Close();
}

}  // namespace desktop
