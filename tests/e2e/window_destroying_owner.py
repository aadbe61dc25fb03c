#!/usr/bin/python3
"""A CLIPBOARD owner that destroys the requestor's window (XDestroyWindow from this client) and
answers the requests that come after with WORD, as a property of the requested target.

Modes:
  request      destroys the window named in the first request, at once
  incremental  answers the first request as an incremental transfer (INCR) and destroys the
               window once the reader has taken the INCR property, when it waits for a chunk
  every        destroys the window of every request and never answers

Prints "owner" once it owns the selection, "destroyed" after each window it destroyed and
"answered" after each answer.

Usage: window_destroying_owner.py MODE [WORD]   (DISPLAY names the X server; needs python3-xlib)
"""

import sys

from Xlib import X, display
from Xlib.protocol import event


def say(word):
    print(word, flush=True)


def main():
    mode = sys.argv[1]
    word = sys.argv[2].encode() if len(sys.argv) > 2 else b"crane"
    d = display.Display()
    owner = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = d.intern_atom("CLIPBOARD")
    incr = d.intern_atom("INCR")
    owner.set_selection_owner(clipboard, X.CurrentTime)
    d.sync()
    say("owner")
    destroyed = 0
    waiting = None  # (window id, property) of the transfer whose window goes at its first chunk
    while True:
        e = d.next_event()
        if e.type == X.SelectionRequest:
            requestor = e.requestor
            prop = e.property or e.target
            if mode == "every" or (mode == "request" and destroyed == 0):
                requestor.destroy()
                d.sync()
                destroyed += 1
                say("destroyed")
                continue
            if mode == "incremental" and destroyed == 0:
                requestor.change_attributes(event_mask=X.PropertyChangeMask)
                requestor.change_property(prop, incr, 32, [len(word)])
                waiting = (requestor.id, prop)
            else:
                requestor.change_property(prop, e.target, 8, word)
            requestor.send_event(event.SelectionNotify(
                time=e.time, requestor=requestor, selection=e.selection, target=e.target,
                property=prop))
            d.sync()
            say("answered")
        elif (e.type == X.PropertyNotify and e.state == X.PropertyDelete and
              (e.window.id, e.atom) == waiting):
            # The reader has taken the INCR property and waits for the first chunk.
            waiting = None
            e.window.destroy()
            d.sync()
            destroyed += 1
            say("destroyed")


if __name__ == "__main__":
    main()
