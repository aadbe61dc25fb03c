// Whole rounds of "GUI Zintra" on the headless backend: the player's keys are scripted, and the
// board and the message boxes are read back from the presented screen.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/headless/headless.h"
#include "runtime/runtime.h"
#include "tests/support/work_dir.h"
#include "toolkit/quillet.h"
#include "windowed-game/windowed_game.h"

namespace {

constexpr ArgbColor kTileFirstRound = 0xFFE0E0E0;  // code 888
constexpr ArgbColor kTileLater = 0xFFFCFCFC;       // code 999
constexpr ArgbColor kGreen = 0xFF00A800;           // code 60
constexpr ArgbColor kYellow = 0xFFFCFC00;          // code 990
constexpr ArgbColor kBlackColor = 0xFF000000;
constexpr ArgbColor kWhiteColor = 0xFFFFFFFF;

// Two words that are each other's anagram: whichever is the secret, the other scores
// wrong place, wrong place, wrong place, wrong place, right place.
const char* const kTwoWords = "crane\nnacre\n";

std::string Other(const std::string& secret) { return secret == "crane" ? "nacre" : "crane"; }

// A pixel inside tile j (1 to 5) of turn t (1 to 6), away from its letter.
ArgbColor TilePixel(const headless::ProgramRun& run, int t, int j) {
  return run.PixelAt(680 + 100 * (j - 1) + 4, 20 + 110 * (t - 1) + 4);
}

// The pixels of a one-line message box as the toolkit draws it on a 1200 by 680 screen.
std::string g_title;
std::string g_message;
void ShowOneMessage() {
  DeclareQuillet();
  SetScreen(NewImage(1200, 680, 32));
  ShowMessage(g_title, g_message);
}

struct Box {
  std::vector<ArgbColor> pixels;
};
constexpr int kBoxX = 360, kBoxY = 316, kBoxW = 480, kBoxH = 64;

Box CropBox(const ImageSnapshot& screen) {
  Box box;
  if (screen.width < kBoxX + kBoxW || screen.height < kBoxY + kBoxH) return box;
  for (int y = kBoxY; y < kBoxY + kBoxH; ++y) {
    for (int x = kBoxX; x < kBoxX + kBoxW; ++x) {
      box.pixels.push_back(screen.pixels[static_cast<std::size_t>(y * screen.width + x)]);
    }
  }
  return box;
}

Box ReferenceBox(const std::string& title, const std::string& message) {
  g_title = title;
  g_message = message;
  headless::ProgramRun run(ShowOneMessage);
  EXPECT_TRUE(run.Settle());
  Box box = CropBox(run.Screen());
  EXPECT_EQ(box.pixels.size(), static_cast<std::size_t>(kBoxW * kBoxH));
  return box;
}

// The rules screen as the player should see it: the lines from row 8 down, grey on black, on a
// new 600 by 400 screen that is not cleared around them.
const char* const kRulesLines[] = {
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
void DrawRules() {
  SetScreen(NewImage(600, 400, 32));
  SetColors(0xFFC8C8C8, kBlackColor);
  LocateCursor(8, 1);
  for (const char* line : kRulesLines) PrintText(line, true);
  WaitForKey();
}

class WindowedGame : public ::testing::Test {
 protected:
  // Starts the game on a word list and leaves the rules screen with `key`.
  void Start(const std::string& words, KeyHitCode key = 'x') {
    dir_.Write("5l_words.txt", words);
    run_ = std::make_unique<headless::ProgramRun>(PlayWindowedGame);
    ASSERT_TRUE(run_->Settle());
    run_->TypeKey(key);
    ASSERT_TRUE(run_->Settle());
  }
  headless::ProgramRun& run() { return *run_; }

  void ShiftTab(int times) {
    run().PressKey(keys::kLeftShift);
    for (int i = 0; i < times; ++i) run().TypeKey(keys::kTab);
    ASSERT_TRUE(run().Settle());
    run().ReleaseKey(keys::kLeftShift);
    ASSERT_TRUE(run().Settle());
  }
  void Tab(int times) {
    for (int i = 0; i < times; ++i) run().TypeKey(keys::kTab);
    ASSERT_TRUE(run().Settle());
  }

  // With the focus on the first guess box: types `text` into the box of `turn`, moves the
  // focus back to the button and presses Enter on it.
  void Guess(int turn, const std::string& text) {
    ASSERT_EQ(FocusIndex, 1);
    Tab(turn - 1);
    run().TypeText(text);
    ASSERT_TRUE(run().Settle());
    ShiftTab(turn);
    ASSERT_EQ(FocusIndex, CheckButton);
    run().TypeKey(keys::kEnter);
    ASSERT_TRUE(run().Settle());
  }

  void CloseMessage() {
    run().TypeKey(keys::kEnter);
    ASSERT_TRUE(run().Settle());
  }

  WorkDir dir_;
  std::unique_ptr<headless::ProgramRun> run_;
};

TEST_F(WindowedGame, BoardAfterStartUp) {
  Start(kTwoWords);
  EXPECT_EQ(ControlCount, 37);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(GuessBoxes(i), i);
    EXPECT_EQ(Controls(i).Kind, TextBox);
  }
  for (int n = 1; n <= 30; ++n) {
    EXPECT_EQ(LetterBoxes(n), n + 6);
    EXPECT_EQ(Controls(n + 6).Kind, Label);
  }
  EXPECT_EQ(CheckButton, 37);
  EXPECT_EQ(FocusIndex, 37);
  EXPECT_EQ(Turn, 0);
  EXPECT_TRUE(run().Title() == "crane" || run().Title() == "nacre") << run().Title();
  EXPECT_EQ(run().Title(), Secret);
  EXPECT_EQ(run().WindowX(), 80);
  EXPECT_EQ(run().WindowY(), 0);

  // The first guess box keeps the focused look although the button holds the focus.
  EXPECT_EQ(run().PixelAt(20, 20), kWhiteColor);
  EXPECT_EQ(run().PixelAt(20, 130), kBlackColor);   // box 2: sunken, dark top-left
  EXPECT_EQ(run().PixelAt(660, 20), kBlackColor);   // the button: raised, dark top-right
  EXPECT_EQ(TilePixel(run(), 1, 1), kTileFirstRound);
  EXPECT_EQ(TilePixel(run(), 6, 5), kTileFirstRound);
  if (const char* out = std::getenv("ZINTRA_SCREENSHOT_DIR")) {
    headless::WritePng(run().Screen(), std::string(out) + "/windowed-board.png");
  }

  // Typing goes to the button, which ignores it.
  run().TypeText("abc");
  ASSERT_TRUE(run().Settle());
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Controls(i).Text, "");
}

