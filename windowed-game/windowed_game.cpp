// The windowed game's start-up, its board, its rounds and the search of its word list.
#include "windowed-game/windowed_game.h"

#include "toolkit/quillet.h"
#include "words/word_rules.h"

// IsKnownWord searches Words by halving, so a guess is found only when the file lists its words in
// ascending byte order.
RtArray<RuntimeString> Words;
RuntimeString Secret;
std::int32_t WordCount = 0;
RtArray<std::int32_t> GuessBoxes;
RtArray<std::int32_t> LetterBoxes;
std::int32_t CheckButton = 0;
std::int32_t Turn = 0;

namespace {

constexpr ArgbColor kRulesForeground = 0xFFC8C8C8;
constexpr ArgbColor kRulesBackground = 0xFF000000;

constexpr const char* kRules[] = {
    "                          The Skinny on Zintra:",
    "",
    "         You get 6 tries to guess a 5 letter word with real words!",
    "          A letter color coded yellow is right letter wrong place.",
    "          A letter color coded green is right letter right place.",
    "",
    "    Hint: try early on, words that cover most letters specially vowels.",
    "",
    "                ... zzz   Press a key to continue  ...zzz",
};

// The game's declarations: every value as at program start.
void DeclareGameState() {
  // New fixed arrays with their bounds, so every element is back to its starting value.
  Words = RtArray<RuntimeString>(1, WordCapacity, ArrayKind::kFixed);
  Secret.clear();
  WordCount = 0;
  GuessBoxes = RtArray<std::int32_t>(1, MaxTurns, ArrayKind::kFixed);
  LetterBoxes = RtArray<std::int32_t>(1, MaxTurns * LettersPerWord, ArrayKind::kFixed);
  CheckButton = 0;
  Turn = 0;
}

void ShowRules() {
  // The rules get a 600 by 400 screen of their own; OpenWindow later sets the window's screen in
  // its place.
  SetScreen(NewImage(600, 400, 32));
  PlaceWindow(200, 200);
  SetColors(kRulesForeground, kRulesBackground);
  LocateCursor(8, 1);
  for (const char* line : kRules) {
    WrapBeforePrint(line);
    PrintText(line, true);
  }
  WaitForKey();
}

}  // namespace

void PlayWindowedGame() {
  // DeclareQuillet must come first, and the seed must be set before BuildBoard draws the first
  // secret.
  DeclareQuillet();
  DeclareGameState();
  SeedRandom(SecondsSinceMidnight());
  SetWindowTitle("GUI Zintra");
  ShowRulesAndLoadWords();
  WindowWidth = 1200;
  WindowHeight = 680;
  WindowTitle = "GUI Zintra";
  OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");
  BuildBoard();
  RunEventLoop();
}

void ShowRulesAndLoadWords() {
  ShowRules();
  LoadWordList(Words, WordCount);
}

void BuildBoard() {
  for (std::int32_t i = 1; i <= MaxTurns; ++i) {
    // Box i starts at row 110 * i - 90: 20 for the first turn and 570 for the sixth, each 90 high
    // with 20 between.
    GuessBoxes(i) = AddControl(TextBox, 20, 110 * i - 90, 300, 90, 45, 0, 0, "");
  }
  std::int32_t n = 1;
  for (std::int32_t r = 0; r <= MaxTurns - 1; ++r) {
    for (std::int32_t c = 0; c <= LettersPerWord - 1; ++c) {
      // Row r, column c gets n = r * 5 + c + 1; r 1 and c 2 give tile 8 at 880, 130.
      LetterBoxes(n) = AddControl(Label, 680 + 100 * c, 20 + 110 * r, 90, 90, 45, 0, 888, "");
      n = n + 1;
    }
  }
  CheckButton = AddControl(Button, 340, 20, 320, 640, 40, 0, 0, "Check Guess");
  PickSecret(Words, WordCount, Secret);
  FocusIndex = CheckButton;
  SetWindowTitle(Secret);
}

void EmptyGuessBox(std::int32_t box) {
  Control& control = Controls(box);
  control.Text.clear();
  // LastPos 1 is an empty text's length plus one, as PaintTextBox keeps it.
  control.Cursor = 1;
  control.Page = 1;
  control.LastPos = 1;
}

void StartNewRound() {
  PickSecret(Words, WordCount, Secret);
  Turn = 0;
  for (std::int32_t i = 1; i <= MaxTurns; ++i) {
    EmptyGuessBox(GuessBoxes(i));
    // Focus 0, so the box is painted without a cursor bar.
    PaintTextBox(GuessBoxes(i), 0);
  }
  for (std::int32_t i = 1; i <= MaxTurns * LettersPerWord; ++i) {
    Control& tile = Controls(LetterBoxes(i));
    tile.Text.clear();
    tile.ForeColor = ColorFromCode(0);
    tile.BackColor = ColorFromCode(999);
    PaintLabel(LetterBoxes(i));
  }
  FocusIndex = CheckButton;
}

TruthValue IsKnownWord(const RuntimeString& word) {
  // low and high start just outside 1 to WordCount and middle always lies strictly between them,
  // so Words(middle) stays in range; with WordCount 3 and the word between Words(2) and Words(3),
  // middle goes 2, 3, 2, and then low 2 equals middle, giving kFalse.
  std::int32_t low = 0;
  std::int32_t high = WordCount + 1;
  for (;;) {
    const std::int32_t middle = (low + high) / 2;
    if (low >= middle || high <= middle) return kFalse;
    if (StringsEqual(Words(middle), word) != kFalse) return kTrue;
    if (StringLessThan(Words(middle), word) != kFalse) {
      low = middle;
    } else {
      high = middle;
    }
  }
}
