// Presentation and pacing as programs on the headless backend see them: automatic presentation
// until the first DisplayFrame, the frame-rate schedule and delays on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>

#include "runtime/headless/headless.h"
#include "runtime/runtime.h"

namespace {

std::atomic<int> g_auto_flags[3];

void PresentMain() {
  SetScreen(NewImage(40, 30, 32));
  SetColors(0xFFFFFFFF, 0xFF0000FF);
  ClearScreen();
  g_auto_flags[0] = AutoDisplayOn();
  WaitForKey();
  ReadKey();
  SetColors(0xFFFFFFFF, 0xFF00FF00);
  ClearScreen();
  DisplayFrame();
  DisplayFrame();  // nothing changed: no new frame
  g_auto_flags[1] = AutoDisplayOn();
  SetColors(0xFFFFFFFF, 0xFFFF0000);
  ClearScreen();
  WaitForKey();
  ReadKey();
  EnableAutoDisplay();
  g_auto_flags[2] = AutoDisplayOn();
  WaitForKey();
}

TEST(Display, AutomaticUntilTheFirstDisplayFrame) {
  headless::ProgramRun run(PresentMain);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.PixelAt(5, 5), 0xFF0000FFu);  // presented before the wait
  const int presents = run.PresentCount();
  run.TypeKey('x');
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.PixelAt(5, 5), 0xFF00FF00u);  // the red screen is not presented
  EXPECT_EQ(run.PresentCount(), presents + 1);
  run.TypeKey('x');
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.PixelAt(5, 5), 0xFFFF0000u);
  EXPECT_EQ(g_auto_flags[0], kTrue);
  EXPECT_EQ(g_auto_flags[1], kFalse);
  EXPECT_EQ(g_auto_flags[2], kTrue);
}

std::vector<double> g_times;

void PacedMain() {
  LimitFrameRate(60);  // starts the schedule at 0
  LimitFrameRate(60);  // sleeps to 1/60
  Delay(0.02);         // 0.0367: 3.3 ms late for 2/60
  LimitFrameRate(60);  // no sleep; the next slot is 3/60
  LimitFrameRate(60);  // sleeps to 3/60
  Delay(0.1);          // 0.15: more than 32 ms late for 4/60
  LimitFrameRate(60);  // restarts the schedule from now
  LimitFrameRate(60);  // sleeps to 0.15 + 1/60
  WaitForKey();
}

TEST(Display, FrameRateScheduleAndDelays) {
  headless::ProgramRun run(PacedMain);
  ASSERT_TRUE(run.Settle());
  EXPECT_NEAR(run.Clock(), 0.15 + 1 / 60.0, 1e-9);
}

}  // namespace
