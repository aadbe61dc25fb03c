// The application handlers of the dialog tests: they record the button clicks that reach them.
#pragma once

#include <cstdint>
#include <vector>

// Indices passed to OnButtonClick since the last reset, in order.
std::vector<std::int32_t> ButtonClicks();
void ResetHandlerLog();
// Run by OnButtonClick after recording the click (none when empty).
void SetButtonAction(void (*action)());
