// Presentation, timing and the window.
#include "runtime/display.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/backend.h"
#include "runtime/display_internal.h"
#include "runtime/images.h"
#include "runtime/program_end.h"

namespace {

// Presentation and the frame schedule; touched only on the program thread.
constexpr double kAutoPresentInterval = 1.0 / 60.0;
constexpr double kSleepSlice = 0.009;
constexpr double kScheduleRestartLateness = 0.032;
constexpr std::uint64_t kNeverPresented = std::numeric_limits<std::uint64_t>::max();

struct DisplayState {
  bool automatic = true;
  // The screen's generation when it last equalled the frame presented last, and that frame.
  std::uint64_t presented_generation = kNeverPresented;
  std::shared_ptr<const Frame> presented;
  const Backend* presented_to = nullptr;  // the backend that it went to
  double last_auto_present = -std::numeric_limits<double>::infinity();
  bool schedule_started = false;
  double next_slot = 0;
};

DisplayState g_display;

// Frames that the backend and the presentation have let go of, kept for the next
// presentations: a kept frame is brought up to date by copying only what changed on the screen
// since it was taken, which is far less than a whole screen when a program repaints one control
// at a time, and no frame's pixels are allocated afresh while frames go round. A frame comes
// back here (on whichever thread drops it last) only when nobody holds it any more: the window
// may hold one frame and have another waiting, and the presentation holds the last one it
// presented. Every frame that comes back is kept, so there are never more frames than were in
// use at once; after a change of the screen's size each of them takes one whole copy, at its
// next use, not one a presentation. The pool is never destroyed, as frames may come back while
// the process ends.
struct FramePool {
  std::mutex mutex;
  std::vector<std::unique_ptr<Frame>> free;
};

FramePool& Pool() {
  static FramePool* pool = new FramePool;
  return *pool;
}

void ReturnFrame(const Frame* frame) {
  std::unique_ptr<Frame> owned(const_cast<Frame*>(frame));
  FramePool& pool = Pool();
  std::lock_guard lock(pool.mutex);
  pool.free.push_back(std::move(owned));
}

// The kept frame closest to the screen now (the newest), or a new one.
std::unique_ptr<Frame> TakeFrame() {
  FramePool& pool = Pool();
  std::lock_guard lock(pool.mutex);
  if (pool.free.empty()) return std::make_unique<Frame>();
  auto newest = std::max_element(
      pool.free.begin(), pool.free.end(),
      [](const auto& a, const auto& b) { return a->generation < b->generation; });
  std::unique_ptr<Frame> frame = std::move(*newest);
  pool.free.erase(newest);
  return frame;
}

// Presents the screen. What changed is what differs from the frame presented last, within
// what drawing touched since then; a screen whose pixels equal that frame's sends nothing.
void Present() {
  DisplayState& d = g_display;
  Backend& backend = CurrentBackend();
  // A backend that has not shown the last frame gets the whole screen.
  const bool shown = d.presented && d.presented_to == &backend;
  ScreenArea changed = ScreenChangedSince(shown ? d.presented_generation : 0);
  if (shown) {
    changed = ScreenDifferenceWithin(d.presented->width, d.presented->height,
                                     d.presented->pixels, changed);
    if (changed.width <= 0 || changed.height <= 0) {
      d.presented_generation = ScreenGeneration();
      return;
    }
  }
  std::unique_ptr<Frame> frame = TakeFrame();
  frame->generation =
      RefreshScreenCopy(frame->width, frame->height, frame->pixels, frame->generation);
  frame->changed = changed;
  d.presented_generation = frame->generation;
  if (frame->width <= 0 || frame->height <= 0) {
    ReturnFrame(frame.release());
    d.presented.reset();
    return;
  }
  d.presented = std::shared_ptr<const Frame>(frame.release(), ReturnFrame);
  d.presented_to = &backend;
  backend.Present(d.presented);
}

bool ScreenChanged() { return ScreenGeneration() != g_display.presented_generation; }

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
  EndIfRequested();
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
  EndIfRequested();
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

void PresentIfChanged() {
  if (ScreenChanged()) Present();
}

void ResetDisplay() { g_display = DisplayState{}; }
