// The headless harness: programs on their own thread, their end, exit statuses and the
// error dialog's answers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/headless/headless.h"
#include "runtime/runtime.h"

namespace {

std::atomic<int> g_steps{0};

// Closing the window while a program works without waiting. The program counts its runtime
// operations (GoesOn before each) and holds before operation number g_hold_at until the test has
// closed the window, so that the close lands between two operations; then it counts each
// operation that it begins after the close. The close ends the program at the first of them; one
// that misses the close stops by itself a few operations later, so that the test ends either way
// and sees how far it went.
std::atomic<int> g_hold_at{0};  // 0: never holds
std::atomic<int> g_operations{0};
std::atomic<bool> g_held{false};
std::atomic<bool> g_closed{false};
std::atomic<int> g_after_close{0};
constexpr int kMissedClose = 3;

void ResetClose(int hold_at) {
  g_hold_at = hold_at;
  g_operations = 0;
  g_held = false;
  g_closed = false;
  g_after_close = 0;
}

// Before each operation: false once the program has begun kMissedClose operations past the
// close.
bool GoesOn() {
  if (++g_operations == g_hold_at) {
    g_held = true;
    while (!g_closed) std::this_thread::yield();
  }
  return !g_closed || ++g_after_close <= kMissedClose;
}

// Runs `routine`, closes the window while it holds before its operation number `hold_at`, and
// checks that the program ended at that operation.
void ExpectTheCloseToEndItAt(void (*routine)(), int hold_at) {
  ResetClose(hold_at);
  headless::ProgramRun run(routine);
  headless::WaitUntil([] { return g_held.load(); }, "the program to hold before its operation");
  run.CloseWindow();
  g_closed = true;
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(g_after_close, 1) << "operations begun after the window was closed, before operation "
                              << hold_at;
  EXPECT_EQ(run.ExitStatus(), 0);
  EXPECT_TRUE(run.Errors().empty());
}

void WaitForKeyAndEnd() {
  g_steps = 1;
  WaitForKey();
  g_steps = 2;
}

TEST(Harness, WaitsForAKeyAndEnds) {
  g_steps = 0;
  headless::ProgramRun run(WaitForKeyAndEnd);
  ASSERT_TRUE(run.Settle());
  EXPECT_FALSE(run.Ended());
  EXPECT_EQ(g_steps, 1);
  run.TypeKey('x');
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(g_steps, 2);
  EXPECT_EQ(run.ExitStatus(), 0);
}

TEST(Harness, KeyFedBeforeTheWaitEndsIt) {
  g_steps = 0;
  headless::ProgramRun run(WaitForKeyAndEnd);
  run.TypeKey(keys::kEnter);  // the program may not have reached its wait yet
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(g_steps, 2);
}

void PollForever() {
  for (;;) {
    if (!GoesOn()) return;
    NextKeyHit();
    if (!GoesOn()) return;
    NextMouseEvent();
    if (!GoesOn()) return;
    LimitFrameRate(60);
  }
}

void DelayForever() {
  while (GoesOn()) Delay(1);
}

TEST(Harness, CloseWindowEndsLoopsAndWaits) {
  // The close comes before each operation of the polling loop's second round, and in a delay.
  for (const int hold_at : {4, 5, 6}) ExpectTheCloseToEndItAt(PollForever, hold_at);
  ExpectTheCloseToEndItAt(DelayForever, 3);
  // In the wait for a key.
  ResetClose(0);
  headless::ProgramRun run(WaitForKeyAndEnd);
  ASSERT_TRUE(run.Settle());
  run.CloseWindow();
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(g_steps, 1);
  EXPECT_EQ(run.ExitStatus(), 0);
}

TEST(Harness, DestructorEndsAProgramThatNeverReturns) {
  ResetClose(0);
  headless::ProgramRun run(PollForever);
  EXPECT_TRUE(run.Settle());
  run.TypeText("abc");
  EXPECT_TRUE(run.Settle());
}

void Stops() {
  StopProgram();
}

void RaisesThenEnds() {
  WaitForKey();  // lets the test choose the answers first
  CharString(300);  // error 5
  RtArray<int> a(1, 2);
  a(7) = 1;  // error 9
  g_steps = 5;
}

TEST(Harness, ExitStatusesAndTheErrorDialog) {
  {
    headless::ProgramRun run(Stops);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.ExitStatus(), 0);
  }
  {
    // Yes goes on with the next statement.
    g_steps = 0;
    headless::ProgramRun run(RaisesThenEnds);
    run.TypeKey(' ');
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.ExitStatus(), 0);
    EXPECT_EQ(g_steps, 5);
    const std::vector<headless::ErrorShown> errors = run.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].code, 5);
    EXPECT_EQ(errors[0].text, "Illegal function call");
    EXPECT_EQ(errors[1].code, 9);
    EXPECT_EQ(errors[1].text, "Subscript out of range");
  }
  {
    // No ends the program at the first error.
    g_steps = 0;
    headless::ProgramRun run(RaisesThenEnds);
    run.SetErrorDialogFallback(false);
    run.TypeKey(' ');
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.ExitStatus(), kErrorEndStatus);
    EXPECT_EQ(g_steps, 0);
    EXPECT_EQ(run.Errors().size(), 1u);
  }
}

