// Reading the X11 CLIPBOARD selection with a display connection of the program thread.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "runtime/desktop/clipboard.h"
#include "runtime/desktop/read_limits.h"

// Last: Xlib's interface for the hooks of a connection (here, its errors), whose macros no
// header above should see; its min and max would hide std::min and std::max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace desktop {
namespace {

using Clock = ReadLimits::Clock;

int OnReaderError(Display*, xError* error, XExtCodes*, int* status);

struct ClipboardConnection {
  Display* display = nullptr;
  // The window that the owner puts the text on. Another client may destroy it: the server's
  // DestroyNotify (or its refusal of a request about it) says so, and a new one is made, for
  // the read under way, which asks again, or for the next.
  Window window = 0;
  bool window_destroyed = false;
  Atom clipboard = 0;
  Atom utf8_string = 0;
  Atom incr = 0;
  Atom property = 0;
  bool tried = false;

  bool Open() {
    if (tried) return display != nullptr;
    tried = true;
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    clipboard = XInternAtom(display, "CLIPBOARD", False);
    utf8_string = XInternAtom(display, "UTF8_STRING", False);
    incr = XInternAtom(display, "INCR", False);
    property = XInternAtom(display, "ZINTRA_CLIPBOARD", False);
    if (XExtCodes* hooks = XAddExtension(display)) {
      XESetError(display, hooks->extension, OnReaderError);
    }
    MakeWindow();
    return true;
  }

  // Notes that a request about the window failed for want of it.
  void NoteMissing(unsigned long resource) {
    if (resource == window) window_destroyed = true;
  }

  void MakeWindow() {
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
    window_destroyed = false;
  }

  // Notes the server's word that the window is gone (a DestroyNotify that a client sent tells
  // nothing).
  void Note(const XEvent& event) {
    if (event.type == DestroyNotify && !event.xany.send_event &&
        event.xdestroywindow.window == window) {
      window_destroyed = true;
    }
  }
};

thread_local ClipboardConnection connection;

// The reader's requests are about its own window, which another client may destroy at any
// time, even between the server's DestroyNotify and a request already on its way: that the
// server refuses such a request is noted, and goes no further than this connection. Other
// errors go on to the process's handler.
int OnReaderError(Display*, xError* error, XExtCodes*, int* status) {
  if (error->errorCode != BadWindow) return 0;
  connection.NoteMissing(error->resourceID);
  *status = 0;
  return 1;
}

// Waits for the next event that `match` accepts, until the deadline, until the read is to stop
// or until the window is gone. Other events are dropped; the limits are looked at after each of
// them, so that a client that floods the window with events holds the read up no longer than
// an owner that does not answer.
template <typename Match>
bool WaitForEvent(ClipboardConnection& c, const ReadLimits& limits, XEvent* event, Match match) {
  Display* display = c.display;
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, event);
      c.Note(*event);
      if (c.window_destroyed) return false;
      if (match(*event)) return true;
      if (limits.Over()) return false;
    }
    if (limits.Over()) return false;
    const std::chrono::milliseconds wait = limits.Wait();
    if (wait.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(wait.count()));
  }
}

// The property is read in pieces of this size: at no time does the reader hold much more than
// the text it keeps.
constexpr long kPieceBytes = 1 << 20;

// Reads and deletes the property, keeping no more of it than the text may still take (the
// rest is never asked of the X server). Sets `incremental` when the owner starts an INCR
// transfer. False when the property does not hold 8-bit data.
bool TakeProperty(ClipboardConnection& c, std::string* out, bool* incremental) {
  std::size_t room = kMaxClipboardBytes - std::min(out->size(), kMaxClipboardBytes);
  bool ok = true;
  for (long offset = 0;;) {  // in 32-bit units, as X counts them
    const long wanted = static_cast<long>(std::min<std::size_t>(room, kPieceBytes));
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(c.display, c.window, c.property, offset, (wanted + 3) / 4, False,
                           AnyPropertyType, &type, &format, &items, &after, &data);
    if (status != Success) return false;
    bool more = false;
    if (type == c.incr) {
      *incremental = true;
    } else if (format == 8) {
      const std::size_t kept = std::min<std::size_t>(items, room);
      if (offset == 0) out->reserve(out->size() + std::min<std::size_t>(items + after, room));
      out->append(reinterpret_cast<const char*>(data), kept);
      room -= kept;
      offset += static_cast<long>(items / 4);
      more = after > 0 && room > 0 && items > 0;
    } else if (type != None) {
      ok = false;
    }
    if (data != nullptr) XFree(data);
    if (!more) break;
  }
  XDeleteProperty(c.display, c.window, c.property);
  return ok;
}

