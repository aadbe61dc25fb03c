// The boxes that the desktop backend draws over the program's picture: the question after a
// run-time error (Yes/No) and the message before a fatal error ends the program (OK).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/types.h"

namespace desktop {

struct DialogButton {
  ScreenArea box;     // in window pixels
  bool yes = false;   // what a click on it answers
};

struct Dialog {
  bool question = true;  // Yes and No; otherwise one OK button that answers yes
  int code = 0;
  std::string text;
};

// Draws the dialog over `pixels` (width x height, row by row, the frame shown in the window) and
// gives its buttons.
std::vector<DialogButton> DrawDialog(const Dialog& dialog, std::vector<ArgbColor>& pixels,
                                     std::int32_t width, std::int32_t height);

}  // namespace desktop
