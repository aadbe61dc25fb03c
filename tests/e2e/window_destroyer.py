#!/usr/bin/python3
"""Destroys the first top-level window that another client creates, at a chosen moment of its
creation: DELAY microseconds after the CreateNotify reached this client (busy-waited), or once
the window is mapped. Prints "ready" once it watches the root window, then "destroyed WINDOW"
(the window's id in hex) or "gone WINDOW" when the window was gone already.

Usage: window_destroyer.py DELAY|mapped   (DISPLAY names the X server; needs python3-xlib)
"""

import sys
import time

from Xlib import X, display, error


def main():
    moment = sys.argv[1]
    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    print("ready", flush=True)
    window = None
    while True:
        e = d.next_event()
        if window is None and e.type == X.CreateNotify and e.parent.id == root.id:
            window = e.window
            if moment == "mapped":
                continue
            due = time.perf_counter() + int(moment) / 1e6
            while time.perf_counter() < due:
                pass
            break
        if window is not None and e.type == X.MapNotify and e.window.id == window.id:
            break
    catch = error.CatchError(error.BadWindow)
    window.destroy(onerror=catch)
    d.sync()
    print(("gone" if catch.get_error() else "destroyed") + f" {window.id:#x}", flush=True)


if __name__ == "__main__":
    main()
