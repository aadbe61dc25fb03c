// What keys and text input give the program, and window titles in SDL's UTF-8.
#include "runtime/desktop/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using desktop::Latin1FromUtf8;
using desktop::MeaningOfKey;
using desktop::Utf8FromLatin1;

TEST(TextInput, Latin1FromUtf8) {
  struct Case {
    const char* utf8;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"Crane 5", "Crane 5"},
      // Two-byte sequences up to U+00FF are Latin-1 bytes 0x80-0xFF.
      {"\xC2\x80", "\x80"},
      {"\xC2\xA0", "\xA0"},
      {"caf\xC3\xA9", "caf\xE9"},
      {"\xC3\xBF", "\xFF"},
      // Characters above U+00FF type nothing; the rest of the text still does.
      {"\xC4\x80", ""},
      {"a\xE2\x82\xAC" "b", "ab"},
      {"\xF0\x9F\x98\x80\xC3\xA9", "\xE9"},
      // Control characters are keys of their own, not text.
      {"\t\x1B\x7F", ""},
      // Sequences cut short by the end of the text or by a byte that does not continue them;
      // that byte counts on its own.
      {"a\xC3", "a"},
      {"\xE2\x82", ""},
      {"\xF0\x9F\x98", ""},
      {"\xC3" "A", "A"},
      {"\xE2\x82" "z", "z"},
      {"\xE2\xC3\xA9", "\xE9"},
      {"\xF0\x9F\xC2\xA3!", "\xA3!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Latin1FromUtf8(c.utf8), c.bytes) << "input: " << testing::PrintToString(c.utf8);
  }
}

TEST(WindowTitle, Utf8FromLatin1) {
  EXPECT_EQ(Utf8FromLatin1(""), "");
  EXPECT_EQ(Utf8FromLatin1("GUI Zintra"), "GUI Zintra");
  EXPECT_EQ(Utf8FromLatin1("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(Utf8FromLatin1("\x80\xBF\xC0\xFF"), "\xC2\x80\xC2\xBF\xC3\x80\xC3\xBF");
  EXPECT_EQ(Utf8FromLatin1("a\0b"s), "a\0b"s);
}

// Every byte that text input can type comes back from the UTF-8 that a title of it gives.
TEST(WindowTitle, EveryTypedByteRoundTrips) {
  for (int byte = 32; byte <= 255; ++byte) {
    if (byte == 127) continue;
    const std::string one(1, char(byte));
    EXPECT_EQ(Latin1FromUtf8(Utf8FromLatin1(one).c_str()), one) << "byte " << byte;
  }
}

TEST(Keys, MeaningOfKey) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    KeyHitCode code;
    std::string typed;
  };
  const std::vector<Case> cases = {
      {SDLK_RETURN, KMOD_NONE, keys::kEnter, "\r"},
      {SDLK_KP_ENTER, KMOD_NUM, keys::kEnter, "\r"},
      {SDLK_BACKSPACE, KMOD_NONE, keys::kBackspace, "\b"},
      {SDLK_TAB, KMOD_LSHIFT, keys::kTab, "\t"},
      {SDLK_ESCAPE, KMOD_NONE, keys::kEscape, "\x1B"},
      {SDLK_LSHIFT, KMOD_NONE, keys::kLeftShift, ""},
      {SDLK_RSHIFT, KMOD_RSHIFT, keys::kRightShift, ""},
      {SDLK_HOME, KMOD_NONE, keys::kHome, "\0\x47"s},
      {SDLK_DELETE, KMOD_NUM, keys::kDelete, "\0\x53"s},
      {SDLK_F1, KMOD_NONE, 59 * 256, "\0\x3B"s},
      {SDLK_F12, KMOD_NONE, 134 * 256, "\0\x86"s},
      // The keypad moves the cursor only without Num Lock; with it, its digits are text.
      {SDLK_KP_7, KMOD_NONE, keys::kHome, "\0\x47"s},
      {SDLK_KP_PERIOD, KMOD_NONE, keys::kDelete, "\0\x53"s},
      {SDLK_KP_7, KMOD_NUM, 0, ""},
      // Ctrl with a letter types its control character; with AltGr (Ctrl+Alt) it does not.
      {SDLK_a, KMOD_LCTRL, 1, "\x01"},
      {SDLK_z, KMOD_RCTRL, 26, "\x1A"},
      {SDLK_a, KMOD_LCTRL | KMOD_RALT, 0, ""},
      // Printable keys type through text input.
      {SDLK_a, KMOD_NONE, 0, ""},
      {SDLK_SPACE, KMOD_NONE, 0, ""},
  };
  for (const Case& c : cases) {
    SDL_Keysym key{};
    key.sym = c.key;
    key.mod = c.mod;
    const desktop::KeyMeaning meaning = MeaningOfKey(key);
    EXPECT_EQ(meaning.code, c.code) << "key " << c.key << " mod " << c.mod;
    EXPECT_EQ(meaning.typed, c.typed) << "key " << c.key << " mod " << c.mod;
  }
}

}  // namespace
