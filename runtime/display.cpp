// Presentation, timing, the window and the end of the program.
#include "runtime/display.h"

#include <exception>
#include <limits>
#include <memory>
#include <new>

#include <cstdio>

#include "runtime/backend.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/images.h"
#include "runtime/input.h"
#include "runtime/strings.h"
#include "runtime/text.h"

namespace {

// Presentation and the frame schedule; touched only on the program thread.
constexpr double kAutoPresentInterval = 1.0 / 60.0;
constexpr double kSleepSlice = 0.009;
constexpr double kScheduleRestartLateness = 0.032;
constexpr std::uint64_t kNeverPresented = std::numeric_limits<std::uint64_t>::max();

struct DisplayState {
  bool automatic = true;
  std::uint64_t presented_generation = kNeverPresented;
  double last_auto_present = -std::numeric_limits<double>::infinity();
  bool schedule_started = false;
  double next_slot = 0;
};

DisplayState g_display;

void Present() {
  ImageSnapshot snapshot = SnapshotImage(kScreen);
  const std::uint64_t generation = ScreenGeneration();
  g_display.presented_generation = generation;
  if (snapshot.width <= 0 || snapshot.height <= 0) return;
  auto frame = std::make_shared<Frame>();
  frame->width = snapshot.width;
  frame->height = snapshot.height;
  frame->pixels = std::move(snapshot.pixels);
  frame->generation = generation;
  CurrentBackend().Present(std::move(frame));
}

bool ScreenChanged() { return ScreenGeneration() != g_display.presented_generation; }

void CheckEnd() {
  if (ProgramEndRequested()) throw ProgramEnd{RequestedEndStatus()};
}

// Sleeps until the backend clock reaches `until`, in slices of at most 9 ms, taking the
// runtime's turn after each.
void SleepUntil(double until) {
  Backend& backend = CurrentBackend();
  for (;;) {
    const double remaining = until - backend.Now();
    if (remaining <= 0) return;
    backend.Sleep(remaining < kSleepSlice ? remaining : kSleepSlice);
    RuntimeTurn();
  }
}

}  // namespace

void RuntimeTurn() {
  CheckEnd();
  if (!g_display.automatic || !ScreenChanged()) return;
  const double now = CurrentBackend().Now();
  if (now - g_display.last_auto_present < kAutoPresentInterval) return;
  g_display.last_auto_present = now;
  Present();
}

void PresentBeforeWait() {
  if (!g_display.automatic || !ScreenChanged()) return;
  g_display.last_auto_present = CurrentBackend().Now();
  Present();
}

TruthValue AutoDisplayOn() { return Truth(g_display.automatic); }

void EnableAutoDisplay() { g_display.automatic = true; }

void DisplayFrame() {
  CheckEnd();
  g_display.automatic = false;
  if (ScreenChanged()) Present();
}

void LimitFrameRate(std::int32_t rate) {
  RuntimeTurn();
  if (rate <= 0) return;
  const double period = 1.0 / rate;
  const double now = CurrentBackend().Now();
  DisplayState& d = g_display;
  if (!d.schedule_started) {
    d.schedule_started = true;
    d.next_slot = now + period;
    return;
  }
  if (now < d.next_slot) {
    PresentBeforeWait();
    SleepUntil(d.next_slot);
    d.next_slot += period;
  } else if (now - d.next_slot > kScheduleRestartLateness) {
    d.next_slot = now + period;
  } else {
    d.next_slot += period;
  }
}

void Delay(double seconds) {
  RuntimeTurn();
  if (!(seconds > 0)) return;
  PresentBeforeWait();
  SleepUntil(CurrentBackend().Now() + seconds);
}

void SetWindowTitle(const RuntimeString& title) {
  RuntimeTurn();
  CurrentBackend().SetTitle(title);
}

void PlaceWindow(std::int32_t x, std::int32_t y) {
  RuntimeTurn();
  CurrentBackend().PlaceWindow(x, y);
}

void EndProgram() {
  CloseAllFiles();
  SetDestination(kScreen);
  const std::int32_t font_height = FontHeight(CurrentFont());
  const std::int32_t bottom_row = font_height > 0 ? ImageHeight(kScreen) / font_height : 0;
  if (bottom_row >= 1) {
    LocateCursor(bottom_row, 1);
    PrintText("Press any key to continue", false);
  }
  if (ScreenChanged()) Present();
  WaitForKey();
  throw ProgramEnd{0};
}

void StopProgram() { throw ProgramEnd{0}; }

void ResetRuntimeState() {
  ResetInput();
  CloseAllFiles();
  ClearProgramEndRequest();
  ResetRandomState();
  g_display = DisplayState{};
}

int RunMainRoutine(void (*main_routine)()) {
  ResetRuntimeState();
  ResetGraphics();
  int status = 0;
  try {
    main_routine();
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const std::bad_alloc&) {
    std::fputs("Run-time error 257: Out of memory. The program ends.\n", stderr);
    status = kErrorEndStatus;
  }
  CloseAllFiles();
  return status;
}
