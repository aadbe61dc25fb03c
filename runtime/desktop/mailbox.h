// What crosses between the desktop's two threads: the mailbox that the program thread leaves its
// requests in and the start thread answers through, waking the start thread, and the end of
// the program as both threads see it. The program thread reaches all of it through the backend
// (ProgramThreadBackend); the start thread's side is desktop.cpp.
#pragma once

#include <SDL2/SDL_events.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "runtime/desktop/error_dialog.h"
#include "runtime/runtime_internal.h"

namespace desktop {

using Clock = std::chrono::steady_clock;

// ---- State shared by the two threads ----------------------------------------------------------
struct Mailbox {
  std::mutex mutex;
  std::condition_variable changed;

  // Requests of the program thread, taken by the start thread.
  std::shared_ptr<const Frame> frame;
  bool frame_pending = false;
  ScreenArea frame_changed;  // what changed since the frame the start thread took last
  std::string title;
  bool title_pending = false;
  std::optional<std::pair<int, int>> place;
  std::optional<Dialog> dialog;  // asked for and not answered yet
  int dialog_answer = -1;        // -1 none yet, 0 No, 1 Yes (or OK)
  bool clipboard_requested = false;
  std::optional<std::string> clipboard_text;

  // Of the start thread.
  std::uint64_t input_count = 0;
  bool video_ready = false;  // SDL's video is up (or failed to come up)
  bool video_x11 = false;    // and runs on X11

  bool program_done = false;
  int exit_status = 0;
  bool failed = false;  // no window could be had: the program ends with status 1
};

extern Mailbox mailbox;
// Closed by the player, or the event loop has ended.
extern std::atomic<bool> window_gone;

// The program is to end: its window is gone or the runtime was asked to end it.
bool Ending();

// ---- Waking the start thread: one event of our own type in SDL's queue at a time ----------------
// Registers the event type once SDL's video is up (on the start thread). When SDL has none
// left, the start thread wakes only for its other events.
void EnableWaking();
// Called from the program thread after it has changed the mailbox.
void WakeStartThread();
// Whether an event is the wake-up; it lets the next one through.
bool TakeWakeEvent(const SDL_Event& event);

// ---- From the start thread ----------------------------------------------------------------------
// Input was fed to the runtime's queues: the program's input wait ends.
void NoteInput();

// ---- From the program thread --------------------------------------------------------------------
// The backend that the program thread calls (program_side.cpp).
Backend& ProgramThreadBackend();
// The program thread's last act: the program has ended with this exit status.
void NoteProgramDone(int status);

}  // namespace desktop
