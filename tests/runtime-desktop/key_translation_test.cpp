// SDL's key and text events as the program's presses and releases: keys held with what their
// press gave, text that follows its key, and keys pressed under a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/desktop/sdl_keys.h"

namespace {

using desktop::KeyFeed;
using desktop::KeyTranslation;

// One event of SDL's, as the start thread passes it on.
struct Step {
  // Each kind maps to exactly one KeyTranslation call in Translate below; kDownUnderDialog and
  // kDialogOpens carry no key or text and only change the translator's state.
  enum Kind { kDown, kDownUnderDialog, kText, kTextUnderDialog, kUp, kDialogOpens } kind;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode sym = SDLK_UNKNOWN;
  // An empty default lets key steps leave the text out, so only the text steps need a value here.
  const char* text = "";
};

Step Down(SDL_Scancode scancode, SDL_Keycode sym) { return {Step::kDown, scancode, sym}; }
Step Text(const char* text) { return {Step::kText, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, text}; }
// A release names only the scancode, because KeyUp is handed nothing else; the program code it
// lets go of must come from what the matching press gave.
Step Up(SDL_Scancode scancode) { return {Step::kUp, scancode}; }
const Step kDownUnderDialog{Step::kDownUnderDialog};
const Step kDialogOpens{Step::kDialogOpens};
// Fixed text "n" handed to Text with the under-dialog flag set, standing for a key's text that
// arrives while a dialog is open.
const Step kTextUnderDialog{Step::kTextUnderDialog, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, "n"};

// Expected feeds: a press carries the code and the bytes it typed, a release the code alone with
// empty text.
KeyFeed Press(int code, std::string typed) { return KeyFeed{code, true, std::move(typed)}; }
KeyFeed Release(int code) { return KeyFeed{code, false, ""}; }

// A fresh KeyTranslation per call, so every case starts with no key held and no dialog open; feeds
// come back in the order the steps produced them.
std::vector<KeyFeed> Translate(const std::vector<Step>& steps) {
  KeyTranslation keys;
  std::vector<KeyFeed> fed;
  const auto add = [&fed](std::vector<KeyFeed> feeds) {
    fed.insert(fed.end(), feeds.begin(), feeds.end());
  };
  for (const Step& step : steps) {
    switch (step.kind) {
      // Key-downs are given no modifiers, so letters here type only through the text steps that
      // follow them.
      case Step::kDown: add(keys.KeyDown(SDL_Keysym{step.scancode, step.sym, KMOD_NONE, 0})); break;
      case Step::kDownUnderDialog: keys.KeyDownUnderDialog(); break;
      case Step::kText: add(keys.Text(step.text, false)); break;
      case Step::kTextUnderDialog: add(keys.Text(step.text, true)); break;
      case Step::kUp: add(keys.KeyUp(step.scancode)); break;
      case Step::kDialogOpens: keys.DialogOpened(); break;
    }
  }
  return fed;
}

TEST(KeyTranslation, PressesAndReleases) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<KeyFeed> fed;
  };
  const Step a = Down(SDL_SCANCODE_A, SDLK_a);
  // In the input-method case the two-byte UTF-8 text becomes the single byte 0xE9, which serves as
  // both the pressed code and the typed text.
  const std::vector<Case> cases = {
      {"a letter: its text is the press, held until its key is let go", {a, Text("a")},
       {Press('a', "a")}},
      {"a letter: its key's release lets go of it", {a, Text("a"), Up(SDL_SCANCODE_A)},
       {Press('a', "a"), Release('a')}},
      {"Shift taken off before the release: what the press gave is let go",
       {a, Text("A"), Up(SDL_SCANCODE_A)}, {Press('A', "A"), Release('A')}},
      {"a key of the table: pressed at once, without text",
       {Down(SDL_SCANCODE_RETURN, SDLK_RETURN), Up(SDL_SCANCODE_RETURN)},
       {Press(13, "\r"), Release(13)}},
      {"text without a key (an input method): pressed and let go at once",
       {Text("\xC3\xA9")}, {Press(0xE9, "\xE9"), Release(0xE9)}},
      {"a text of several characters: the key holds the last one",
       {a, Text("ab"), Up(SDL_SCANCODE_A)},
       {Press('a', "a"), Release('a'), Press('b', "b"), Release('b')}},
      {"a key whose press never reached the program is not released", {Up(SDL_SCANCODE_A)}, {}},
      {"a key pressed under a dialog types nothing, also once the dialog has gone",
       {kDownUnderDialog, Text("n"), a, Text("a")}, {Press('a', "a")}},
      {"a key under a dialog that types nothing (Escape): the next key's text counts",
       {kDownUnderDialog, a, Text("a")}, {Press('a', "a")}},
      {"a key pressed before a dialog opened: its late text is let go at once",
       {a, kDialogOpens, Text("a")}, {Press('a', "a"), Release('a')}},
      {"text under a dialog goes nowhere, and its key is not held",
       {a, kDialogOpens, kTextUnderDialog, Up(SDL_SCANCODE_A)}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<KeyFeed> fed = Translate(c.steps);
    // The size check stops a case before indexing, so c.fed[i] below never runs past the expected
    // list.
    ASSERT_EQ(fed.size(), c.fed.size()) << c.what;
    for (std::size_t i = 0; i < fed.size(); ++i) {
      EXPECT_EQ(fed[i].code, c.fed[i].code) << c.what << ", event " << i;
      EXPECT_EQ(fed[i].press, c.fed[i].press) << c.what << ", event " << i;
      EXPECT_EQ(fed[i].typed, c.fed[i].typed) << c.what << ", event " << i;
    }
  }
}

}  // namespace
