// Whole games of "Zintra 3" on the headless backend: the player's keys and clipboard are
// scripted, and each screen is compared pixel by pixel with a reference drawing of the texts
// and board letters at the cells where they belong.
#include "clipboard-game/clipboard_game.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/headless/headless.h"
#include "runtime/runtime.h"
#include "tests/support/work_dir.h"

namespace {

constexpr ArgbColor kGrey = 0xFFC8C8C8;
constexpr ArgbColor kBlack = 0xFF000000;
constexpr ArgbColor kGreen = 0xFF008000;
constexpr ArgbColor kYellow = 0xFFFFFF00;

const std::string kRules[] = {
    "                          The Skinny on Zintra:",
    "",
    "                You get 6 tries to guess a 5 letter word.",
    "          A letter color coded yellow is right letter wrong place.",
    "          A letter color coded green is right letter right place.",
    "",
    "            ...zzz  means to press a key to continue ...zzz",
};
const std::string kFocusHint = "You have to click the Tavik app to get focus back into the app.";
const std::string kPrompt =
    "Select a word from Editor and copy to clipboard, press enter when done.";

// ---- Reference drawings ------------------------------------------------------------------

// One text at a cell: in the 8 by 16 font, or in the 24-pixel board font.
struct Text {
  int row;
  int column;
  std::string text;
  bool board = false;
  ArgbColor fg = kGrey;
  ArgbColor bg = kBlack;
};

struct Layout {
  bool cleared = true;  // every game screen starts cleared; the rules screen does not
  std::vector<Text> texts;

  Layout& Add(int row, int column, const std::string& text) {
    texts.push_back({row, column, text});
    return *this;
  }
  // A game's fixed texts: the focus hint, and the prompt while a try waits for Enter.
  static Layout Game(bool prompt) {
    Layout l;
    l.Add(24, 6, kFocusHint);
    if (prompt) l.Add(23, 3, kPrompt);
    return l;
  }
  // Try t: its echo on row t + 3 and its board letters on board row t + 1, coloured by marks
  // ("3" right place, "2" wrong place, "0" not in the word; positions past the guess print
  // nothing).
  Layout& Try(int t, const std::string& guess, const std::string& marks) {
    Add(t + 3, 10, " " + std::to_string(t) + " " + guess);
    for (int j = 0; j < 5 && j < static_cast<int>(guess.size()); ++j) {
      Text letter{t + 1, j + 17, guess.substr(static_cast<std::size_t>(j), 1), true};
      if (marks[static_cast<std::size_t>(j)] == '3') {
        letter.fg = kBlack;
        letter.bg = kGreen;
      } else if (marks[static_cast<std::size_t>(j)] == '2') {
        letter.fg = kBlack;
        letter.bg = kYellow;
      }
      texts.push_back(letter);
    }
    return *this;
  }
};

Layout g_layout;
std::atomic<int> g_board_cell_width{0};

void DrawLayout() {
  const FontHandle board = LoadFont("arial.ttf", 24, "MONOSPACE");
  g_board_cell_width = FontCellWidth(board);
  SetScreen(NewImage(600, 400, 32));
  SetColors(kGrey, kBlack);
  if (g_layout.cleared) ClearScreen();
  for (const Text& t : g_layout.texts) {
    SetFont(t.board ? board : kBuiltinFont);
    LocateCursor(t.row, t.column);
    SetColors(t.fg, t.bg);
    PrintText(t.text, false);
  }
  WaitForKey();
}

ImageSnapshot Draw(const Layout& layout) {
  g_layout = layout;
  headless::ProgramRun run(DrawLayout);
  EXPECT_TRUE(run.Settle());
  return run.Screen();
}

void ExpectScreen(const headless::ProgramRun& run, const ImageSnapshot& expected,
                  const std::string& what) {
  const ImageSnapshot got = run.Screen();
  ASSERT_EQ(got.width, 600) << what;
  ASSERT_EQ(got.height, 400) << what;
  ASSERT_EQ(got.pixels.size(), expected.pixels.size()) << what;
  int differing = 0;
  int first = -1;
  for (std::size_t i = 0; i < got.pixels.size(); ++i) {
    if (got.pixels[i] != expected.pixels[i]) {
      if (first < 0) first = static_cast<int>(i);
      ++differing;
    }
  }
  if (differing > 0) {
    const std::string stem = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    headless::WritePng(got, "/tmp/zintra3-" + stem + "-got.png");
    headless::WritePng(expected, "/tmp/zintra3-" + stem + "-expected.png");
    ADD_FAILURE() << what << ": " << differing << " pixels differ, the first at ("
                  << first % 600 << ", " << first / 600 << "): " << std::hex
                  << got.pixels[static_cast<std::size_t>(first)] << " instead of "
                  << expected.pixels[static_cast<std::size_t>(first)];
  }
}

// The background colour of board cell j (1 to 5) of try t, read at the cell's four corners
// (pixel rows 24t to 24t+23, the cell w pixels wide at column j + 16); black when they differ.
ArgbColor BoardCellColor(const headless::ProgramRun& run, int t, int j) {
  const int w = g_board_cell_width;
  const int x0 = (j + 15) * w;
  const int y0 = 24 * t;
  const ArgbColor c = run.PixelAt(x0, y0);
  if (run.PixelAt(x0 + w - 1, y0) != c || run.PixelAt(x0, y0 + 23) != c ||
      run.PixelAt(x0 + w - 1, y0 + 23) != c) {
    return 0;
  }
  return c;
}

// ---- The game ------------------------------------------------------------------------------

class ClipboardGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reference screens are drawn before the game starts: one program runs at a time.
    g_board_cell_width = 0;
    Draw(Layout{});
    ASSERT_GT(g_board_cell_width, 0);
  }

  // Starts the game over a word list of one word, which is then every game's secret.
  void Start(const std::string& word_list = "crane\n") {
    if (!word_list.empty()) dir_.Write("5l_words.txt", word_list);
    run_ = std::make_unique<headless::ProgramRun>(PlayClipboardGame);
    ASSERT_TRUE(run_->Settle());
  }
  void Key(KeyHitCode key) {
    run_->TypeKey(key);
    ASSERT_TRUE(run_->Settle());
  }
  void Guess(const std::string& clipboard) {
    run_->SetClipboard(clipboard);
    Key(keys::kEnter);
  }

  WorkDir dir_;
  std::unique_ptr<headless::ProgramRun> run_;
};

