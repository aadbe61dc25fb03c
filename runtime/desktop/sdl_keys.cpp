// The keyboard table: keys that do not type a printable character, and what they give; the keys
// held and the text they type, between SDL's UTF-8 and the runtime's Latin-1.
#include "runtime/desktop/sdl_keys.h"

#include <iterator>
#include <utility>

namespace desktop {
namespace {

enum class Kind {
  kCharacter,  // a control character: the code is the byte, and it types that byte
  kExtended,   // 256 x scan code; types 0 and the scan code
  kShift,      // held-key code only; types nothing
};

enum class NumLock { kAny, kOff };  // keypad keys move the cursor only without Num Lock

struct KeyEntry {
  SDL_Keycode key;
  Kind kind;
  int value;  // the byte, the scan code or the held-key code
  NumLock when = NumLock::kAny;
};

constexpr KeyEntry kKeys[] = {
    {SDLK_RETURN, Kind::kCharacter, 13},
    {SDLK_KP_ENTER, Kind::kCharacter, 13},
    {SDLK_BACKSPACE, Kind::kCharacter, 8},
    {SDLK_TAB, Kind::kCharacter, 9},  // with Shift too: Shift is held as its own key
    {SDLK_ESCAPE, Kind::kCharacter, 27},
    {SDLK_LSHIFT, Kind::kShift, int(keys::kLeftShift)},
    {SDLK_RSHIFT, Kind::kShift, int(keys::kRightShift)},
    {SDLK_F1, Kind::kExtended, 59},
    {SDLK_F2, Kind::kExtended, 60},
    {SDLK_F3, Kind::kExtended, 61},
    {SDLK_F4, Kind::kExtended, 62},
    {SDLK_F5, Kind::kExtended, 63},
    {SDLK_F6, Kind::kExtended, 64},
    {SDLK_F7, Kind::kExtended, 65},
    {SDLK_F8, Kind::kExtended, 66},
    {SDLK_F9, Kind::kExtended, 67},
    {SDLK_F10, Kind::kExtended, 68},
    {SDLK_F11, Kind::kExtended, 133},
    {SDLK_F12, Kind::kExtended, 134},
    {SDLK_HOME, Kind::kExtended, 71},
    {SDLK_UP, Kind::kExtended, 72},
    {SDLK_PAGEUP, Kind::kExtended, 73},
    {SDLK_LEFT, Kind::kExtended, 75},
    {SDLK_RIGHT, Kind::kExtended, 77},
    {SDLK_END, Kind::kExtended, 79},
    {SDLK_DOWN, Kind::kExtended, 80},
    {SDLK_PAGEDOWN, Kind::kExtended, 81},
    {SDLK_INSERT, Kind::kExtended, 82},
    {SDLK_DELETE, Kind::kExtended, 83},
    {SDLK_KP_7, Kind::kExtended, 71, NumLock::kOff},
    {SDLK_KP_8, Kind::kExtended, 72, NumLock::kOff},
    {SDLK_KP_9, Kind::kExtended, 73, NumLock::kOff},
    {SDLK_KP_4, Kind::kExtended, 75, NumLock::kOff},
    {SDLK_KP_6, Kind::kExtended, 77, NumLock::kOff},
    {SDLK_KP_1, Kind::kExtended, 79, NumLock::kOff},
    {SDLK_KP_2, Kind::kExtended, 80, NumLock::kOff},
    {SDLK_KP_3, Kind::kExtended, 81, NumLock::kOff},
    {SDLK_KP_0, Kind::kExtended, 82, NumLock::kOff},
    {SDLK_KP_PERIOD, Kind::kExtended, 83, NumLock::kOff},
};

}  // namespace

KeyMeaning MeaningOfKey(const SDL_Keysym& key) {
  const bool num_lock = (key.mod & KMOD_NUM) != 0;
  for (const KeyEntry& entry : kKeys) {
    if (entry.key != key.sym || (entry.when == NumLock::kOff && num_lock)) continue;
    switch (entry.kind) {
      case Kind::kCharacter:
        return {entry.value, RuntimeString(1, char(entry.value))};
      case Kind::kExtended:
        return {256 * entry.value, RuntimeString{'\0', char(entry.value)}};
      case Kind::kShift:
        return {entry.value, ""};
    }
  }
  // Ctrl with a letter types the control character of the letter (Ctrl+A is 1).
  if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0 && key.sym >= SDLK_a &&
      key.sym <= SDLK_z) {
    const int byte = int(key.sym - SDLK_a) + 1;
    return {byte, RuntimeString(1, char(byte))};
  }
  return {};
}

int ByteOfCharacter(char32_t character) {
  return character >= 32 && character <= 255 && character != 127 ? int(character) : -1;
}

RuntimeString Latin1FromUtf8(const char* utf8) {
  RuntimeString bytes;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    char32_t c = *p;
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    c &= extra == 0 ? 0x7F : (0x3F >> extra);
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) c = (c << 6) | (*p & 0x3F);
    if (int byte = ByteOfCharacter(c); byte >= 0 && extra == 0) bytes.push_back(char(byte));
  }
  return bytes;
}

std::vector<KeyFeed> KeyTranslation::KeyDown(const SDL_Keysym& key) {
  drop_text_ = false;
  KeyMeaning meaning = MeaningOfKey(key);
  if (meaning.code == 0) {
    awaiting_text_ = key.scancode;
    return {};
  }
  awaiting_text_ = SDL_SCANCODE_UNKNOWN;
  held_[key.scancode] = meaning.code;
  return {KeyFeed{meaning.code, true, std::move(meaning.typed)}};
}

void KeyTranslation::KeyDownUnderDialog() { drop_text_ = true; }

std::vector<KeyFeed> KeyTranslation::Text(const char* utf8, bool dialog_open) {
  if (dialog_open || drop_text_) {
    drop_text_ = false;
    return {};
  }
  const RuntimeString bytes = Latin1FromUtf8(utf8);
  const SDL_Scancode key = awaiting_text_;
  awaiting_text_ = SDL_SCANCODE_UNKNOWN;
  std::vector<KeyFeed> feeds;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const KeyHitCode code = static_cast<unsigned char>(bytes[i]);
    feeds.push_back(KeyFeed{code, true, RuntimeString(1, bytes[i])});
    // The key stays held with its last character; text that came without a key, and the
    // other characters of a text of several, are let go at once.
    if (i + 1 < bytes.size() || key == SDL_SCANCODE_UNKNOWN) {
      feeds.push_back(KeyFeed{code, false, ""});
    } else {
      held_[key] = code;
    }
  }
  return feeds;
}

std::vector<KeyFeed> KeyTranslation::KeyUp(SDL_Scancode key) {
  const auto held = held_.find(key);
  if (held == held_.end()) return {};
  const KeyHitCode code = held->second;
  held_.erase(held);
  return {KeyFeed{code, false, ""}};
}

void KeyTranslation::DialogOpened() { awaiting_text_ = SDL_SCANCODE_UNKNOWN; }

std::string Utf8FromLatin1(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace desktop
