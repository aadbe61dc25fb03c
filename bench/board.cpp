/*
 * Builds the windowed game's board on a fresh quiet run and fills it as a late round would.
 * FillBoard writes through the control indices held in GuessBoxes and LetterBoxes, so OpenBoard
 * must run first.
 */
#include "bench/board.h"

#include "bench/quiet_program.h"
#include "toolkit/quillet.h"
#include "windowed-game/windowed_game.h"
#include "words/word_rules.h"

namespace bench {

void OpenBoard() {
  StartQuietProgram();
  DeclareQuillet();
  // A fixed list holding the one word "crane" at index 1.
  Words = RtArray<RuntimeString>(1, WordCapacity, ArrayKind::kFixed);
  WordCount = 1;
  Words(1) = "crane";
  GuessBoxes = RtArray<std::int32_t>(1, MaxTurns, ArrayKind::kFixed);
  LetterBoxes = RtArray<std::int32_t>(1, MaxTurns * LettersPerWord, ArrayKind::kFixed);
  Turn = 0;
  WindowWidth = 1200;
  WindowHeight = 680;
  WindowTitle = "bench";
  OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");
  BuildBoard();
}

void FillBoard() {
  const char* const guesses[MaxTurns] = {"slate", "crane", "trace", "nacre", "caner", "recan"};
  for (std::int32_t t = 1; t <= MaxTurns; ++t) {
    Control& box = Controls(GuessBoxes(t));
    box.Text = guesses[t - 1];
    // LastPos and Cursor sit one past the text: for a five-letter guess, 6.
    box.LastPos = static_cast<std::int32_t>(box.Text.size()) + 1;
    box.Cursor = box.LastPos;
    for (std::int32_t j = 1; j <= LettersPerWord; ++j) {
      // Tiles are laid out turn by turn, so turn 2, letter 3 is LetterBoxes(5 + 3), that is
      // LetterBoxes(8).
      Control& tile = Controls(LetterBoxes((t - 1) * LettersPerWord + j));
      tile.Text = RuntimeString(1, guesses[t - 1][j - 1]);
      // Odd positions get colour code 990 and even ones 60, alternating along each row.
      tile.BackColor = ColorFromCode(j % 2 == 0 ? 60 : 990);
    }
  }
}

}  // namespace bench
