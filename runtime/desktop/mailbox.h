// What crosses between the desktop's two threads: the mailbox that the program thread leaves its
// requests in and the start thread answers through, waking the start thread, and the end of
// the program as both threads see it, down to the end of the process. The program thread
// reaches all of it through the backend (ProgramThreadBackend); the start thread's side is
// desktop.cpp.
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
};

extern Mailbox mailbox;

// Whoever waits on the mailbox looks again: for a change made outside its mutex (the end
// request, the window's end). Taking the mutex first makes sure that no waiter is between its
// look and its wait.
void NotifyMailbox();

// How the window's life ended.
enum class WindowEnd {
  kOpen,       // it has not: the window is there, or still to come
  kClosed,     // closed by the player
  kFailed,     // no window could be had, or it could show nothing
  kDestroyed,  // destroyed by another client
};
// The window's life is over (EndWindow has been called).
bool WindowGone();

// The program is to end: its window is gone or the runtime was asked to end it.
bool Ending();

// ---- The end ------------------------------------------------------------------------------------
// The window's life is over: the program is asked to end (with status 0 when the window was
// closed, 1 otherwise), which wakes the program thread. kDestroyed writes its line, "the
// window was destroyed"; for kFailed the caller has written why. Only the first end counts
// (the start thread ends the window; another client's destruction of it is recorded where X
// tells it, in SDL's event filter, the X error handler or where Xlib reads a DestroyNotify, on
// any thread); returns that end.
WindowEnd EndWindow(WindowEnd how);
// Ends the process once the program thread has ended or, when the window is gone, after at
// most 200 ms: a program thread that does not unwind in time is not waited for. The status is
// the program's own, or 1 when another client destroyed the window (and when no window could
// be had and the program did not end in time). Through _Exit: no static object is destroyed
// under a program thread still running, and no stream is flushed (a program thread blocked
// writing to standard error holds its lock).
[[noreturn]] void EndProcess();
// The process's exit status at its end: 1 when another client destroyed the window; else the
// program's own when it has ended (program_done); else 1 when no window could be had, and the
// status that the end request asked for (a close: 0).
int EndStatus(WindowEnd end, bool program_done, int program_status, int requested_status);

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
