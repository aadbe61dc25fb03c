// The message box and the input box as a player meets them, on the headless backend: where
// the box stands, what closes it, dragging by the title row, typing, and the screen and
// drawing state given back afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/headless/headless.h"
#include "tests/support/pixels.h"
#include "tests/toolkit-dialogs/handlers.h"
#include "toolkit/quillet.h"

namespace {

constexpr int kScreenW = 1200;
constexpr int kScreenH = 680;

constexpr ArgbColor kMessageTitleBack = 0xFFE1E1FF;
constexpr ArgbColor kMessageCloseBack = 0xFFC80000;
constexpr ArgbColor kBodyFore = 0xFF000055;
constexpr ArgbColor kBodyBack = 0xFF6080CC;
constexpr ArgbColor kInputTitleBack = 0xFFFFFFFF;  // White
constexpr ArgbColor kInputCloseBack = 0xFFBB0000;
constexpr ArgbColor kFieldBack = 0xFF000055;
constexpr ArgbColor kDrawBack = 0xFF2A1B0C;  // the program's background colour

// ---- The program under test ----------------------------------------------------------------
// It paints a backdrop, leaves an unusual drawing state, and then opens a message box on each
// "m" and an input box on each "a" it reads, recording the state around each dialog.

struct DrawState {
  FontHandle font = 0;
  ArgbColor fore = 0;
  ArgbColor back = 0;
  ImageHandle destination = 0;
  ImageHandle source = 0;
  std::int32_t row = 0;
  std::int32_t column = 0;
  TruthValue auto_display = 0;
  bool operator==(const DrawState&) const = default;
};

struct Dialog {
  // Set by the test before the program starts.
  std::string title = "Guess problem:";
  std::string message = "x";
  std::string prompt = "Name?";
  std::int32_t width = 40;
  bool manual_display = false;
  bool transparent_corner = false;  // the backdrop's top-left tile left transparent
  // Written by the program.
  DrawState before;
  DrawState after;
  ImageSnapshot screen_before;
  ImageSnapshot screen_after;
  std::string answer;
};

std::mutex g_mutex;
Dialog g_dialog;
std::atomic<bool> g_gate{true};  // the program opens a requested dialog only while set
std::atomic<int> g_opened{0};
std::atomic<int> g_closed{0};

DrawState CurrentState() {
  return {CurrentFont(), ForegroundColor(), BackgroundColor(), GetDestination(),
          GetSource(),   CursorRow(),       CursorColumn(),    AutoDisplayOn()};
}

// Tiles whose colours never match a dialog's colours.
ArgbColor BackdropColor(int i, int j) {
  return 0xFF000000u | static_cast<ArgbColor>(i * 7) << 16 | static_cast<ArgbColor>(j * 13) << 8 |
         static_cast<ArgbColor>((i * 3 + j * 5) & 0x7F);
}

void PaintBackdrop() {
  for (int i = 0; i * 40 < kScreenW; ++i) {
    for (int j = 0; j * 40 < kScreenH; ++j) {
      DrawLine(i * 40, j * 40, i * 40 + 39, j * 40 + 39, BackdropColor(i, j),
               LineShape::kFilledBox);
    }
  }
}

void DialogMain() {
  DeclareQuillet();
  SetScreen(NewImage(kScreenW, kScreenH, 32));
  PaintBackdrop();
  Dialog config;
  {
    std::lock_guard lock(g_mutex);
    config = g_dialog;
  }
  if (config.transparent_corner) {
    DisableBlending();
    DrawLine(0, 0, 39, 39, 0, LineShape::kFilledBox);
    EnableBlending();
  }
  const FontHandle font = LoadFont("arial.ttf", 20);
  if (font > 0) SetFont(font);
  SetColors(0xFF123456, kDrawBack);
  LocateCursor(5, 7);
  SetSource(NewImage(8, 8, 32));
  if (config.manual_display) DisplayFrame();

  for (;;) {
    WaitForKey();
    const KeyHitCode key = NextKeyHit();
    if (key != 'm' && key != 'a') continue;
    while (!g_gate.load()) Delay(0.001);
    {
      std::lock_guard lock(g_mutex);
      g_dialog.before = CurrentState();
      g_dialog.screen_before = SnapshotImage(kScreen);
    }
    ++g_opened;
    RuntimeString answer;
    if (key == 'm') {
      ShowMessage(config.title, config.message);
    } else {
      answer = AskText(config.prompt, config.title, config.width);
    }
    {
      std::lock_guard lock(g_mutex);
      g_dialog.after = CurrentState();
      g_dialog.screen_after = SnapshotImage(kScreen);
      g_dialog.answer = answer;
    }
    ++g_closed;
  }
}

// ---- Test side -----------------------------------------------------------------------------

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

// The top-left corner of a box: its first pixel in the title row's background colour.
std::optional<Point> FindBox(const ImageSnapshot& frame, ArgbColor title_back) {
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (PixelOf(frame, x, y) == title_back) return Point{x, y};
    }
  }
  return std::nullopt;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_gate = true;
    g_opened = 0;
    g_closed = 0;
    ResetHandlerLog();
  }

  void Start(Dialog config) {
    {
      std::lock_guard lock(g_mutex);
      g_dialog = std::move(config);
    }
    run_ = std::make_unique<headless::ProgramRun>(&DialogMain);
    ASSERT_TRUE(run_->Settle());
  }

  // Opens a dialog ("m" message box, "a" input box) and waits until it is shown.
  void Open(char which) {
    const int before = g_opened.load();
    run_->TypeKey(which);
    ASSERT_TRUE(run_->Settle());
    ASSERT_EQ(g_opened.load(), before + 1);
  }

  std::optional<Point> Box(ArgbColor title_back = kMessageTitleBack) const {
    return FindBox(run_->Screen(), title_back);
  }

  // Presses the left button at a point and waits; the button stays held.
  void PressAt(int x, int y) {
    run_->MoveMouse(static_cast<float>(x), static_cast<float>(y));
    run_->PressButton(1);
    ASSERT_TRUE(run_->Settle());
  }

  void Release() {
    run_->ReleaseButton(1);
    ASSERT_TRUE(run_->Settle());
  }

  // A drag: press at `from`, move with the button held to `to`, release.
  void Drag(Point from, Point to) {
    PressAt(from.x, from.y);
    run_->MoveMouse(static_cast<float>(to.x), static_cast<float>(to.y));
    ASSERT_TRUE(run_->Settle());
    Release();
  }

  Dialog Recorded() const {
    std::lock_guard lock(g_mutex);
    return g_dialog;
  }

  // The screen and the drawing state after the last dialog equal those before it.
  void ExpectGivenBack() const {
    const Dialog d = Recorded();
    EXPECT_EQ(d.after, d.before);
    EXPECT_EQ(d.screen_after.width, d.screen_before.width);
    EXPECT_TRUE(d.screen_after.pixels == d.screen_before.pixels);
    EXPECT_TRUE(run_->Screen().pixels == d.screen_before.pixels);
  }

  std::unique_ptr<headless::ProgramRun> run_;
};