void RunsOutOfMemory() { throw std::bad_alloc(); }
void AsksForTooLongAString() { throw std::length_error("basic_string::_M_create"); }
void AsksForTooLargeAnImage() { NewImage(60000, 60000, 32); }
void FailsInside() { throw std::runtime_error("a fault"); }

// Every error that ends the program without a question reaches the player through the
// backend's fatal-error message before the program ends, never only the standard error.
TEST(Harness, ErrorsThatEndTheProgramAreShownAsFatal) {
  const struct {
    void (*routine)();
    int code;
    const char* text;
  } cases[] = {
      {RunsOutOfMemory, 257, "Out of memory. The program ends."},
      {AsksForTooLongAString, 257, "Out of memory. The program ends."},
      {AsksForTooLargeAnImage, 257, "Out of memory. The program ends."},
      {FailsInside, 51, "Internal error. The program ends."},
  };
  for (const auto& c : cases) {
    headless::ProgramRun run(c.routine);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.ExitStatus(), kErrorEndStatus) << c.text;
    const std::vector<headless::ErrorShown> errors = run.Errors();
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].code, c.code);
    EXPECT_EQ(errors[0].text, c.text);
    EXPECT_TRUE(errors[0].fatal);
  }
}

// Prints, draws and copies without ever waiting or polling.
void DrawsWithoutWaiting() {
  SetScreen(NewImage(600, 400, 32));
  const ImageHandle other = NewImage(600, 400, 32);
  const std::string text(1 << 12, 'x');
  for (;;) {
    if (!GoesOn()) return;
    PrintText(text, true);
    if (!GoesOn()) return;
    DrawLine(0, 0, 599, 399, 0xFF0000FF, LineShape::kFilledBox);
    if (!GoesOn()) return;
    PutImage(0, 0, 599, 399, other, kScreen);
  }
}

// Takes a text apart character by character, as a message is split into lines, forever.
void SplitsTextWithoutWaiting() {
  const RuntimeString text(1 << 16, 'w');
  for (;;) {
    RuntimeString line;
    for (std::int32_t p = 1; p <= 1 << 16; ++p) {
      if (!GoesOn()) return;
      const RuntimeString next = Substring(text, p, 1);
      if (!GoesOn()) return;
      line = ConcatStrings(line, next);
    }
  }
}

TEST(Harness, ClosingTheWindowEndsAProgramThatNeverWaits) {
  for (const int hold_at : {4, 5, 6}) ExpectTheCloseToEndItAt(DrawsWithoutWaiting, hold_at);
  for (const int hold_at : {3, 4}) ExpectTheCloseToEndItAt(SplitsTextWithoutWaiting, hold_at);
}

