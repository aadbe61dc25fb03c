"""Both games' windows stand where the programs place them under a reparenting window manager
(openbox, which frames each window with a border and a title bar): the inside of the window,
not its frame, at the place asked for, on every start. Zintra 3 at (200, 200); GUI Zintra's
rules screen at (200, 200), then its board at (80, 0)."""

import os
import subprocess
import unittest

import hostile_session
from game_states import to_board
from programs import GUI_ZINTRA, ZINTRA3, stop_process
from session import Session

STARTS = 10


class OpenboxSession(Session):
    """A session whose X server runs openbox before the program starts."""

    def __init__(self, *args, hold_server=False, **kwargs):
        self.window_manager = None
        self.hold_server = hold_server
        super().__init__(*args, **kwargs)

    def _before_program(self):
        # Openbox's own configuration and theme (a frame with a title bar), not the session's.
        env = dict(self.env, XDG_CONFIG_DIRS="/etc/xdg", XDG_DATA_DIRS="/usr/share")
        # Openbox runs the startup command once it has taken over the screen and the windows
        # already there; a window mapped before then may never be managed.
        started = os.path.join(self.dir, "openbox-started")
        self.window_manager = subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", f"touch {started}"], env=env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.wait_until(lambda: os.path.exists(started), what="openbox started")
        if self.hold_server:
            self.conn.display.grab_server()
            self.conn.sync()
        return {}

    def release_server_once_placed(self):
        """With the X server held from before the start, waits until the program's first
        thread waits for the server without a time limit (bringing up SDL's video) while the
        program thread waits in a futex (the program, for a key, its window's place long asked
        for), then lets the server go: the window is created with its place already known.
        Skips where a thread's system call cannot be read, as hold_clipboard_read."""
        self._require_system_calls()
        program = self._program_thread()
        first = f"/proc/{self.process.pid}/task/{self.process.pid}"

        def placed():
            # x86-64's futex is call 202.
            return (self._waits_without_limit(first)
                    and self._system_call(program)[:1] == ["202"])
        self.wait_until(placed, what="the program waiting for a key, its video for the server")
        self.conn.display.ungrab_server()
        self.conn.sync()

    def cleanup(self):
        try:
            super().cleanup()
        finally:
            stop_process(self.window_manager)


def start(test, program, title, hold_server=False):
    s = hostile_session.start(test, program, session_class=OpenboxSession, wait_window=False,
                              hold_server=hold_server)
    if hold_server:
        s.release_server_once_placed()
    s.wait_window(title)
    # The window in a frame with a title bar: its inside lies below and right of the frame's
    # corner, so a frame placed where the inside belongs shows.
    extents = s.conn.atom("_NET_FRAME_EXTENTS")
    window = s.conn.display.create_resource_object("window", s.window)
    frame = s.wait_for(lambda: window.get_full_property(extents, 0), lambda p: p is not None,
                       what="openbox's frame around the window")
    left, _, top, _ = frame.value
    test.assertGreater(top, left)
    test.assertGreater(left, 0)
    return s


class WindowManagerPlaceTest(unittest.TestCase):
    def test_zintra3_inside_at_200_200_on_every_start(self):
        for n in range(STARTS):
            with self.subTest(start=n + 1):
                s = start(self, ZINTRA3, "^Zintra 3$")
                s.wait_geometry(600, 400, x=200, y=200)
                s.cleanup()

    def test_zintra3_placed_when_its_window_is_created(self):
        # The place is known before the window exists: the window is created at it.
        for n in range(3):
            with self.subTest(start=n + 1):
                s = start(self, ZINTRA3, "^Zintra 3$", hold_server=True)
                s.wait_geometry(600, 400, x=200, y=200)
                s.cleanup()

    def test_gui_zintra_rules_at_200_200_then_board_at_80_0_on_every_start(self):
        for n in range(STARTS):
            with self.subTest(start=n + 1):
                s = start(self, GUI_ZINTRA, "^GUI Zintra$")
                s.wait_geometry(600, 400, x=200, y=200)
                to_board(s)
                s.wait_geometry(1200, 680, x=80, y=0)
                s.cleanup()


if __name__ == "__main__":
    unittest.main()
