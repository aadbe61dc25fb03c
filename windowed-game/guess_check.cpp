// The toolkit's four handlers: the answer to the "Check Guess" button (the length test, the
// dictionary check, scoring and the coloured tiles, and the end of a round), and the three that
// the board has no use for.
#include "toolkit/quillet.h"
#include "windowed-game/windowed_game.h"
#include "words/word_rules.h"

namespace {

constexpr std::int32_t kRightPlaceCode = 60;   // green
constexpr std::int32_t kWrongPlaceCode = 990;  // yellow

// A refused guess: its box is emptied with the cursor at the start, and it gets the focus.
void RefuseGuess(std::int32_t box, const RuntimeString& title, const RuntimeString& message) {
  Beep();
  ShowMessage(title, message);
  EmptyGuessBox(box);
  FocusIndex = box;
  PaintTextBox(box, -1);
}

}  // namespace

void OnButtonClick(std::int32_t& index) {
  if (index != CheckButton) return;

  const std::int32_t box = GuessBoxes(Turn + 1);
  const RuntimeString guess = LowerCaseString(TrimString(Controls(box).Text));
  if (guess.size() != static_cast<std::size_t>(LettersPerWord)) {
    RefuseGuess(box, "Guess error:", "Your guess word is not 5 letters. Try again.");
    return;
  }
  if (IsKnownWord(guess) == kFalse) {
    RefuseGuess(box, "Guess problem:",
                "Sorry, could not find your guess in our little Dictionery. Try again.");
    return;
  }

  Turn = Turn + 1;
  RuntimeString rest;
  std::int32_t greens = 0;
  RtArray<LetterMark> marks(1, LettersPerWord, ArrayKind::kFixed);
  for (std::int32_t j = 1; j <= LettersPerWord; ++j) marks(j) = MarkNotInWord;
  ScoreGuess(guess, Secret, rest, greens, marks);

  for (std::int32_t j = 1; j <= LettersPerWord; ++j) {
    const std::int32_t tile = LetterBoxes((Turn - 1) * LettersPerWord + j);
    Control& control = Controls(tile);
    control.Text = Substring(guess, j, 1);
    if (marks(j) == MarkRightPlace) {
      control.BackColor = ColorFromCode(kRightPlaceCode);
    } else if (marks(j) == MarkWrongPlace) {
      control.BackColor = ColorFromCode(kWrongPlaceCode);
    }
    PaintLabel(tile);
  }

  if (greens == LettersPerWord) {
    ShowMessage("Congratulations", "You got it!");
    StartNewRound();
  }
  if (Turn == MaxTurns) {
    ShowMessage("So sorry, out of turns", ConcatStrings(ConcatStrings("The word was ", Secret), "."));
    StartNewRound();
  }
}

// The board has no list box and no picture: these handlers have nothing to do.
void OnListSelect(std::int32_t& /*index*/) {}
void OnPictureClick(std::int32_t& /*index*/, std::int32_t& /*x*/, std::int32_t& /*y*/) {}
void OnPictureFrame(std::int32_t& /*index*/) {}