void EndsWithEndProgram() {
  SetScreen(NewImage(200, 64, 32));
  OpenFile("/nonexistent-dir/none", FileMode::kInput, 1);
  EndProgram();
}

TEST(Harness, EndProgramWaitsForAKeyAfterItsMessage) {
  headless::ProgramRun run(EndsWithEndProgram);
  ASSERT_TRUE(run.Settle());
  EXPECT_FALSE(run.Ended());
  // "Press any key to continue" stands on the bottom text row (row 4 of 16 pixels).
  bool drawn_on_bottom_row = false;
  for (int y = 48; y < 64; ++y) {
    for (int x = 0; x < 200; ++x) drawn_on_bottom_row |= run.PixelAt(x, y) != run.PixelAt(0, 0);
  }
  EXPECT_TRUE(drawn_on_bottom_row);
  run.TypeKey(' ');
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.ExitStatus(), 0);
}

std::atomic<float> g_seconds{-1};

void UsesTheBackend() {
  SetWindowTitle("Zintra 3");
  PlaceWindow(200, 210);
  StartShellCommand("\"5 Letter Words Z3.txt\"");
  StartShellCommand("notepad \"x.txt\"");  // not a document name: nothing starts
  StartShellCommand("plain name.txt");
  PlayTone(50, 4);
  Beep();
  WaitForKey();
  g_steps = ReadClipboardText() == "copied" ? 7 : 8;
  g_seconds = SecondsSinceMidnight();
}

TEST(Harness, RecordsWhatTheProgramAsksOfTheDesktop) {
  g_steps = 0;
  headless::ProgramRun run(UsesTheBackend);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Title(), "Zintra 3");
  EXPECT_EQ(run.WindowX(), 200);
  EXPECT_EQ(run.WindowY(), 210);
  EXPECT_EQ(run.OpenedDocuments(),
            (std::vector<std::string>{"5 Letter Words Z3.txt", "plain name.txt"}));
  const std::vector<headless::Tone> tones = run.Tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_DOUBLE_EQ(tones[0].frequency, 50);
  EXPECT_DOUBLE_EQ(tones[0].seconds, 4 / 18.2);
  EXPECT_DOUBLE_EQ(tones[1].frequency, 783.99);
  EXPECT_DOUBLE_EQ(tones[1].seconds, 0.2);
  EXPECT_EQ(run.BeepCount(), 1);
  EXPECT_NEAR(run.Clock(), 0.45, 1e-9);  // the beep returns after its tone and pause
  run.SetClipboard(std::string("copied\0rest", 11));
  run.SetTimeOfDay(86399.9);
  run.AdvanceClock(0.5);  // past midnight
  run.TypeKey(keys::kEnter);
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(g_steps, 7);
  EXPECT_EQ(g_seconds, static_cast<float>(7 / 18.2));
}

std::vector<std::string> g_read_keys;
std::atomic<float> g_first_random{0};
std::string g_file;

void StartsAfresh() {
  g_first_random = RandomNumber();
  RandomNumber();
  OpenFile(g_file, FileMode::kInput, 1);  // left open
  g_read_keys.push_back(ReadKey());
  WaitForKey();
}

TEST(Harness, EachRunStartsAfresh) {
  g_file = ::testing::TempDir() + "fresh.txt";
  std::FILE* f = std::fopen(g_file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("crane\n", f);
  std::fclose(f);
  g_read_keys.clear();
  for (int i = 0; i < 2; ++i) {
    headless::ProgramRun run(StartsAfresh);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(g_first_random, 11837123 / 16777216.0f);
    EXPECT_TRUE(run.Errors().empty());  // the file of the run before is closed
    run.PressKey('q');                  // left queued and held at the end
  }
  EXPECT_EQ(g_read_keys, (std::vector<std::string>{"", ""}));
  std::remove(g_file.c_str());
}

}  // namespace
