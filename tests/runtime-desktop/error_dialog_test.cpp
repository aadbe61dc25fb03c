// The keys that answer the error dialog: the Yes/No question and the message with OK alone.
#include "runtime/desktop/error_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(ErrorDialog, AnswerOfKey) {
  struct Case {
    SDL_Keycode key;
    std::optional<bool> question;  // Yes/No dialog: true Yes, false No, none ignored
    std::optional<bool> message;   // OK alone
  };
  const std::optional<bool> none;
  const std::vector<Case> cases = {
      {SDLK_RETURN, true, true}, {SDLK_KP_ENTER, true, true}, {SDLK_y, true, true},
      {SDLK_ESCAPE, false, true}, {SDLK_n, false, true},      {SDLK_SPACE, none, true},
      {SDLK_TAB, none, none},     {SDLK_a, none, none},        {SDLK_LSHIFT, none, none},
      {SDLK_F1, none, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::AnswerOfKey(c.key, true), c.question) << "question, key " << c.key;
    EXPECT_EQ(desktop::AnswerOfKey(c.key, false), c.message) << "message, key " << c.key;
  }
}

}  // namespace