TEST_F(ClipboardGameTest, StartsWithTheRulesAndOpensTheEditorFileAfterAKey) {
  Layout rules;
  rules.cleared = false;
  for (int i = 0; i < 7; ++i) rules.Add(8 + i, 1, kRules[i]);
  const ImageSnapshot rules_screen = Draw(rules);
  const ImageSnapshot first_prompt = Draw(Layout::Game(true));

  Start();
  EXPECT_EQ(run_->Title(), "Zintra 3");
  EXPECT_EQ(run_->WindowX(), 200);
  EXPECT_EQ(run_->WindowY(), 200);
  ExpectScreen(*run_, rules_screen, "rules screen");
  EXPECT_TRUE(run_->OpenedDocuments().empty());

  Key('x');
  ExpectScreen(*run_, first_prompt, "first prompt");
  ASSERT_EQ(run_->OpenedDocuments().size(), 1u);
  EXPECT_NE(run_->OpenedDocuments()[0].find("5 Letter Words Z3.txt"), std::string::npos);
  EXPECT_TRUE(run_->Errors().empty());
}

TEST_F(ClipboardGameTest, AWinShowsTheRowAndTheWinLineThenANewGameStartsCleared) {
  // Blanks around the clipboard text go; a guess whose first five letters are the secret wins,
  // and its echo shows the whole text.
  const ImageSnapshot won =
      Draw(Layout::Game(false).Try(1, "cranes", "33333").Add(13, 45, "You got it! ...zzz"));
  const ImageSnapshot new_game = Draw(Layout::Game(true));

  Start();
  Key('x');
  Guess("  cranes  ");
  ExpectScreen(*run_, won, "win");
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(BoardCellColor(*run_, 1, j), kGreen) << j;
  EXPECT_TRUE(run_->Tones().empty());

  run_->SetClipboard("crane");
  Key('x');  // ends the wait; the next game then waits for Enter
  ExpectScreen(*run_, new_game, "next game");
  EXPECT_FALSE(run_->Ended());
}

