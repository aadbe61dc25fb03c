// Tones through SDL's audio: one output device, opened at the first tone, whose queue plays the
// tones one after another.
//
// The device is opened and fed on a thread of its own. Opening may take long or never end (a
// sound server that accepts the connection and never answers, a file output that nobody
// reads), so the program thread only hands its tones over and goes on at once, and the end of
// the process waits for that thread only briefly. The thread's state is never destroyed: a
// thread held inside SDL may still use it when the process ends.
#include <SDL2/SDL.h>
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <numbers>
#include <system_error>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "runtime/desktop/faults.h"
#include "runtime/desktop/sdl_audio.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSampleRate = 44100;
// Short ramps at both ends keep a tone from clicking.
constexpr double kRampSeconds = 0.002;
// A tone asked for while the device was being opened plays once it is open, unless the
// opening took longer than this: then that tone is left out, as a device that is not ready
// means silence.
constexpr auto kLateTone = std::chrono::seconds(1);
// At the end of the process, the longest wait for the device to be closed.
constexpr auto kCloseWait = std::chrono::milliseconds(100);

struct Tone {
  std::vector<std::int16_t> samples;
  Clock::time_point asked;
};

enum class Device { kUntried, kOpening, kOpen, kNone, kClosed };

struct SoundState {
  std::mutex mutex;  // never held during a call into SDL
  std::condition_variable changed;
  Device device = Device::kUntried;
  std::deque<Tone> tones;  // handed over, not queued in SDL yet
  bool closing = false;
};

SoundState& State() {
  static SoundState* state = new SoundState;
  return *state;
}

// Leaves out the tones handed over that were asked for too long ago to play now.
void DropLateTones(SoundState& s, Clock::time_point now) {
  while (!s.tones.empty() && s.tones.front().asked < now - kLateTone) s.tones.pop_front();
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints its own errors to the standard error stream (eight lines when there
// is no sound card); SDL reports them too, so ALSA's printing is turned off. SDL loads the
// library itself when it tries ALSA; this sets the handler of the same loaded copy.
void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;  // no ALSA: nothing of it prints
  auto set_handler = reinterpret_cast<decltype(&snd_lib_error_set_handler)>(
      dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(&IgnoreAlsaError);
  // The library stays loaded for the rest of the process, with the handler.
}

// Opens the default output device; 0 when there is none (one line on the standard error
// stream says that the program is silent).
SDL_AudioDeviceID OpenDevice() {
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    WriteErrorLine(std::string("no sound: ") + SDL_GetError());
    return 0;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  // SDL converts to whatever the device takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    WriteErrorLine(std::string("no sound: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

// The sound thread: opens the device, then queues the tones handed over until the process
// ends, and closes the device when asked to.
void RunSound() {
  SoundState& s = State();
  const SDL_AudioDeviceID device = OpenDevice();
  std::unique_lock lock(s.mutex);
  s.device = device != 0 ? Device::kOpen : Device::kNone;
  s.changed.notify_all();
  if (device == 0) {
    s.tones.clear();
    return;
  }
  DropLateTones(s, Clock::now());
  for (;;) {
    s.changed.wait(lock, [&s] { return !s.tones.empty() || s.closing; });
    if (s.closing) break;
    std::deque<Tone> tones;
    tones.swap(s.tones);
    lock.unlock();
    for (const Tone& tone : tones) {
      SDL_QueueAudio(device, tone.samples.data(),
                     Uint32(tone.samples.size() * sizeof(std::int16_t)));
    }
    lock.lock();
  }
  lock.unlock();
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  lock.lock();
  s.device = Device::kClosed;
  s.changed.notify_all();
}

}  // namespace

void PlayToneAsync(double frequency, double seconds) {
  if (!(frequency > 0) || !(seconds > 0) || !std::isfinite(frequency) ||
      !std::isfinite(seconds)) {
    return;
  }
  const auto count = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
  if (count == 0) return;
  std::vector<std::int16_t> samples(count);
  const double ramp = kRampSeconds * kSampleRate;
  const double step = 2 * std::numbers::pi * frequency / kSampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    const double edge = std::min(static_cast<double>(i), static_cast<double>(count - 1 - i));
    const double gain = edge < ramp ? edge / ramp : 1.0;
    samples[i] = static_cast<std::int16_t>(std::lround(12000 * gain * std::sin(step * double(i))));
  }

  SoundState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.device == Device::kUntried) {
    try {
      std::thread(RunSound).detach();
      s.device = Device::kOpening;
    } catch (const std::system_error&) {
      s.device = Device::kNone;  // no thread, no sound
    }
  }
  if (s.device != Device::kOpening && s.device != Device::kOpen) return;
  if (s.closing) return;
  const Clock::time_point now = Clock::now();
  if (s.device == Device::kOpening) DropLateTones(s, now);
  s.tones.push_back(Tone{std::move(samples), now});
  s.changed.notify_all();
}

void CloseSound() {
  SoundState& s = State();
  std::unique_lock lock(s.mutex);
  if (s.device != Device::kOpening && s.device != Device::kOpen) return;
  s.closing = true;
  s.changed.notify_all();
  // A device still being opened, or one whose closing hangs, is left to the end of the process.
  s.changed.wait_for(lock, kCloseWait, [&s] {
    return s.device != Device::kOpening && s.device != Device::kOpen;
  });
}

}  // namespace desktop
