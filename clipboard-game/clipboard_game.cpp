#include "clipboard-game/clipboard_game.h"

#include <cstdint>

#include "runtime/runtime.h"
#include "words/word_rules.h"

namespace {

constexpr std::int32_t WordCapacity = 10000;

constexpr ArgbColor TextGrey = 0xFFC8C8C8;
constexpr ArgbColor Black = 0xFF000000;
constexpr ArgbColor Green = 0xFF008000;
constexpr ArgbColor Yellow = 0xFFFFFF00;

// Program-wide state, alive for the whole run.
FontHandle BoardFont = 0;
RtArray<RuntimeString> Words;
std::int32_t WordCount = 0;
RuntimeString Secret;
RuntimeString Guess;
RuntimeString Rest;
std::int32_t Greens = 0;
RtArray<LetterMark> Marks;
std::int32_t Try = 0;
RuntimeString KeyText;

}  // namespace

void PlayClipboardGame() {
  // Every text is printed the same way: moved to the next row first when it would pass the
  // right edge.
  const auto print = [](const RuntimeString& text, bool line_end) {
    WrapBeforePrint(text);
    PrintText(text, line_end);
  };

  // A run starts from fresh program-wide state.
  BoardFont = 0;
  Words = RtArray<RuntimeString>(1, WordCapacity, ArrayKind::kFixed);
  WordCount = 0;
  Secret.clear();
  Guess.clear();
  Rest.clear();
  Greens = 0;
  Marks = RtArray<LetterMark>(1, LettersPerWord, ArrayKind::kFixed);
  Try = 0;
  KeyText.clear();

  // Start-up.
  SetWindowTitle("Zintra 3");
  SeedRandom(SecondsSinceMidnight());
  BoardFont = LoadFont("arial.ttf", 24, "MONOSPACE");
  SetScreen(NewImage(600, 400, 32));
  PlaceWindow(200, 200);
  SetColors(TextGrey, Black);

  // The rules, over whatever the new screen shows, and a wait for a key.
  LocateCursor(8, 1);
  print("                          The Skinny on Zintra:", true);
  print("", true);
  print("                You get 6 tries to guess a 5 letter word.", true);
  print("          A letter color coded yellow is right letter wrong place.", true);
  print("          A letter color coded green is right letter right place.", true);
  print("", true);
  print("            ...zzz  means to press a key to continue ...zzz", true);
  WaitForKey();

  // The word list, and the file the player copies words from, opened in the desktop's editor.
  LoadWordList(Words, WordCount);
  StartShellCommand(ConcatStrings(ConcatStrings(CharString(34), "5 Letter Words Z3.txt"),
                                  CharString(34)));

  for (;;) {
    // A new game on a cleared screen, with the focus hint on the bottom row.
    ClearScreen();
    LocateCursor(24, 6);
    print("You have to click the Tavik app to get focus back into the app.", false);
    PickSecret(Words, WordCount, Secret);

    bool won = false;
    for (Try = 1; Try <= MaxTurns; ++Try) {
      Greens = 0;

      // The guess: the clipboard's text when Enter is pressed.
      LocateCursor(23, 3);
      print("Select a word from Editor and copy to clipboard, press enter when done.", true);
      KeyText = ReadKey();
      while (StringsDiffer(KeyText, CharString(13))) {
        KeyText = ReadKey();
      }
      Guess = TrimString(ReadClipboardText());
      if (StringsEqual(Guess, "")) StopProgram();
      LocateCursor(23, 1);
      print(SpaceString(75), false);
      LocateCursor(Try + 3, 10);
      print(ConcatStrings(NumberString(std::int64_t{Try}), " "), false);
      print(Guess, true);

      // Scoring, and the guess's letters on its board row in their marks' colours.
      SetFont(BoardFont);
      for (std::int32_t j = 1; j <= LettersPerWord; ++j) Marks(j) = MarkNotInWord;
      ScoreGuess(Guess, Secret, Rest, Greens, Marks);
      for (std::int32_t j = 1; j <= LettersPerWord; ++j) {
        LocateCursor(Try + 1, j + 16);
        if (Marks(j) == MarkRightPlace) {
          SetColors(Black, Green);
        } else if (Marks(j) == MarkWrongPlace) {
          SetColors(Black, Yellow);
        } else {
          SetColors(TextGrey, Black);
        }
        print(Substring(Guess, j, 1), true);
      }
      SetFont(kBuiltinFont);
      SetColors(TextGrey, Black);

      if (Greens == LettersPerWord) {
        LocateCursor(13, 45);
        print("You got it! ...zzz", true);
        WaitForKey();
        won = true;
        break;
      }
    }

    if (!won) {
      PlayTone(50, 4);
      LocateCursor(16, 38);
      print("The word was ", false);
      print(Secret, false);
      print("  ...zzz", true);
      WaitForKey();
    }
    SetFont(kBuiltinFont);
  }
}