TEST_F(ClipboardGameTest, SixMissesSoundTheToneAndShowTheWord) {
  const Layout rows = Layout::Game(false)
                          .Try(1, "nacre", "22223")
                          .Try(2, "CRANE", "00000")
                          .Try(3, "cra", "33322")
                          .Try(4, "c ane", "32333")
                          .Try(5, "slate", "00303")
                          .Try(6, "eerie", "00203");
  const ImageSnapshot lost = Draw(Layout(rows).Add(16, 38, "The word was crane  ...zzz"));

  Start();
  Key('x');
  for (const char* guess : {"nacre", "CRANE", "cra", "c ane", "slate"}) {
    Guess(guess);
    EXPECT_TRUE(run_->Tones().empty()) << "after " << guess;
  }
  Guess("eerie");
  ExpectScreen(*run_, lost, "loss");

  const ArgbColor Y = kYellow, G = kGreen, K = kBlack;
  const std::vector<std::vector<ArgbColor>> cells = {
      {Y, Y, Y, Y, G}, {K, K, K, K, K}, {G, G, G, K, K}, {G, Y, G, G, G}, {K, K, G, K, G},
      {K, K, Y, K, G}};
  for (int t = 1; t <= 6; ++t) {
    for (int j = 1; j <= 5; ++j) {
      EXPECT_EQ(BoardCellColor(*run_, t, j), cells[static_cast<std::size_t>(t - 1)]
                                                  [static_cast<std::size_t>(j - 1)])
          << "try " << t << ", letter " << j;
    }
  }
  const std::vector<headless::Tone> tones = run_->Tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_DOUBLE_EQ(tones[0].frequency, 50);
  EXPECT_NEAR(tones[0].seconds, 4 / 18.2, 1e-6);
}

TEST_F(ClipboardGameTest, ASixthTryThatWinsShowsOnlyTheWinLine) {
  const ImageSnapshot won = Draw(Layout::Game(false)
                                     .Try(1, "aaaaa", "00300")
                                     .Try(2, "bbbbb", "00000")
                                     .Try(3, "ccccc", "30000")
                                     .Try(4, "ddddd", "00000")
                                     .Try(5, "eeeee", "00003")
                                     .Try(6, "crane", "33333")
                                     .Add(13, 45, "You got it! ...zzz"));
  Start();
  Key('x');
  for (const char* guess : {"aaaaa", "bbbbb", "ccccc", "ddddd", "eeeee", "crane"}) Guess(guess);
  ExpectScreen(*run_, won, "win on the sixth try");
  EXPECT_TRUE(run_->Tones().empty());
}

TEST_F(ClipboardGameTest, OnlyEnterReadsTheClipboard) {
  const ImageSnapshot waiting = Draw(Layout::Game(true));
  const ImageSnapshot read = Draw(Layout::Game(true).Try(1, "nacre", "22223"));

  Start();
  Key('x');
  run_->SetClipboard("nacre");
  Key('a');
  Key(keys::kLeft);
  Key(keys::kEscape);
  ExpectScreen(*run_, waiting, "after keys other than Enter");
  Key(keys::kEnter);
  ExpectScreen(*run_, read, "after Enter");
}

TEST_F(ClipboardGameTest, EnterThatEndsAWaitReadsTheClipboardAtOnce) {
  const ImageSnapshot won =
      Draw(Layout::Game(false).Try(1, "crane", "33333").Add(13, 45, "You got it! ...zzz"));

  Start();
  run_->SetClipboard("crane");
  Key(keys::kEnter);  // leaves the rules; the first try reads the clipboard straight away
  ExpectScreen(*run_, won, "first game");
  Key(keys::kEnter);  // leaves the win line; the next game's first try takes the same text
  ExpectScreen(*run_, won, "second game");
}

TEST_F(ClipboardGameTest, ALongGuessMovesToTheNextRowOfTheEcho) {
  const std::string guess(64, 'x');
  Layout layout = Layout::Game(true).Try(1, "xxxxx", "00000");
  layout.texts[2].text = " 1 ";  // the echo's number; the guess does not fit after it
  layout.Add(5, 1, guess);
  const ImageSnapshot echoed = Draw(layout);

  Start();
  Key('x');
  Guess(guess);
  ExpectScreen(*run_, echoed, "long echo");
}

TEST_F(ClipboardGameTest, AnEmptyOrBlankClipboardEndsTheProgram) {
  for (const std::string clipboard : {"", "   "}) {
    SCOPED_TRACE("clipboard \"" + clipboard + "\"");
    Start();
    Key('x');
    Guess("slate");  // a guess of the game before
    Guess(clipboard);
    EXPECT_TRUE(run_->WaitForEnd());
    EXPECT_EQ(run_->ExitStatus(), 0);
    EXPECT_TRUE(run_->Errors().empty());
    run_.reset();
  }
}

TEST_F(ClipboardGameTest, AMissingWordListIsReported) {
  Start("");
  run_->AnswerErrorDialog(false);
  Key('x');
  EXPECT_TRUE(run_->WaitForEnd());
  const std::vector<headless::ErrorShown> errors = run_->Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, 53);
  EXPECT_TRUE(run_->OpenedDocuments().empty());
}

}  // namespace
