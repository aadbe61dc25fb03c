// The installed backend and the system's time of day.
#include "runtime/backend.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Used when no backend has been installed: no window, no sound, the error dialog answers Yes,
// and the clocks are the system's.
class NullBackend final : public SilentBackend {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Sleep(double seconds) override {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  double TimeOfDay() override { return LocalTimeOfDay(); }
  void WaitForInput(double timeout_seconds) override { Sleep(timeout_seconds); }
};

NullBackend g_null_backend;
std::atomic<Backend*> g_backend{nullptr};

}  // namespace

double LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double whole = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  const auto since_second =
      now - std::chrono::system_clock::from_time_t(t);
  double fraction = std::chrono::duration<double>(since_second).count();
  if (fraction < 0 || fraction >= 1) fraction = 0;
  return whole + fraction;
}

void InstallBackend(Backend* backend) { g_backend.store(backend); }

Backend& CurrentBackend() {
  Backend* backend = g_backend.load(std::memory_order_acquire);
  return backend != nullptr ? *backend : g_null_backend;
}
