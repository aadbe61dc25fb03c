// The boxes that the desktop backend draws over the program's picture: the question after a
// run-time error (Yes/No) and the message before a fatal error ends the program (OK).
#pragma once

#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <optional>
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

// What a key pressed over a dialog answers (`question`: the Yes/No dialog, otherwise the OK
// message): true for Yes (or OK), false for No, none when the key does not answer it. Enter and
// Y answer Yes, Escape and N answer No; a message with OK alone takes either, and Space too.
std::optional<bool> AnswerOfKey(SDL_Keycode key, bool question);

}  // namespace desktop
