// Faults from outside the program and how the process meets them: a request that X refuses, a
// display connection lost, the program's window destroyed by another client, a pipe that
// nobody reads; and the one way the backend writes an error line.
#pragma once

#include <string>

namespace desktop {

// One line on standard error, "<program>: <text>", written at once with write(2): the
// stream's lock may be held by a thread that cannot go on, and the line may be the process's
// last.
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
//   process. While SDL creates the window its X id is not known yet: every such failure on
//   the start thread then counts. Once the window's life is over they are ignored.
// - Any other refused request is ignored, with one line for the first (the default handler
//   would end the process through exit(), under the program thread).
// - Writing to a pipe that nobody reads (standard error, say) fails instead of ending the
//   process.
void InstallFaultHandlers();

// The display connection is lost (X11's, or a Wayland compositor gone): the process ends at
// once, on the calling thread, with one line and status 1.
[[noreturn]] void EndForLostDisplay();

// ---- The program's window as X tells of it (start thread) --------------------------------------
// SDL is about to create the window (NoteWindowCreation), has created it with this X window
// (NoteWindowCreated; 0 when not on X11, or when creating it failed).
void NoteWindowCreation();
void NoteWindowCreated(unsigned long x_window);

// On X11: SDL's events are filtered so that the server's DestroyNotify of the window stays (it
// ends SDL's event wait, which the errors of requests on the destroyed window would not) and
// every other X event that SDL would pass on goes. A DestroyNotify that a client sent
// (XSendEvent) tells nothing and goes too.
void WatchWindowDestruction();
// Another client destroyed the window, as the server told.
bool WindowDestroyed();

}  // namespace desktop
