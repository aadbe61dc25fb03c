#!/usr/bin/python3
"""A CLIPBOARD owner that answers every request as an incremental transfer that never ends: one
chunk of SIZE bytes every INTERVAL seconds after the reader has taken the one before, for as
long as it runs. Prints "owner" once it owns the selection, "requested" at each request and
"taken" each time the reader has taken a chunk.

Usage: drip_owner.py [INTERVAL [SIZE]]   (DISPLAY names the X server; needs python3-xlib)
"""

import select
import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def main():
    interval = float(sys.argv[1]) if len(sys.argv) > 1 else 0.8
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    chunk = bytes(b"abcdefghij"[i % 10] for i in range(size))
    d = display.Display()
    owner = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = d.intern_atom("CLIPBOARD")
    incr = d.intern_atom("INCR")
    utf8 = d.intern_atom("UTF8_STRING")
    owner.set_selection_owner(clipboard, X.CurrentTime)
    d.flush()
    print("owner", flush=True)
    transfers = {}  # (requestor window id, property) -> [window, due time or None, chunks sent]
    while True:
        due = [t[1] for t in transfers.values() if t[1] is not None]
        timeout = max(0.0, min(due) - time.monotonic()) if due else None
        if d.pending_events() == 0:
            select.select([d.fileno()], [], [], timeout)
        while d.pending_events() > 0:
            e = d.next_event()
            if e.type == X.SelectionRequest:
                requestor = e.requestor
                prop = e.property or e.target
                requestor.change_attributes(event_mask=X.PropertyChangeMask)
                requestor.change_property(prop, incr, 32, [1 << 20])
                requestor.send_event(event.SelectionNotify(
                    time=e.time, requestor=requestor, selection=e.selection, target=e.target,
                    property=prop))
                transfers[(requestor.id, prop)] = [requestor, None, 0]
                d.flush()
                print("requested", flush=True)
            elif e.type == X.PropertyNotify and e.state == X.PropertyDelete:
                transfer = transfers.get((e.window.id, e.atom))
                if transfer is not None:
                    if transfer[2] > 0:
                        print("taken", flush=True)
                    transfer[1] = time.monotonic() + interval  # the reader wants the next chunk
        now = time.monotonic()
        for (_, prop), transfer in transfers.items():
            if transfer[1] is not None and transfer[1] <= now:
                transfer[0].change_property(prop, utf8, 8, chunk)
                transfer[1] = None
                transfer[2] += 1
        d.flush()


if __name__ == "__main__":
    main()