// ---- Message box ---------------------------------------------------------------------------

TEST_F(DialogTest, MessageBoxStandsCentredEightPixelsLowAndIsOpaque) {
  Start({});
  Open('m');
  const ImageSnapshot frame = run_->Screen();
  const ImageSnapshot backdrop = Recorded().screen_before;
  ASSERT_EQ(Box(), (Point{360, 316}));

  struct Probe {
    int x, y;
    ArgbColor color;  // 0: the backdrop shows
  };
  const std::vector<Probe> probes = {
      {360, 316, kMessageTitleBack}, {359, 316, 0},         {360, 315, 0},
      {815, 316, kMessageTitleBack}, {816, 316, kMessageCloseBack},
      {839, 331, kMessageCloseBack}, {840, 316, 0},         {360, 332, kBodyBack},
      {839, 347, kBodyBack},         {360, 379, kBodyBack}, {839, 379, kBodyBack},
      {360, 380, 0},
  };
  for (const Probe& p : probes) {
    const ArgbColor want = p.color != 0 ? p.color : PixelOf(backdrop, p.x, p.y);
    EXPECT_EQ(PixelOf(frame, p.x, p.y), want) << "at " << Point{p.x, p.y};
  }
  // The message row starts with one blank cell; the letter stands in the second.
  auto ink_in_cell = [&](int column) {
    for (int y = 348; y < 364; ++y) {
      for (int x = 360 + (column - 1) * 8; x < 360 + column * 8; ++x) {
        if (PixelOf(frame, x, y) == kBodyFore) return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(ink_in_cell(1));
  EXPECT_TRUE(ink_in_cell(2));
  EXPECT_FALSE(ink_in_cell(3));

  run_->TypeKey(keys::kEscape);
  ASSERT_TRUE(run_->Settle());
  EXPECT_EQ(g_closed.load(), 1);
  ExpectGivenBack();
  EXPECT_EQ(Recorded().after.auto_display, kTrue);
}

TEST_F(DialogTest, TallerMessageMovesTheBoxUpAndManualPresentationStaysManual) {
  Dialog config;
  config.message = "one\r\ntwo\n\nfour";
  config.manual_display = true;
  Start(std::move(config));
  Open('m');
  // Four lines: placed by (680 - 6 x 16) / 2, seven rows tall.
  ASSERT_EQ(Box(), (Point{360, 292}));
  EXPECT_EQ(run_->PixelAt(360, 292 + 7 * 16 - 1), kBodyBack);
  run_->TypeKey(keys::kEnter);
  ASSERT_TRUE(run_->Settle());
  EXPECT_EQ(g_closed.load(), 1);
  ExpectGivenBack();
  EXPECT_EQ(Recorded().after.auto_display, kFalse);
}

// A message of one line of 60,000 bytes makes a box image of 1038 rows, 16,608 pixels tall,
// taller than the screen: it opens over the whole height and closes as any other.
TEST_F(DialogTest, AMessageOfThousandsOfRowsOpensTallerThanTheScreen) {
  Dialog config;
  config.message = std::string(60000, 'w');
  Start(std::move(config));
  run_->TypeKey('m');
  ASSERT_TRUE(run_->Settle());
  EXPECT_EQ(g_opened.load(), 1);
  EXPECT_FALSE(run_->Ended());
  EXPECT_TRUE(run_->Errors().empty());
  for (const int y : {0, 340, kScreenH - 1}) {
    EXPECT_EQ(run_->PixelAt(362, y), kBodyBack) << "the blank first column at y " << y;
  }
  run_->TypeKey(keys::kEnter);
  ASSERT_TRUE(run_->Settle());
  EXPECT_EQ(g_closed.load(), 1);
  ExpectGivenBack();
}

TEST_F(DialogTest, OnlyAPressOfEnterEscapeOrSpaceClosesTheMessageBox) {
  Start({});
  for (const KeyHitCode closer : {keys::kEnter, keys::kEscape, keys::kSpace}) {
    SCOPED_TRACE(closer);
    const int closed = g_closed.load();
    // Keys pressed before the box has opened (the key that opened it) are cleared.
    g_gate = false;
    run_->TypeKey('m');
    for (const KeyHitCode k : {keys::kEnter, keys::kEscape, keys::kSpace}) run_->PressKey(k);
    g_gate = true;
    ASSERT_TRUE(run_->Settle());
    EXPECT_TRUE(Box().has_value());
    // Releases and other keys are ignored.
    for (const KeyHitCode k : {keys::kEnter, keys::kEscape, keys::kSpace}) run_->ReleaseKey(k);
    for (const KeyHitCode k : {KeyHitCode{'x'}, keys::kLeft, keys::kDelete, keys::kTab}) {
      run_->TypeKey(k);
    }
    ASSERT_TRUE(run_->Settle());
    EXPECT_EQ(g_closed.load(), closed);
    EXPECT_TRUE(Box().has_value());

    run_->PressKey(closer);
    ASSERT_TRUE(run_->Settle());
    EXPECT_EQ(g_closed.load(), closed + 1);
    EXPECT_FALSE(Box().has_value());
    run_->ReleaseKey(closer);
  }
}

TEST_F(DialogTest, PressOnTheTitleRowDragsOrClosesByItsColumn) {
  enum class Outcome { kCloses, kDrags, kNothing };
  struct Case {
    int dx, dy;  // from the box's top-left corner
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {455, 5, Outcome::kDrags},    {456, 5, Outcome::kCloses},   {480, 16, Outcome::kCloses},
      {481, 5, Outcome::kNothing},  {100, 17, Outcome::kNothing}, {100, 16, Outcome::kDrags},
      {0, 0, Outcome::kDrags},      {-1, 5, Outcome::kNothing},   {100, -1, Outcome::kNothing},
  };
  Start({});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "press at bx + " << c.dx << ", by + " << c.dy);
    Open('m');
    const Point origin{360, 316};
    ASSERT_EQ(Box(), origin);
    const int closed = g_closed.load();
    PressAt(origin.x + c.dx, origin.y + c.dy);
    if (c.outcome == Outcome::kCloses) {
      // Closed at once, but the call returns only after the release.
      EXPECT_FALSE(Box().has_value());
      EXPECT_EQ(g_closed.load(), closed);
      Release();
      EXPECT_EQ(g_closed.load(), closed + 1);
      ExpectGivenBack();
      continue;
    }
    run_->MoveMouse(static_cast<float>(origin.x + c.dx + 30),
                    static_cast<float>(origin.y + c.dy + 20));
    ASSERT_TRUE(run_->Settle());
    Release();
    EXPECT_EQ(g_closed.load(), closed);
    const Point moved{origin.x + 30, origin.y + 20};
    EXPECT_EQ(Box(), c.outcome == Outcome::kDrags ? moved : origin);
    run_->TypeKey(keys::kEscape);
    ASSERT_TRUE(run_->Settle());
    ASSERT_EQ(g_closed.load(), closed + 1);
  }
}

TEST_F(DialogTest, AButtonHeldWhenTheBoxOpensCountsAsAPress) {
  // The box opens on a press of "m" alone: while the button is held the dialog reads no keys,
  // so a release typed after it would stay queued.
  auto open_on_press = [this](int opened) {
    run_->PressKey('m');
    ASSERT_TRUE(run_->Settle());
    ASSERT_EQ(g_opened.load(), opened);
  };
  Start({});
  // Held on the future title row: the drag starts at once.
  PressAt(360 + 100, 316 + 5);
  open_on_press(1);
  run_->MoveMouse(360 + 100 + 40, 316 + 5 + 30);
  ASSERT_TRUE(run_->Settle());
  Release();
  EXPECT_EQ(Box(), (Point{400, 346}));
  EXPECT_EQ(g_closed.load(), 0);
  run_->ReleaseKey('m');
  run_->TypeKey(keys::kEscape);
  ASSERT_TRUE(run_->Settle());
  ASSERT_EQ(g_closed.load(), 1);

  // Held on the future close cell: the box closes at once and returns at the release.
  PressAt(360 + 470, 316 + 5);
  open_on_press(2);
  EXPECT_FALSE(Box().has_value());
  EXPECT_EQ(g_closed.load(), 1);
  Release();
  EXPECT_EQ(g_closed.load(), 2);
  ExpectGivenBack();
  run_->ReleaseKey('m');
}

TEST_F(DialogTest, DragMovesOnlyPastTheThresholdAndWithinTheBounds) {
  // Each drag grabs the title row 100 pixels right of the box's left edge and aims the box at
  // a new top-left corner.
  struct Case {
    Point aim;
    Point result;
  };
  const std::vector<Case> cases = {
      {{366, 324}, {360, 316}},  // 6 and 8 pixels: 100, not more than the threshold
      {{368, 323}, {368, 323}},  // 8 and 7: 113
      {{-1, 323}, {368, 323}},   // past the left edge
      {{0, 323}, {0, 323}},
      {{721, 323}, {0, 323}},  // past the right edge (1200 - 480)
      {{720, 323}, {720, 323}},
      {{720, -1}, {720, 323}},  // past the top
      {{720, 0}, {720, 0}},
      {{720, 633}, {720, 0}},  // below 680 - 3 x 16
      {{720, 632}, {720, 632}},  // the last row hangs below the screen
  };
  Start({});
  Open('m');
  Point box{360, 316};
  ASSERT_EQ(Box(), box);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "aim at " << c.aim);
    Drag({box.x + 100, box.y + 5}, {c.aim.x + 100, c.aim.y + 5});
    EXPECT_EQ(Box(), c.result);
    box = c.result;
  }
  EXPECT_EQ(g_closed.load(), 0);
  // Parts of the box below the screen are clipped; closing gives the screen back whole.
  run_->TypeKey(keys::kEnter);
  ASSERT_TRUE(run_->Settle());
  ExpectGivenBack();
}