TEST_F(WindowedGame, RulesScreenComesFirst) {
  ImageSnapshot expected;
  {
    headless::ProgramRun reference(DrawRules);
    ASSERT_TRUE(reference.Settle());
    expected = reference.Screen();
  }
  dir_.Write("5l_words.txt", kTwoWords);
  run_ = std::make_unique<headless::ProgramRun>(PlayWindowedGame);
  ASSERT_TRUE(run().Settle());
  EXPECT_EQ(run().Title(), "GUI Zintra");
  EXPECT_EQ(run().WindowX(), 200);
  EXPECT_EQ(run().WindowY(), 200);
  const ImageSnapshot got = run().Screen();
  EXPECT_EQ(got.width, 600);
  EXPECT_EQ(got.height, 400);
  EXPECT_TRUE(got.pixels == expected.pixels) << "the rules screen differs from its lines";
  EXPECT_EQ(ControlCount, 0);  // nothing of the board before the key
}

TEST_F(WindowedGame, EnterOnTheRulesScreenChecksTheEmptyFirstBox) {
  const Box expected = ReferenceBox("Guess error:", "Your guess word is not 5 letters. Try again.");
  Start(kTwoWords, keys::kEnter);
  EXPECT_EQ(run().BeepCount(), 1);
  EXPECT_EQ(CropBox(run().Screen()).pixels, expected.pixels);
  CloseMessage();
  EXPECT_EQ(FocusIndex, 2);
  EXPECT_EQ(Turn, 0);
}

