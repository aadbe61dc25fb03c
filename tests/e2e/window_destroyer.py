#!/usr/bin/python3
"""Destroys the first top-level window that another client creates, at a chosen moment of its
creation: DELAY microseconds after the CreateNotify reached this client (busy-waited), once the
window's map is asked for ("map-requested": this client takes the maps of top-level windows
as a window manager does, so the window is never mapped), or once the window is mapped
("mapped"). Prints "ready" once it watches the root window, then "destroyed WINDOW mapped" or
"destroyed WINDOW unmapped" (the window's id in hex; whether the server had mapped it before it
destroyed it), or "gone WINDOW" when the window was gone already.

Usage: window_destroyer.py DELAY|map-requested|mapped   (DISPLAY names the X server; needs
python3-xlib)
"""

import sys
import time

from Xlib import X, display, error


def main():
    moment = sys.argv[1]
    d = display.Display()
    root = d.screen().root
    mask = X.SubstructureNotifyMask
    if moment == "map-requested":
        mask |= X.SubstructureRedirectMask
    root.change_attributes(event_mask=mask)
    d.sync()
    print("ready", flush=True)
    window = None
    mapped = False
    while True:
        e = d.next_event()
        if window is None and e.type == X.CreateNotify and e.parent.id == root.id:
            window = e.window
            if moment in ("mapped", "map-requested"):
                continue
            due = time.perf_counter() + int(moment) / 1e6
            while time.perf_counter() < due:
                pass
            break
        if window is None or e.window.id != window.id:
            continue
        if e.type == X.MapRequest:
            break  # moment "map-requested": the map is never done
        if e.type == X.ConfigureRequest:  # what a window manager grants
            e.window.configure(x=e.x, y=e.y, width=e.width, height=e.height,
                               border_width=e.border_width, onerror=error.CatchError())
        if e.type == X.MapNotify:
            mapped = True
            break
    catch = error.CatchError(error.BadWindow)
    window.destroy(onerror=catch)
    d.sync()
    if catch.get_error():
        print(f"gone {window.id:#x}", flush=True)
        return
    # The server reports a map before the destruction that follows it: whatever of the window
    # is reported up to its DestroyNotify happened before this client destroyed it.
    while not mapped:
        e = d.next_event()
        if e.type == X.MapNotify and e.window.id == window.id:
            mapped = True
        if e.type == X.DestroyNotify and e.window.id == window.id:
            break
    print(f"destroyed {window.id:#x} {'mapped' if mapped else 'unmapped'}", flush=True)


if __name__ == "__main__":
    main()