// ---- Input box -----------------------------------------------------------------------------

TEST_F(DialogTest, InputBoxLayoutLeavesItsSeventhRowTransparent) {
  Dialog config;
  config.title = "Input";
  Start(std::move(config));
  Open('a');
  const ImageSnapshot frame = run_->Screen();
  const ImageSnapshot backdrop = Recorded().screen_before;
  // 40 columns: left (1200 - 320) / 2, top (680 - 80) / 2.
  ASSERT_EQ(Box(kInputTitleBack), (Point{440, 300}));
  struct Probe {
    int x, y;
    ArgbColor color;  // 0: the backdrop shows
  };
  const std::vector<Probe> probes = {
      {440, 300, kInputTitleBack}, {735, 315, kInputTitleBack}, {736, 300, kInputCloseBack},
      {759, 315, kInputCloseBack}, {760, 300, 0},               {439, 300, 0},
      {440, 316, kBodyBack},       {440, 364, kBodyBack},       {447, 379, kBodyBack},
      {448, 364, kFieldBack},      {751, 379, kFieldBack},      {752, 364, kBodyBack},
      {440, 395, kBodyBack},       {759, 395, kBodyBack},       {440, 396, 0},
      {600, 404, 0},               {759, 411, 0},               {440, 412, 0},
  };
  for (const Probe& p : probes) {
    const ArgbColor want = p.color != 0 ? p.color : PixelOf(backdrop, p.x, p.y);
    EXPECT_EQ(PixelOf(frame, p.x, p.y), want) << "at " << Point{p.x, p.y};
  }
  run_->TypeKey(keys::kEscape);
  ASSERT_TRUE(run_->Settle());
  EXPECT_EQ(g_closed.load(), 1);
  ExpectGivenBack();
}

