// What each key of the keyboard gives the program, and the runtime's Latin-1 bytes in SDL's
// UTF-8 and back.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string>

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

// The bytes that a text input types: the UTF-8 text's characters that ByteOfCharacter gives a
// byte, in order. Other characters, and sequences cut short or broken by a byte that does not
// continue them, type nothing (the byte that breaks a sequence is read as a character of its own).
RuntimeString Latin1FromUtf8(const char* utf8);

// Window titles are byte strings like every text of the runtime: Latin-1 for SDL's UTF-8.
std::string Utf8FromLatin1(const std::string& bytes);

}  // namespace desktop
