#!/usr/bin/python3
"""A CLIPBOARD owner that floods the requestor's window with property changes (of a property of
its own, ZINTRA_FLOOD: a PropertyNotify for the reader each time), written in batches straight
to the socket so that the X server always has more of them to carry out.

Modes:
  endless  at the first request floods the window until it is gone; never answers
  late     at the first request prints "requested WINDOW" and waits for a line on its standard
           input; then changes the property COUNT times, waits until LATE seconds after the
           request came, and only then answers with WORD; never answers a later request

Prints "owner" once it owns the selection, "flooding" when the endless flood starts, "answered"
after the late answer, "unanswered SECONDS" at each later request (seconds since the first) and
"gone" when the flooded window has gone.

Usage: flooding_owner.py endless
       flooding_owner.py late COUNT LATE [WORD]
(DISPLAY names the X server; needs python3-xlib)
"""

import struct
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

CHANGE_PROPERTY = 18
BATCH = 1 << 12  # property changes per write of the endless flood


def say(word):
    print(word, flush=True)


def changes(window, prop, type_atom, count):
    """COUNT ChangeProperty requests (replace, format 8, one byte) as they go on the wire."""
    one = struct.pack("=BBHIIIB3xI4s", CHANGE_PROPERTY, X.PropModeReplace, 7, window, prop,
                      type_atom, 8, 1, b"x\0\0\0")
    return one * count


class Flooder:
    def __init__(self, d, window):
        self.d = d
        self.change = changes(window.id, d.intern_atom("ZINTRA_FLOOD"), Xatom.STRING, 1)
        self.gone = False
        d.set_error_handler(self.on_error)

    def on_error(self, error, request=None):
        """The only requests that can fail are those on the flooded window: it has gone."""
        self.gone = True

    def send(self, count):
        """Sends `count` changes in one write, past the library's buffer; the library counts
        each request once it is sent."""
        self.d.flush()
        self.d.display.socket.sendall(self.change * count)
        self.d.display.request_serial = (self.d.display.request_serial + count) % 65536


def next_request(d):
    while True:
        e = d.next_event()
        if e.type == X.SelectionRequest:
            return e


def main():
    mode = sys.argv[1]
    d = display.Display()
    owner = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = d.intern_atom("CLIPBOARD")
    owner.set_selection_owner(clipboard, X.CurrentTime)
    d.sync()
    say("owner")

    e = next_request(d)
    came = time.monotonic()
    flooder = Flooder(d, e.requestor)
    if mode == "endless":
        say("flooding")
        while not flooder.gone:
            flooder.send(BATCH)
            d.pending_events()  # reads what has come: an error says that the window has gone
        say("gone")
        return

    count, late = int(sys.argv[2]), float(sys.argv[3])
    word = sys.argv[4].encode() if len(sys.argv) > 4 else b"crane"
    say(f"requested {e.requestor.id}")
    sys.stdin.readline()
    flooder.send(count)
    d.sync()
    time.sleep(max(0.0, came + late - time.monotonic()))
    prop = e.property or e.target
    e.requestor.change_property(prop, e.target, 8, word)
    e.requestor.send_event(event.SelectionNotify(
        time=e.time, requestor=e.requestor, selection=e.selection, target=e.target,
        property=prop))
    d.sync()
    say("answered")
    while True:  # later requests stay unanswered
        e = d.next_event()
        if e.type == X.SelectionRequest:
            say(f"unanswered {time.monotonic() - came:.3f}")


if __name__ == "__main__":
    main()