TEST_F(WindowedGame, TabOnTheRulesScreenFocusesTheFirstBox) {
  Start(kTwoWords, keys::kTab);
  EXPECT_EQ(FocusIndex, 1);
  EXPECT_EQ(run().BeepCount(), 0);
}

TEST_F(WindowedGame, RefusedGuessesKeepTheTurn) {
  const Box wrong_length =
      ReferenceBox("Guess error:", "Your guess word is not 5 letters. Try again.");
  const Box unknown = ReferenceBox(
      "Guess problem:", "Sorry, could not find your guess in our little Dictionery. Try again.");
  Start(kTwoWords, keys::kTab);

  Guess(1, "abc");
  EXPECT_EQ(CropBox(run().Screen()).pixels, wrong_length.pixels);
  CloseMessage();
  EXPECT_EQ(Turn, 0);
  EXPECT_EQ(Controls(1).Text, "");
  EXPECT_EQ(FocusIndex, 2);  // the refused box got the focus, then Enter moved it on

  ShiftTab(1);
  Guess(1, "zzzzz");
  EXPECT_EQ(CropBox(run().Screen()).pixels, unknown.pixels);
  CloseMessage();
  EXPECT_EQ(Turn, 0);
  EXPECT_EQ(Controls(1).Text, "");
  EXPECT_EQ(run().BeepCount(), 2);
  EXPECT_EQ(TilePixel(run(), 1, 1), kTileFirstRound);

  // A blank inside the guess counts toward its five characters: the search refuses it.
  ShiftTab(1);
  Guess(1, " cr ne ");
  EXPECT_EQ(CropBox(run().Screen()).pixels, unknown.pixels);
  CloseMessage();
  EXPECT_EQ(Turn, 0);
  EXPECT_EQ(run().BeepCount(), 3);
}

TEST_F(WindowedGame, ScoredGuessColoursItsTiles) {
  Start(kTwoWords, keys::kTab);
  const std::string other = Other(Secret);
  // Capitals and blanks around the word are accepted.
  std::string typed = "  " + other + " ";
  for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Guess(1, typed);
  EXPECT_EQ(run().BeepCount(), 0);
  EXPECT_EQ(Turn, 1);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(TilePixel(run(), 1, j), kYellow) << j;
  EXPECT_EQ(TilePixel(run(), 1, 5), kGreen);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(Controls(LetterBoxes(j)).Text, other.substr(static_cast<std::size_t>(j - 1), 1));
  }
  EXPECT_EQ(TilePixel(run(), 2, 1), kTileFirstRound);
  EXPECT_EQ(FocusIndex, 1);  // Enter on the button moved the focus on, round to the first box
}

TEST_F(WindowedGame, WinStartsANewRoundWithLighterTiles) {
  const Box win = ReferenceBox("Congratulations", "You got it!");
  Start(kTwoWords, keys::kTab);
  const std::string first_secret = Secret;
  Guess(1, Other(Secret));
  Guess(2, Secret);
  // The winning row stands behind the box until the new round clears it.
  EXPECT_EQ(CropBox(run().Screen()).pixels, win.pixels);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(TilePixel(run(), 2, j), kGreen) << j;
  CloseMessage();
  EXPECT_EQ(Turn, 0);
  for (int t = 1; t <= 6; ++t) {
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(TilePixel(run(), t, j), kTileLater) << t << j;
  }
  for (int i = 1; i <= 6; ++i) {
    // Boxes 1 and 2 held typed guesses: their cursors are back at the start too.
    EXPECT_EQ(Controls(i).Text, "") << i;
    EXPECT_EQ(Controls(i).Cursor, 1) << i;
    EXPECT_EQ(Controls(i).Page, 1) << i;
    EXPECT_EQ(Controls(i).LastPos, 1) << i;
  }
  EXPECT_EQ(run().Title(), first_secret);  // the title keeps the first round's word
  EXPECT_EQ(FocusIndex, 1);
}

