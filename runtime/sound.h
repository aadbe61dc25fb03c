// Sound: a beep and a tone. Without an audio device both are silent and nothing fails.
#pragma once

#include <cstdint>

// 783.99 Hz for 0.2 s, then a pause of 0.25 s; returns after both.
void Beep();
// Queues a tone of `frequency` Hz lasting `ticks` clock ticks (18.2 ticks a second) and returns
// at once.
void PlayTone(double frequency, double ticks);