TEST_F(DialogTest, InputBoxTyping) {
  struct Case {
    const char* name;
    std::vector<KeyHitCode> keys;
    std::string answer;
    int beeps;
  };
  auto text = [](const std::string& s) {
    std::vector<KeyHitCode> out;
    for (const char ch : s) out.push_back(static_cast<unsigned char>(ch));
    return out;
  };
  auto plus = [](std::vector<KeyHitCode> a, const std::vector<KeyHitCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const KeyHitCode enter = keys::kEnter;
  const KeyHitCode escape = keys::kEscape;
  const KeyHitCode backspace = keys::kBackspace;
  const std::vector<Case> cases = {
      {"typed text", plus(text("hello"), {enter}), "hello", 0},
      {"space is typed", plus(text("a b "), {enter}), "a b ", 0},
      {"empty text", {enter}, "", 0},
      {"backspace", plus(text("abc"), {backspace, enter}), "ab", 0},
      {"backspace on empty", {backspace, enter}, "", 1},
      {"escape gives empty", plus(text("abc"), {escape}), "", 0},
      {"128 typed, extended keys ignored",
       {'a', keys::kDelete, keys::kLeft, keys::kHome, 128, 127, 31, keys::kTab, enter},
       "a\x80\x7f", 0},
      {"full at 36", plus(text(std::string(37, 'x')), {enter}), std::string(36, 'x'), 1},
      {"room again after backspace", plus(text(std::string(36, 'x')), {backspace, 'y', 'z', enter}),
       std::string(35, 'x') + "y", 1},
  };
  Start({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open('a');
    const int closed = g_closed.load();
    const int beeps = run_->BeepCount();
    for (const KeyHitCode k : c.keys) run_->TypeKey(k);
    ASSERT_TRUE(run_->Settle());
    ASSERT_EQ(g_closed.load(), closed + 1);
    EXPECT_EQ(Recorded().answer, c.answer);
    EXPECT_EQ(run_->BeepCount() - beeps, c.beeps);
    ExpectGivenBack();
  }
}

TEST_F(DialogTest, InputBoxCloseCellKeepsTheTextAndReleasesDoNothing) {
  Start({});
  Open('a');
  for (const KeyHitCode k : {KeyHitCode{'a'}, KeyHitCode{'b'}, KeyHitCode{'c'}}) {
    run_->TypeKey(k);
  }
  for (const KeyHitCode k : {keys::kEnter, keys::kEscape, keys::kBackspace}) run_->ReleaseKey(k);
  ASSERT_TRUE(run_->Settle());
  EXPECT_EQ(g_closed.load(), 0);
  // Just left of the close cell the title row drags.
  Drag({440 + 295, 305}, {440 + 295 + 20, 305 + 20});
  ASSERT_EQ(Box(kInputTitleBack), (Point{460, 320}));
  PressAt(460 + 296, 321);
  EXPECT_EQ(g_closed.load(), 0);  // waits for the release
  Release();
  EXPECT_EQ(g_closed.load(), 1);
  EXPECT_EQ(Recorded().answer, "abc");
  ExpectGivenBack();
}

// ---- Both boxes ----------------------------------------------------------------------------

// A click whose press and release both come between two passes of a box's loop (queued here
// before the box opens) acts as a press at the press's position.
TEST_F(DialogTest, AClickWithinOnePassActsAsAPressAtItsPosition) {
  struct Case {
    const char* name;
    char dialog;
    Point origin;  // the box's top-left corner
    ArgbColor title_back;
    int dx, dy;  // the click, from the corner
    bool closes;
  };
  const std::vector<Case> cases = {
      {"message box, close cell", 'm', {360, 316}, kMessageTitleBack, 470, 5, true},
      {"message box, title row", 'm', {360, 316}, kMessageTitleBack, 100, 5, false},
      {"input box, close cell", 'a', {440, 300}, kInputTitleBack, 310, 5, true},
      {"input box, title row", 'a', {440, 300}, kInputTitleBack, 100, 5, false},
  };
  Start({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int closed = g_closed.load();
    g_gate = false;
    run_->TypeKey(c.dialog);
    run_->Click(static_cast<float>(c.origin.x + c.dx), static_cast<float>(c.origin.y + c.dy));
    g_gate = true;
    ASSERT_TRUE(run_->Settle());
    if (c.closes) {
      EXPECT_EQ(g_closed.load(), closed + 1);
      ExpectGivenBack();
      continue;
    }
    // A drag of no length: the box stays where it is.
    EXPECT_EQ(g_closed.load(), closed);
    EXPECT_EQ(Box(c.title_back), c.origin);
    run_->TypeKey(keys::kEscape);
    ASSERT_TRUE(run_->Settle());
    ASSERT_EQ(g_closed.load(), closed + 1);
  }
}

// Each pass draws the box and presents, but a box at rest shows nothing new: no frame goes to
// the window. Moving it does send frames.
TEST_F(DialogTest, ABoxAtRestSendsNoFrames) {
  Start({});
  Open('m');
  const int presents = run_->PresentCount();
  // A second of the box's clock: some 400 passes.
  const double until = run_->Clock() + 1.0;
  headless::WaitUntil([&] { return run_->Clock() >= until; }, "the box's loop to run on");
  EXPECT_EQ(run_->PresentCount(), presents);
  Drag({460, 321}, {500, 351});
  EXPECT_EQ(Box(), (Point{400, 346}));
  EXPECT_GT(run_->PresentCount(), presents);
}

// Where the screen is transparent, the box's loop shows the program's background colour (the
// clear before the copy shows through), as the box was always drawn.
TEST_F(DialogTest, ATransparentScreenShowsTheClearUnderTheBox) {
  Dialog config;
  config.transparent_corner = true;
  for (const char which : {'m', 'a'}) {
    SCOPED_TRACE(which);
    Start(config);
    Open(which);
    EXPECT_EQ(run_->PixelAt(5, 5), kDrawBack);
    EXPECT_EQ(run_->PixelAt(45, 5), BackdropColor(1, 0));
    run_->TypeKey(keys::kEscape);
    ASSERT_TRUE(run_->Settle());
    run_.reset();
  }
}

// ---- With the event loop -------------------------------------------------------------------

constexpr std::int32_t kOpenerButton = 1;

void OpenMessageFromButton() {
  const std::vector<std::int32_t> clicks = ButtonClicks();
  if (!clicks.empty() && clicks.back() == kOpenerButton) {
    ++g_opened;
    ShowMessage("Guess problem:", "x");
    ++g_closed;
  }
}

void EventLoopMain() {
  DeclareQuillet();
  WindowWidth = kScreenW;
  WindowHeight = kScreenH;
  WindowTitle = "Dialogs";
  OpenWindow(WindowWidth, WindowHeight, WindowTitle, "arial.ttf");
  AddControl(Button, 20, 20, 100, 40, 16, 0, 999, "Open");
  // Under the message box's close cell.
  AddControl(Button, 780, 300, 100, 60, 16, 0, 999, "Under");
  RunEventLoop();
}

TEST_F(DialogTest, TheClosingClickReachesNoControl) {
  SetButtonAction(&OpenMessageFromButton);
  run_ = std::make_unique<headless::ProgramRun>(&EventLoopMain);
  ASSERT_TRUE(run_->Settle());

  PressAt(60, 40);
  Release();
  ASSERT_EQ(g_opened.load(), 1);
  ASSERT_EQ(Box(), (Point{360, 316}));
  PressAt(360 + 460, 316 + 8);
  Release();
  EXPECT_EQ(g_closed.load(), 1);
  EXPECT_EQ(ButtonClicks(), std::vector<std::int32_t>{kOpenerButton});

  // The control is there: a click without a box over it reaches it.
  PressAt(360 + 460, 316 + 8);
  Release();
  const std::vector<std::int32_t> clicks = ButtonClicks();
  ASSERT_GE(clicks.size(), 2u);
  EXPECT_EQ(clicks[1], 2);
}

}  // namespace