TEST_F(WindowedGame, SixMissesShowTheWord) {
  const Box lost_crane = ReferenceBox("So sorry, out of turns", "The word was crane.");
  const Box lost_nacre = ReferenceBox("So sorry, out of turns", "The word was nacre.");
  Start(kTwoWords, keys::kTab);
  const std::string secret = Secret;
  for (int t = 1; t <= 6; ++t) Guess(t, Other(secret));
  EXPECT_EQ(CropBox(run().Screen()).pixels,
            (secret == "crane" ? lost_crane : lost_nacre).pixels);
  EXPECT_EQ(TilePixel(run(), 6, 5), kGreen);
  CloseMessage();
  EXPECT_EQ(Turn, 0);
  EXPECT_EQ(TilePixel(run(), 6, 5), kTileLater);
}

TEST_F(WindowedGame, WinAtTheSixthGuessShowsOnlyTheWin) {
  const Box win = ReferenceBox("Congratulations", "You got it!");
  Start(kTwoWords, keys::kTab);
  for (int t = 1; t <= 5; ++t) Guess(t, Other(Secret));
  Guess(6, Secret);
  EXPECT_EQ(CropBox(run().Screen()).pixels, win.pixels);
  CloseMessage();
  // No second box: the round has started again and waits for a guess.
  EXPECT_EQ(Turn, 0);
  EXPECT_EQ(TilePixel(run(), 6, 1), kTileLater);
  EXPECT_EQ(run().BeepCount(), 0);
}

TEST_F(WindowedGame, ClickOnTheButtonAfterARefusalFocusesTheEmptyBox) {
  Start(kTwoWords, keys::kTab);
  run().TypeText("ab");
  ASSERT_TRUE(run().Settle());
  run().MoveMouse(500, 300);
  run().PressButton(1);
  ASSERT_TRUE(run().Settle());  // the refusal's message box is open
  run().ReleaseButton(1);
  CloseMessage();
  EXPECT_EQ(FocusIndex, 1);
  EXPECT_EQ(Controls(1).Text, "");
  // The cursor bar stands in the first cell of the focused box.
  EXPECT_EQ(run().PixelAt(24, 60), 0xFF888888u);
  run().TypeText("q");
  ASSERT_TRUE(run().Settle());
  EXPECT_EQ(Controls(1).Text, "q");
}

TEST_F(WindowedGame, TheWordListHoldsUpTo3146Words) {
  for (const int count : {3146, 3147}) {
    SCOPED_TRACE(count);
    std::string list;
    for (int i = 0; i < count; ++i) {
      std::string word(5, 'a');
      for (int k = 4, n = i; k >= 0; --k, n /= 26) word[static_cast<std::size_t>(k)] += n % 26;
      list += word + "\n";
    }
    dir_.Write("5l_words.txt", list);
    run_ = std::make_unique<headless::ProgramRun>(PlayWindowedGame);
    run().AnswerErrorDialog(false);
    ASSERT_TRUE(run().Settle());
    run().TypeKey('x');
    ASSERT_TRUE(run().Settle());

    EXPECT_EQ(WordCount, count);
    std::vector<int> errors;
    for (const headless::ErrorShown& e : run().Errors()) errors.push_back(e.code);
    if (count == 3146) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(Words(3146), "aaeqz");  // the last word: 3145 in base 26
      EXPECT_EQ(ControlCount, 37);
    } else {
      EXPECT_EQ(errors, std::vector<int>{9});  // the 3147th word has no slot
      EXPECT_TRUE(run().Ended());
    }
    run_.reset();
  }
}

}  // namespace
