// The windowed game "GUI Zintra": six guess boxes, thirty letter tiles and a "Check Guess"
// button on the toolkit's window. The game's state is program-wide, as the toolkit's is.
#pragma once

#include <cstdint>

#include "runtime/runtime.h"

inline constexpr std::int32_t WordCapacity = 3146;

extern RtArray<RuntimeString> Words;    // 1 to WordCapacity, the word list in file order
extern RuntimeString Secret;            // the word of the current round
extern std::int32_t WordCount;          // number of words read
extern RtArray<std::int32_t> GuessBoxes;   // 1 to 6: control index of each turn's text box
extern RtArray<std::int32_t> LetterBoxes;  // 1 to 30: control index of each tile, row by row
extern std::int32_t CheckButton;        // control index of the "Check Guess" button
extern std::int32_t Turn;               // guesses scored in the current round, 0 to 6

// The program's main routine: rules screen, word list, window, board, event loop. Never returns.
[[noreturn]] void PlayWindowedGame();
// The rules screen and its wait for a key, then the word list.
void ShowRulesAndLoadWords();
// Adds the 37 controls, draws the first secret word, gives the button the focus and shows the
// secret in the window title.
void BuildBoard();
// Empties a guess box and puts its cursor back at the start of its first page; no repaint.
void EmptyGuessBox(std::int32_t box);
// A new secret word, Turn 0, empty guess boxes and tiles, the focus on the button.
void StartNewRound();
// -1 when Words(1) to Words(WordCount), in ascending byte order, hold the word; 0 otherwise.
TruthValue IsKnownWord(const RuntimeString& word);
