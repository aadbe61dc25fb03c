// Display and timing, and the window.
#pragma once

#include <cstdint>

#include "runtime/types.h"

// Presentation: the runtime presents the screen by itself until the first DisplayFrame; from
// then on only at each DisplayFrame. Frames are taken on the program thread only. Presenting
// by itself means: at a runtime turn when the screen has changed and 1/60 s has passed since
// the last such presentation, and always before a wait (WaitForKey, Delay, LimitFrameRate) or
// after a poll that found nothing when the screen has changed. DisplayFrame presents when the
// screen has changed since the last presentation and skips an unchanged frame.
TruthValue AutoDisplayOn();
void EnableAutoDisplay();
void DisplayFrame();

// Paces successive calls 1/rate s apart on a running schedule: the first call starts it, an
// early call sleeps until the next slot (slices of at most 9 ms), a late one moves the schedule
// on by one period, one more than 32 ms late restarts it from now.
void LimitFrameRate(std::int32_t rate);
// Waits the given seconds in slices of at most 9 ms; input keeps arriving meanwhile.
void Delay(double seconds);

void SetWindowTitle(const RuntimeString& title);
// The window's top-left corner at a desktop pixel, as soon as the window exists.
void PlaceWindow(std::int32_t x, std::int32_t y);
