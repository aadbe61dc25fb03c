// Display and timing, the window, and the end of the program.
#pragma once

#include <cstdint>

#include "runtime/types.h"

// Presentation: the runtime presents the screen by itself until the first DisplayFrame; from
// then on only at each DisplayFrame.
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

// Closes files, prints "Press any key to continue" on the bottom text row, presents, waits for
// a key and ends the program.
[[noreturn]] void EndProgram();
// Ends the program at once, without a message.
[[noreturn]] void StopProgram();

// The runtime's turn, taken inside its operations: ends the program when the window has been
// closed, and presents the screen when presentation is automatic and the screen has changed.
void RuntimeTurn();
// For the runtime's waits and empty polls: in automatic mode presents the screen at once when
// it has changed since the last presentation.
void PresentBeforeWait();
