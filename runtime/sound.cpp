// The beep and tones.
#include "runtime/sound.h"

#include "runtime/backend.h"
#include "runtime/display.h"
#include "runtime/display_internal.h"

namespace {

// PlayTone's durations are in clock ticks; the backend's in seconds.
constexpr double kTicksPerSecond = 18.2;

}  // namespace

void Beep() {
  RuntimeTurn();
  CurrentBackend().PlayBeep();
  Delay(0.2 + 0.25);  // the tone, then the pause after it
}

void PlayTone(double frequency, double ticks) {
  RuntimeTurn();
  CurrentBackend().PlayTone(frequency, ticks / kTicksPerSecond);
}
