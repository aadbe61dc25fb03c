// Input queues and waits for a key, as programs on the headless backend see them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/headless/headless.h"
#include "runtime/runtime.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> g_log;

// A program that polls only the mouse queue until the test lets it go, then runs g_body.
std::atomic<bool> g_go{false};
std::function<void()> g_body;
void GatedMain() {
  while (!g_go) {
    NextMouseEvent();
    Delay(0.001);
  }
  g_body();
}

void RunGated(const std::function<void(headless::ProgramRun&)>& feed,
              std::function<void()> body) {
  g_log.clear();
  g_go = false;
  g_body = std::move(body);
  headless::ProgramRun run(GatedMain);
  feed(run);
  g_go = true;
  ASSERT_TRUE(run.WaitForEnd());
}

// The clipboard game reads typed keys: the key that ends a wait is the first one read after
// it, and a key that ended one wait does not end the next.
void TypedKeysAfterWaits() {
  WaitForKey();
  g_log.push_back(ReadKey());
  WaitForKey();
  g_log.push_back(ReadKey());
  g_log.push_back(ReadKey());
  WaitForKey();
  g_log.push_back("end");
}

TEST(Keys, WaitLeavesItsKeyForReadKey) {
  g_log.clear();
  headless::ProgramRun run(TypedKeysAfterWaits);
  run.TypeKey(keys::kEnter);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(g_log, std::vector<std::string>{"\r"});
  run.TypeKey(keys::kUp);
  ASSERT_TRUE(run.Settle());
  EXPECT_FALSE(run.Ended());
  EXPECT_EQ(g_log, (std::vector<std::string>{"\r", "\0H"s, ""}));
  run.PressKey(keys::kLeftShift);  // types nothing, but is a key press
  ASSERT_TRUE(run.WaitForEnd());
}

// The windowed game reads key hits and never typed keys: the typed key that ended the rules
// wait stays in its buffer and must not end a later wait.
void KeyHitsAfterWaits() {
  WaitForKey();
  for (KeyHitCode k = NextKeyHit(); k != 0; k = NextKeyHit()) g_log.push_back(std::to_string(k));
  WaitForKey();
  g_log.push_back("woke");
  for (KeyHitCode k = NextKeyHit(); k != 0; k = NextKeyHit()) g_log.push_back(std::to_string(k));
}

TEST(Keys, WaitLeavesItsKeyForNextKeyHit) {
  g_log.clear();
  headless::ProgramRun run(KeyHitsAfterWaits);
  run.PressKey(keys::kEnter);
  ASSERT_TRUE(run.Settle());
  EXPECT_FALSE(run.Ended());
  EXPECT_EQ(g_log, std::vector<std::string>{"13"});
  run.ReleaseKey(keys::kEnter);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(g_log.size(), 1u);  // a release ends no wait
  run.PressKey(keys::kDelete);
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(g_log, (std::vector<std::string>{"13", "woke", "-13", "21248"}));
}

TEST(Keys, CapacitiesAndHeldKeys) {
  std::vector<std::string> typed;
  int hits = 0;
  RunGated(
      [](headless::ProgramRun& run) {
        run.PressKey(keys::kLeftShift);
        for (int i = 0; i < 9000; ++i) run.PressKey('a' + i % 3);
        run.TypeKey(keys::kRight);
      },
      [&] {
        g_log = {std::to_string(KeyIsDown(keys::kLeftShift)),
                 std::to_string(KeyIsDown(keys::kRightShift)), std::to_string(KeyIsDown('b')),
                 std::to_string(KeyIsDown(keys::kRight))};
        for (RuntimeString k = ReadKey(); !k.empty(); k = ReadKey()) typed.push_back(k);
        while (NextKeyHit() != 0) ++hits;
      });
  EXPECT_EQ(g_log, (std::vector<std::string>{"-1", "0", "-1", "0"}));
  ASSERT_EQ(typed.size(), 15u);  // later keys were dropped
  EXPECT_EQ(typed[0], "a");
  EXPECT_EQ(typed[14], "c");
  EXPECT_EQ(hits, 8192);
}

TEST(Keys, ClearKeyBuffersEmptiesBoth) {
  RunGated([](headless::ProgramRun& run) { run.TypeText("ab"); },
           [] {
             ClearKeyBuffers();
             g_log = {ReadKey(), std::to_string(NextKeyHit())};
           });
  EXPECT_EQ(g_log, (std::vector<std::string>{"", "0"}));
}

void MouseMain() {
  SetScreen(NewImage(100, 50, 32));
  WaitForKey();
  while (NextMouseEvent()) {
    g_log.push_back(std::to_string(static_cast<int>(MouseX())) + "," +
                    std::to_string(static_cast<int>(MouseY())) + " " +
                    std::to_string(MouseButton(1)) + std::to_string(MouseButton(2)) + " " +
                    std::to_string(MouseWheel()));
  }
  g_log.push_back("last " + std::to_string(static_cast<int>(MouseX())));
}

TEST(Mouse, EventsInOrderClampedToTheScreen) {
  g_log.clear();
  headless::ProgramRun run(MouseMain);
  ASSERT_TRUE(run.Settle());
  run.MoveMouse(-5, 20);
  run.Click(150, 70, 2);
  run.PressButton(1);
  run.Wheel(-2);
  run.TypeKey(' ');
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(g_log, (std::vector<std::string>{"0,20 00 0", "99,49 00 0", "99,49 0-1 0",
                                             "99,49 00 0", "99,49 -10 0", "99,49 -10 -1",
                                             "99,49 -10 -1", "last 99"}));
}

}  // namespace
