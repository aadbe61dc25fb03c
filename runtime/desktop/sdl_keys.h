// What each key of the keyboard gives the program, the keys it holds, and the runtime's Latin-1
// bytes in SDL's UTF-8 and back.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string>
#include <unordered_map>
#include <vector>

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

// One key event for the program: a press, with the bytes it types, or a release.
struct KeyFeed {
  KeyHitCode code = 0;
  bool press = true;
  RuntimeString typed;
  bool operator==(const KeyFeed&) const = default;
};

// SDL's key and text events as the program's key presses and releases (start thread). A key
// that types a character gives its press with the text that follows it; a key's release lets
// go of what its press gave, whatever Shift does in between. Only keys whose press reached the
// program are released for it: not a key that answered a dialog, nor one pressed before the
// window had the focus.
class KeyTranslation {
 public:
  // A key went down (or repeats) with no dialog open.
  std::vector<KeyFeed> KeyDown(const SDL_Keysym& key);
  // A key went down under a dialog: the text it types is not for the program, even when the
  // dialog has gone by the time the text comes.
  void KeyDownUnderDialog();
  // The characters that a key typed (a press, or a repeat of it); none under a dialog.
  std::vector<KeyFeed> Text(const char* utf8, bool dialog_open);
  std::vector<KeyFeed> KeyUp(SDL_Scancode key);
  // A dialog opens: the text of a key pressed before goes to nobody.
  void DialogOpened();

 private:
  // The keys whose press reached the program and whose release has not, by physical key.
  std::unordered_map<int, KeyHitCode> held_;
  // A key that types a character was pressed; the text it types comes next.
  SDL_Scancode awaiting_text_ = SDL_SCANCODE_UNKNOWN;
  bool drop_text_ = false;
};

// Window titles are byte strings like every text of the runtime: Latin-1 for SDL's UTF-8.
std::string Utf8FromLatin1(const std::string& bytes);

}  // namespace desktop
