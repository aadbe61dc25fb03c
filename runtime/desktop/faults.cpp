// Faults from outside the program: X's refused requests, lost display connections, the window
// destroyed by another client, broken pipes.
#include "runtime/desktop/faults.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "runtime/desktop/mailbox.h"

// Xlib's own view of a connection, for its resource ids (resource_base, resource_mask). Last:
// it defines macros (min, max) that the standard headers above must not see.
#include <X11/Xlibint.h>
#undef min
#undef max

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

WatchedWindow Watched() { return WatchedWindow{x_window.load(), creating_window.load()}; }

// X has told that another client destroyed the window, where SDL cannot go on (a failed
// request, a map that never comes): the window's end, and on the start thread the process's;
// the start thread's loop ends the process when X tells it on another thread. Once the
// window's life is over, nothing more.
void MeetDestroyedWindow() {
  if (WindowGone()) return;
  EndWindow(WindowEnd::kDestroyed);
  if (std::this_thread::get_id() == start_thread) EndProcess();
}

int OnDisplayLost(Display*) { EndForLostDisplay(); }

int OnXError(Display* display, XErrorEvent* error) {
  RefusedRequest request;
  request.error_code = error->error_code;
  request.resource = error->resourceid;
  request.on_start_thread = std::this_thread::get_id() == start_thread;
  request.own_base = display->resource_base;
  request.own_mask = display->resource_mask;
  if (TellsWindowDestroyed(request, Watched())) {
    MeetDestroyedWindow();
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
  if (x.type == DestroyNotify &&
      TellsWindowDestroyed(DestroyNotice{x.xdestroywindow.window, x.xany.send_event != 0},
                           Watched())) {
    // Another client destroyed the window: its end, recorded here on the start thread, whose
    // loop ends the process once the event has ended SDL's wait.
    EndWindow(WindowEnd::kDestroyed);
    return 1;
  }
  return 0;
}

// Xlib's own conversion of a DestroyNotify from the wire, on SDL's connection.
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent xlib_destroy_notify = nullptr;

// Every DestroyNotify that SDL's connection reads, wherever Xlib reads it (also in SDL's wait
// for the window's map, which takes no other event): while SDL shows the window, the window's
// destruction ends the process from here.
Bool ReadDestroyNotify(Display* display, XEvent* event, xEvent* wire) {
  const Bool kept = xlib_destroy_notify(display, event, wire);
  if (kept && creating_window.load() &&
      TellsWindowDestroyed(
          DestroyNotice{event->xdestroywindow.window, event->xany.send_event != 0}, Watched())) {
    MeetDestroyedWindow();
  }
  return kept;
}

}  // namespace

void KeepStandardStreamsOpen() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this stream's, as those below it are open by now.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != stream) {
      dup2(null, stream);
      close(null);
    }
  }
}

void WriteErrorLine(const std::string& text) {
  const char* name = program_invocation_short_name;
  std::string line = std::string(name != nullptr ? name : "program") + ": " + text;
  line.resize(std::min<std::size_t>(line.size(), PIPE_BUF - 1));
  line += '\n';
  // Room for the line now, or it is dropped: a pipe with room takes up to PIPE_BUF bytes whole.
  pollfd stream{STDERR_FILENO, POLLOUT, 0};
  if (poll(&stream, 1, 0) != 1 || (stream.revents & POLLOUT) == 0) return;
  ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  (void)written;
}

bool TellsWindowDestroyed(const RefusedRequest& request, const WatchedWindow& window) {
  if (request.error_code != BadWindow && request.error_code != BadDrawable) return false;
  // A request on the window (from any thread: the program thread's wakeups of the start
  // thread are requests on SDL's connection too).
  if (window.x_window != 0 && request.resource == window.x_window) return true;
  // While SDL creates the window its id is not known yet: a failure on SDL's connection (the
  // start thread alone uses it then) about a resource of that connection.
  return window.creating && request.on_start_thread &&
         (request.resource & ~request.own_mask) == request.own_base;
}

bool TellsWindowDestroyed(const DestroyNotice& notice, const WatchedWindow& window) {
  return !notice.sent && window.x_window != 0 && notice.window == window.x_window;
}

void EndForLostDisplay() {
  // Both threads' connections may fail at once: one line, from the first.
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) {
    for (;;) pause();
  }
  WriteErrorLine("the connection to the display was lost");
  // As EndProcess: _Exit flushes no stream (ThreadSanitizer's _exit flushes standard error,
  // which waits for its lock when the program thread is blocked writing to a full pipe).
  std::_Exit(1);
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

void NoteWindowMade(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  Display* display = info.info.x11.display;
  // SDL's one connection, read on the start thread alone.
  static Display* watched = nullptr;
  if (display != watched) {
    watched = display;
    xlib_destroy_notify = XESetWireToEvent(display, DestroyNotify, ReadDestroyNotify);
  }
  x_window.store(info.info.x11.window);
}

void NoteWindowCreated() { creating_window.store(false); }

void WatchWindowDestruction() {
  SDL_SetEventFilter(KeepWindowDestruction, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

}  // namespace desktop
