// The state that the desktop's two threads share, waking the start thread, and the end.
#include "runtime/desktop/mailbox.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "runtime/desktop/faults.h"
#include "runtime/desktop/sdl_audio.h"

namespace desktop {

Mailbox mailbox;

namespace {

// How the window's life ended: set once, by the first EndWindow; read on any thread.
std::atomic<WindowEnd> window_end{WindowEnd::kOpen};

std::atomic<bool> events_ready{false};
std::atomic<bool> wake_pending{false};
Uint32 wake_event_type = 0;

// Once the window is gone, the longest the process waits for the program thread to unwind
// before it ends anyway.
constexpr auto kCloseGrace = std::chrono::milliseconds(200);

}  // namespace

void NotifyMailbox() {
  { std::lock_guard lock(mailbox.mutex); }
  mailbox.changed.notify_all();
}

bool WindowGone() { return window_end.load() != WindowEnd::kOpen; }

bool Ending() { return WindowGone() || ProgramEndRequested(); }

WindowEnd EndWindow(WindowEnd how) {
  WindowEnd first = WindowEnd::kOpen;
  if (how == WindowEnd::kOpen || !window_end.compare_exchange_strong(first, how)) return first;
  if (how == WindowEnd::kDestroyed) WriteErrorLine("the window was destroyed");
  // Wakes whoever waits on the mailbox (ProgramThreadBackend's EndRequested), which then sees
  // the window gone as well.
  RequestProgramEnd(how == WindowEnd::kClosed ? 0 : 1);
  return how;
}

void EndProcess() {
  int status = 0;
  {
    std::unique_lock lock(mailbox.mutex);
    const WindowEnd end = window_end.load();
    const auto ended = [] { return mailbox.program_done; };
    bool done = true;
    if (end == WindowEnd::kOpen) {
      mailbox.changed.wait(lock, ended);
    } else {
      done = mailbox.changed.wait_for(lock, kCloseGrace, ended);
    }
    status = EndStatus(end, done, mailbox.exit_status, RequestedEndStatus());
  }
  // Nothing here waits on a stream: standard error is written unbuffered (WriteErrorLine, the
  // runtime's error lines), and its lock may be held by a program thread blocked in a write
  // to a full pipe.
  CloseSound();
  std::_Exit(status);
}

int EndStatus(WindowEnd end, bool program_done, int program_status, int requested_status) {
  if (end == WindowEnd::kDestroyed) return 1;
  if (program_done) return program_status;
  return end == WindowEnd::kFailed ? 1 : requested_status;
}

void EnableWaking() {
  wake_event_type = SDL_RegisterEvents(1);
  events_ready.store(wake_event_type != Uint32(-1));
}

void WakeStartThread() {
  if (!events_ready.load() || wake_pending.exchange(true)) return;
  SDL_Event event{};
  event.type = wake_event_type;
  // A full queue is worked off before the mailbox is looked at again anyway.
  if (SDL_PushEvent(&event) <= 0) wake_pending.store(false);
}

bool TakeWakeEvent(const SDL_Event& event) {
  if (event.type != wake_event_type) return false;
  wake_pending.store(false);
  return true;
}

void NoteInput() {
  {
    std::lock_guard lock(mailbox.mutex);
    ++mailbox.input_count;
  }
  mailbox.changed.notify_all();
}

}  // namespace desktop
