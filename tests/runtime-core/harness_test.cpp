// The headless harness: programs on their own thread, their end, exit statuses and the
// error dialog's answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// Waits, looking every millisecond, until the condition holds; false when it does not within
// ten seconds of real time.
template <typename Condition>
bool WaitUntil(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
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
    NextKeyHit();
    NextMouseEvent();
    LimitFrameRate(60);
  }
}

void DelayForever() {
  for (;;) Delay(1);
}

TEST(Harness, CloseWindowEndsLoopsAndWaits) {
  for (void (*routine)() : {PollForever, DelayForever, WaitForKeyAndEnd}) {
    headless::ProgramRun run(routine);
    // The close comes inside the loop or wait: a delay that never polls is not idle to
    // Settle, but its virtual clock shows it delaying.
    if (routine == DelayForever) {
      ASSERT_TRUE(WaitUntil([&run] { return run.Clock() >= 2; }));
    } else {
      ASSERT_TRUE(run.Settle());
    }
    run.CloseWindow();
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.ExitStatus(), 0);
  }
}

TEST(Harness, DestructorEndsAProgramThatNeverReturns) {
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

std::atomic<bool> g_stop{false};

// Prints, draws and copies without ever waiting or polling.
void DrawsWithoutWaiting() {
  SetScreen(NewImage(600, 400, 32));
  const ImageHandle other = NewImage(600, 400, 32);
  const std::string text(1 << 20, 'x');
  g_steps = 1;
  while (!g_stop) {
    PrintText(text, true);
    DrawLine(0, 0, 599, 399, 0xFF0000FF, LineShape::kFilledBox);
    PutImage(0, 0, 599, 399, other, kScreen);
  }
}

// Takes a text apart character by character, as a message is split into lines, forever.
void SplitsTextWithoutWaiting() {
  const RuntimeString text(1 << 16, 'w');
  g_steps = 1;
  while (!g_stop) {
    RuntimeString line;
    for (std::int32_t p = 1; p <= 1 << 16 && !g_stop; ++p) {
      line = ConcatStrings(line, Substring(text, p, 1));
    }
  }
}

TEST(Harness, ClosingTheWindowEndsAProgramThatNeverWaits) {
  for (void (*routine)() : {DrawsWithoutWaiting, SplitsTextWithoutWaiting}) {
    g_steps = 0;
    g_stop = false;
    headless::ProgramRun run(routine);
    ASSERT_TRUE(WaitUntil([] { return g_steps == 1; })) << "the program did not start its work";
    run.CloseWindow();
    const bool ended = run.WaitForEnd();
    g_stop = true;  // lets a program that missed the request finish
    EXPECT_TRUE(ended) << "the program went on after the window was closed";
    EXPECT_EQ(run.ExitStatus(), 0);
    EXPECT_TRUE(run.Errors().empty());
  }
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
