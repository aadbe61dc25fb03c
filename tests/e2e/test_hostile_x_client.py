"""Another X client at the programs' windows: a DestroyNotify it sends about the game's window
(which still exists), the clipboard reader's own window destroyed, and a message that has the
program make a request that the X server refuses. Each time the game goes on."""

import select
import time
import unittest

import Xlib.display
import Xlib.protocol.event
from Xlib import X

from game_states import at_prompt, at_windowed_message_box, board_row_green, wait_echo
from hostile_session import GUI_ZINTRA, SECRET, ZINTRA3, alive, start
from programs import HarnessError, test_deadline


class Client:
    """A connection of the test's own, which receives what is sent to its window."""

    def __init__(self, session):
        self.session = session
        self.display = Xlib.display.Display(session.x.display)
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.display.sync()

    def close(self):
        self.display.close()

    def send(self, window, event, mask=X.NoEventMask):
        self.display.create_resource_object("window", window).send_event(event, event_mask=mask)
        self.display.sync()

    def wait_client_message(self, message_type):
        """Waits until a ClientMessage of the type arrives at the client's window."""
        while True:
            while self.display.pending_events():
                e = self.display.next_event()
                if e.type == X.ClientMessage and e.client_type == message_type:
                    return e
            left = test_deadline() - time.monotonic()
            if left <= 0 or not select.select([self.display.fileno()], [], [], left)[0]:
                raise HarnessError(f"no ClientMessage {message_type} by the test's deadline")


class ForgedDestroyNotifyTest(unittest.TestCase):
    def test_the_game_goes_on(self):
        for name, program, go_on in (("windowed game", GUI_ZINTRA, at_windowed_message_box),
                                     ("clipboard game", ZINTRA3, at_prompt)):
            with self.subTest(name):
                s = start(self, program)
                client = Client(s)
                self.addCleanup(client.close)
                forged = Xlib.protocol.event.DestroyNotify(event=s.window, window=s.window)
                client.send(s.window, forged, X.StructureNotifyMask)
                # The keys come after the forged event: the game answers them.
                go_on(s)
                self.assertTrue(s.conn.viewable(s.window))
                s.close_window()
                self.assertEqual(s.wait_exit(), 0, s.errors)
                self.assertEqual(s.program_errors(), [])
                s.cleanup()


class ClipboardReaderWindowTest(unittest.TestCase):
    def test_a_destroyed_reader_window_is_made_anew(self):
        s = start(self, ZINTRA3)
        at_prompt(s)
        s.set_clipboard("slate")
        s.key("Return")
        wait_echo(s, 1)
        # The reader's window: the program's window directly under the root that is not the
        # game's.
        readers = [w for w in s.conn.windows_of_process(s.process.pid) if w != s.window]
        self.assertEqual(len(readers), 1, [hex(w) for w in readers])
        s.conn.destroy_window(readers[0])
        s.set_clipboard(SECRET)
        s.key("Return")
        # An empty read would have ended the game (status 0) instead.
        s.wait_until(lambda: not alive(s) or board_row_green(s, 2) > 500,
                     what="the winning second row")
        self.assertTrue(alive(s), f"the game ended with status {s.process.poll()}")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(s.program_errors(), [])


class RefusedRequestTest(unittest.TestCase):
    def test_one_line_for_the_first_and_the_game_goes_on(self):
        """A drag-and-drop position message (XdndPosition) has SDL answer its source window:
        a source that does not exist has the server refuse the answer (BadWindow)."""
        s = start(self, GUI_ZINTRA)
        client = Client(s)
        self.addCleanup(client.close)
        gone = s.conn.create_window()
        s.conn.destroy_window(gone)
        position = s.conn.atom("XdndPosition")
        status = s.conn.atom("XdndStatus")
        copy = s.conn.atom("XdndActionCopy")

        def drag_over(source):
            client.send(s.window, Xlib.protocol.event.ClientMessage(
                window=s.window, client_type=position,
                data=(32, [source, 0, (10 << 16) | 10, X.CurrentTime, copy])))

        drag_over(gone)
        line = s.wait_error_line(r"an X request failed \(BadWindow.*\); ignored").string
        drag_over(gone)
        # SDL answers in order: once the client's own answer is here, the second refusal is
        # on its way to the program ahead of the keys below.
        drag_over(client.window.id)
        client.wait_client_message(status)
        at_windowed_message_box(s)
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(s.program_errors(), [line])


if __name__ == "__main__":
    unittest.main(verbosity=2)