// Drops the events that have come so far (those left from an earlier read that timed out, or
// from a conversion that failed), and notes whether the window is gone. Only those: events that
// keep coming are left to the wait that follows, which looks at the read's limits.
void DropStaleEvents(ClipboardConnection& c) {
  for (int left = XPending(c.display); left > 0; --left) {
    XEvent stale;
    XNextEvent(c.display, &stale);
    c.Note(stale);
  }
}

// One conversion of the selection to `target`; false when the owner refuses it, or when the
// whole transfer (every chunk of an incremental one) is not done by the deadline.
bool ConvertSelection(ClipboardConnection& c, Atom target, ReadLimits& limits,
                      std::string* out) {
  Display* d = c.display;
  DropStaleEvents(c);
  if (c.window_destroyed || limits.Over()) return false;
  XDeleteProperty(d, c.window, c.property);
  XConvertSelection(d, c.clipboard, target, c.property, c.window, CurrentTime);
  XFlush(d);

  XEvent event;
  bool answered = WaitForEvent(c, limits, &event, [&](const XEvent& e) {
    return e.type == SelectionNotify && e.xselection.requestor == c.window &&
           e.xselection.selection == c.clipboard && e.xselection.target == target;
  });
  if (!answered || event.xselection.property == None) return false;

  bool incremental = false;
  out->clear();
  if (!TakeProperty(c, out, &incremental)) return false;
  if (!incremental) return true;

  // INCR: each chunk arrives as a new value of the property; an empty chunk ends the transfer.
  for (;;) {
    // Chunks that keep coming do not take the transfer past its limits either.
    if (limits.Over()) return false;
    bool chunk = WaitForEvent(c, limits, &event, [&](const XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == c.window &&
             e.xproperty.atom == c.property && e.xproperty.state == PropertyNewValue;
    });
    if (!chunk) return false;
    std::size_t before = out->size();
    if (!TakeProperty(c, out, &incremental)) return false;
    XFlush(d);  // the deleted property asks the owner for the next chunk
    limits.Arrived(out->size() - before);
    if (out->size() == before) return true;
  }
}

}  // namespace

std::string ReadClipboardSelection(double timeout_seconds, bool (*stop)()) {
  ClipboardConnection& c = connection;
  if (!c.Open()) return "";
  if (XGetSelectionOwner(c.display, c.clipboard) == None) return "";
  // A window that another client has destroyed since the last read is replaced: the reply
  // above is a round trip, so a DestroyNotify that the server sent before it is here by now.
  DropStaleEvents(c);
  if (c.window_destroyed) c.MakeWindow();
  std::string text;
  const auto budget = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(timeout_seconds));
  ReadLimits limits(budget, stop);
  bool read = false;
  for (;;) {
    read = ConvertSelection(c, c.utf8_string, limits, &text) ||
           ConvertSelection(c, XA_STRING, limits, &text);
    if (read) break;
    // The window destroyed during the read (the owner may do so): a new one asks again, within
    // the read's limits. The server's DestroyNotify, or its refusal of a request about the
    // window, has said so by now.
    if (limits.Over()) break;
    DropStaleEvents(c);
    if (!c.window_destroyed) break;
    c.MakeWindow();
  }
  if (!read) {
    // No round trip: under a flood of events it would take in all that the server holds for
    // the connection. A refusal of these last requests comes at the next read.
    XFlush(c.display);
    return "";
  }
  // The read's last requests (the property's deletion) are carried out before its text is
  // used, not at the next read: by then another client may have destroyed the window.
  XSync(c.display, False);
  std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

}  // namespace desktop
