#!/usr/bin/python3
"""A CLIPBOARD owner that answers every request with one property of SIZE bytes ("x"), written
in one request however large (not as an incremental transfer). The X server must take requests
of that size: Xvfb's -maxbigreqsize (127 gives requests of up to 508 MiB). Prints "owner" once
it owns the selection and "answered" after each answer.

Usage: one_property_owner.py SIZE   (DISPLAY names the X server; needs python3-xlib)
"""

import struct
import sys

from Xlib import X, display
from Xlib.protocol import event, rq

CHANGE_PROPERTY = 18


class BigRequestsEnable(rq.ReplyRequest):
    """The BIG-REQUESTS extension's one request, which python3-xlib does not make itself."""
    _request = rq.Struct(rq.Card8("opcode"), rq.Opcode(0), rq.RequestLength())
    _reply = rq.Struct(rq.ReplyCode(), rq.Pad(1), rq.Card16("sequence_number"),
                       rq.ReplyLength(), rq.Card32("maximum_request_length"), rq.Pad(20))


class RawRequest:
    """A request whose bytes are made here, sent in sequence with the library's own."""

    def __init__(self, binary):
        self._binary = binary


def enable_big_requests(d):
    extension = d.query_extension("BIG-REQUESTS")
    if not extension.present:
        sys.exit("the X server has no BIG-REQUESTS extension")
    reply = BigRequestsEnable(display=d.display, opcode=extension.major_opcode)
    return reply.maximum_request_length * 4


def change_property(d, window, prop, type_atom, data):
    """ChangeProperty (replace, format 8) in the big-request form: length 0, then 32 bits."""
    padded = data + b"\0" * (-len(data) % 4)
    units = (28 + len(padded)) // 4
    header = struct.pack("=BBHIIIIB3xI", CHANGE_PROPERTY, X.PropModeReplace, 0, units, window,
                         prop, type_atom, 8, len(data))
    d.display.send_request(RawRequest(header + padded), False)


def main():
    size = int(sys.argv[1])
    d = display.Display()
    largest = enable_big_requests(d)
    if largest < size + 64:
        sys.exit(f"the X server takes requests of {largest} bytes only")
    owner = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = d.intern_atom("CLIPBOARD")
    utf8 = d.intern_atom("UTF8_STRING")
    owner.set_selection_owner(clipboard, X.CurrentTime)
    d.flush()
    data = b"x" * size
    print("owner", flush=True)
    while True:
        e = d.next_event()
        if e.type != X.SelectionRequest:
            continue
        prop = e.property or e.target
        change_property(d, e.requestor.id, prop, utf8, data)
        e.requestor.send_event(event.SelectionNotify(
            time=e.time, requestor=e.requestor, selection=e.selection, target=e.target,
            property=prop))
        d.sync()
        print("answered", flush=True)


if __name__ == "__main__":
    main()
