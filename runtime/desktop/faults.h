// Faults from outside the program and how the process meets them: a request that X refuses, a
// display connection lost, the program's window destroyed by another client, a pipe that
// nobody reads; and the one way the backend writes an error line.
#pragma once

#include <string>

struct SDL_Window;

namespace desktop {

// Before SDL and before any thread, on the start thread: each of the standard streams (0, 1,
// 2) that is closed is opened on /dev/null, so that no display connection or other file the
// process opens later takes its number and receives what is written to the stream.
void KeepStandardStreamsOpen();

// One line on standard error, "<program>: <text>", written at once with write(2) and never
// waited for: the stream's lock may be held by a thread that cannot go on (blocked writing to a
// full pipe), and the line may be the process's last. When standard error cannot take the line
// now (a full pipe nobody reads), it is dropped. At most PIPE_BUF bytes, which a pipe with room
// takes whole.
void WriteErrorLine(const std::string& text);

// Installs, on the start thread before any display connection is opened, the process-wide
// handlers:
// - A display connection lost (the window's or the clipboard reader's) ends the process at
//   once, on whichever thread saw it: one line, status 1, no exit handlers.
// - A request on the program's window that fails for want of it (BadWindow, BadDrawable)
//   means that another client has destroyed it. On the start thread the process ends from
//   there (SDL cannot go on after such a failure: it waits for a map that never comes, or
//   reads what the failed request did not fill in) as when the window is lost (EndWindow,
//   then EndProcess). On another thread (the program thread's wakeups of the start thread are
//   requests on the window too) the window's end is noted, and the start thread ends the
//   process. While SDL creates the window its X id may not be known yet: every such failure on
//   the start thread about a resource of SDL's own connection then counts (not one about
//   another client's window, such as a window manager's that has just gone). Once the
//   window's life is over they are ignored.
// - Any other refused request is ignored, with one line for the first (the default handler
//   would end the process through exit(), under the program thread).
// - Writing to a pipe that nobody reads (standard error, say) fails instead of ending the
//   process.
void InstallFaultHandlers();

// A request that X refused, as the error handler sees it.
struct RefusedRequest {
  int error_code = 0;          // BadWindow, BadDrawable, ...
  unsigned long resource = 0;  // the resource that the request named
  bool on_start_thread = false;
  // The resource ids of the connection that made the request: those with
  // (id & ~own_mask) == own_base are its own.
  unsigned long own_base = 0;
  unsigned long own_mask = 0;
};
// The program's window as the handler knows it: its X window (0: not known yet) and whether
// SDL is creating it.
struct WatchedWindow {
  unsigned long x_window = 0;
  bool creating = false;
};
// Whether the refused request tells that another client has destroyed the program's window.
bool TellsWindowDestroyed(const RefusedRequest& request, const WatchedWindow& window);

// The display connection is lost (X11's, or a Wayland compositor gone): the process ends at
// once, on the calling thread, with one line and status 1.
[[noreturn]] void EndForLostDisplay();

// ---- The program's window as X tells of it (start thread) --------------------------------------
// SDL is about to create the window (NoteWindowCreation); has made it, not shown yet
// (NoteWindowMade; nullptr when making it failed); has shown it (NoteWindowCreated). Once it
// is made its X window is known (on X11), and until it is shown the server's DestroyNotify of
// it ends the process where Xlib reads it from the connection: SDL waits for the window's map
// looking at no other event, and a window manager may hold the map back.
void NoteWindowCreation();
void NoteWindowMade(SDL_Window* window);
void NoteWindowCreated();

// A DestroyNotify as X tells it.
struct DestroyNotice {
  unsigned long window = 0;  // the window destroyed
  bool sent = false;         // sent by a client (XSendEvent), not by the server
};
// Whether the DestroyNotify tells that another client has destroyed the program's window: the
// server's, about the window (a client's tells nothing).
bool TellsWindowDestroyed(const DestroyNotice& notice, const WatchedWindow& window);

// On X11: SDL's events are filtered so that the server's DestroyNotify of the window ends the
// window's life (EndWindow(kDestroyed): one line, and the program is asked to end) and stays
// (it ends SDL's event wait, which the errors of requests on the destroyed window would not);
// every other X event that SDL would pass on goes. A DestroyNotify that a client sent
// (XSendEvent) tells nothing and goes too.
void WatchWindowDestruction();

}  // namespace desktop
