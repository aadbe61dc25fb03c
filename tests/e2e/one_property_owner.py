#!/usr/bin/python3
"""A CLIPBOARD owner whose second answer is one property of SIZE bytes ("x"), written in one
request however large (not as an incremental transfer). The X server must take requests of that
size: Xvfb's -maxbigreqsize (127 gives requests of up to 508 MiB).

A reader gives up on an owner that takes too long to answer, and storing SIZE bytes takes the X
server a time that depends on the machine. So the big value is stored before the reader asks for
it: the first request is answered at once with a short word, which tells the requestor's window
and property; the big value then goes to another property of that window. At the next request
(the reader deletes its property before each one) the owner puts a byte in the requested
property and has the X server swap the two properties' values (RotateProperties), which moves
no data: the answer takes the same few requests whatever SIZE is.

Prints "owner" once it owns the selection, "answered WORD" after the first answer, "primed" once
the big value is stored, and "answered" after the big answer.

Usage: one_property_owner.py SIZE [WORD]   (DISPLAY names the X server; needs python3-xlib)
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


def enable_big_requests(d):
    extension = d.query_extension("BIG-REQUESTS")
    if not extension.present:
        sys.exit("the X server has no BIG-REQUESTS extension")
    reply = BigRequestsEnable(display=d.display, opcode=extension.major_opcode)
    return reply.maximum_request_length * 4


def change_property_request(window, prop, type_atom, data):
    """ChangeProperty (replace, format 8) in the big-request form: length 0, then 32 bits."""
    padded = data + b"\0" * (-len(data) % 4)
    units = (28 + len(padded)) // 4
    header = struct.pack("=BBHIIIIB3xI", CHANGE_PROPERTY, X.PropModeReplace, 0, units, window,
                         prop, type_atom, 8, len(data))
    return header + padded


def next_request(d):
    while True:
        e = d.next_event()
        if e.type == X.SelectionRequest:
            return e, e.property or e.target


def notify(d, e, prop):
    e.requestor.send_event(event.SelectionNotify(
        time=e.time, requestor=e.requestor, selection=e.selection, target=e.target,
        property=prop))
    d.sync()


def main():
    size = int(sys.argv[1])
    word = sys.argv[2].encode() if len(sys.argv) > 2 else b"crane"
    d = display.Display()
    largest = enable_big_requests(d)
    if largest < size + 64:
        sys.exit(f"the X server takes requests of {largest} bytes only")
    owner = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = d.intern_atom("CLIPBOARD")
    utf8 = d.intern_atom("UTF8_STRING")
    owner.set_selection_owner(clipboard, X.CurrentTime)
    d.sync()
    print("owner", flush=True)

    e, prop = next_request(d)
    e.requestor.change_property(prop, utf8, 8, word)
    notify(d, e, prop)
    print("answered", word.decode(), flush=True)

    # Straight to the socket, past the library's buffer (which copies what is left to send
    # after every partial write); the library counts the request once it is sent.
    requestor = e.requestor
    stored = d.intern_atom("ONE_PROPERTY_OWNER_STORED")
    d.display.socket.sendall(
        memoryview(change_property_request(requestor.id, stored, utf8, b"x" * size)))
    d.display.request_serial = (d.display.request_serial + 1) % 65536
    d.sync()
    print("primed", flush=True)

    e, next_prop = next_request(d)
    if (e.requestor.id, next_prop) != (requestor.id, prop):
        sys.exit("the second request asks for another window or property")
    requestor.change_property(prop, utf8, 8, b"-")
    requestor.rotate_properties([prop, stored], 1)
    notify(d, e, prop)
    print("answered", flush=True)
    # The selection stays owned (the reader may ask again) until the owner is stopped.
    while True:
        d.next_event()


if __name__ == "__main__":
    main()
