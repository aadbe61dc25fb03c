// What each key of the keyboard gives the program.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "runtime/types.h"

namespace desktop {

// A key press as the program sees it: its key-hit code and the bytes it types ("" for none,
// one byte, or 0 and the scan code for an extended key). Code 0: the key types its character
// through the text that follows the press (letters, digits, punctuation, blank), or means
// nothing to the program.
struct KeyMeaning {
  KeyHitCode code = 0;
  RuntimeString typed;
};

KeyMeaning MeaningOfKey(const SDL_Keysym& key);

// The byte that a text-input character types: Latin-1, so code points up to 255; -1 for others.
int ByteOfCharacter(char32_t character);

}  // namespace desktop
