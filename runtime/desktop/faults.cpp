// Faults from outside the program: X's refused requests, lost display connections, the window
// destroyed by another client, broken pipes.
#include "runtime/desktop/faults.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "runtime/desktop/mailbox.h"

namespace desktop {
namespace {

// SDL's display connection is used on the start thread alone, so its errors reach the handler
// there; the clipboard reader's connection is the program thread's.
std::thread::id start_thread;
// The X window of the program's window once it exists (0: none yet, or not on X11; kept after
// the window has gone, so that late errors about it stay quiet), and whether SDL is creating
// it (its id unknown yet).
std::atomic<unsigned long> x_window{0};
std::atomic<bool> creating_window{false};
// A DestroyNotify of the window came from the server.
std::atomic<bool> window_destroyed{false};

int OnDisplayLost(Display*) { EndForLostDisplay(); }

// Whether a refused request says that the program's window is gone: a request on the window
// that fails for want of it (from any thread: the program thread's wakeups of the start thread
// are requests on SDL's connection too), or, while SDL creates it and its id is not known yet,
// any such failure on SDL's connection, which the start thread alone uses then.
bool AboutProgramWindow(const XErrorEvent& error) {
  if (error.error_code != BadWindow && error.error_code != BadDrawable) return false;
  const unsigned long ours = x_window.load();
  if (ours != 0 && error.resourceid == ours) return true;
  return creating_window.load() && std::this_thread::get_id() == start_thread;
}

int OnXError(Display* display, XErrorEvent* error) {
  if (AboutProgramWindow(*error)) {
    if (WindowGone()) return 0;
    EndWindow(WindowEnd::kDestroyed);
    // SDL cannot go on after the failure; the start thread's loop ends the process when the
    // failure comes to another thread.
    if (std::this_thread::get_id() == start_thread) EndProcess();
    return 0;
  }
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true)) {
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    WriteErrorLine("an X request failed (" + std::string(text) + ", request " +
                   std::to_string(error->request_code) + "." +
                   std::to_string(error->minor_code) + "); ignored");
  }
  return 0;
}

// A handler rather than SIG_IGN: programs started from here get the default again.
void OnBrokenPipe(int) {}

int KeepWindowDestruction(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = message->msg.x11.event;
  const unsigned long ours = x_window.load();
  if (ours != 0 && x.type == DestroyNotify && !x.xany.send_event &&
      x.xdestroywindow.window == ours) {
    window_destroyed.store(true);
    return 1;
  }
  return 0;
}

}  // namespace

void WriteErrorLine(const std::string& text) {
  const char* name = program_invocation_short_name;
  const std::string line = std::string(name != nullptr ? name : "program") + ": " + text + "\n";
  ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  (void)written;
}

void EndForLostDisplay() {
  // Both threads' connections may fail at once: one line, from the first.
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) {
    for (;;) pause();
  }
  WriteErrorLine("the connection to the display was lost");
  _exit(1);
}

void InstallFaultHandlers() {
  start_thread = std::this_thread::get_id();
  XSetIOErrorHandler(OnDisplayLost);
  // Process-wide: SDL's connection (SDL passes its errors on to it) and the clipboard reader's.
  XSetErrorHandler(OnXError);
  struct sigaction broken_pipe{};
  broken_pipe.sa_handler = OnBrokenPipe;
  broken_pipe.sa_flags = SA_RESTART;
  sigemptyset(&broken_pipe.sa_mask);
  sigaction(SIGPIPE, &broken_pipe, nullptr);
}

void NoteWindowCreation() { creating_window.store(true); }

void NoteWindowCreated(unsigned long window) {
  x_window.store(window);
  creating_window.store(false);
}

void WatchWindowDestruction() {
  SDL_SetEventFilter(KeepWindowDestruction, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool WindowDestroyed() { return window_destroyed.load(); }

}  // namespace desktop
