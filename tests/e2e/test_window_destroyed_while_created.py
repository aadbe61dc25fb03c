"""The window destroyed by another client while the program creates it: a client that watches
the root window destroys the first top-level window at moments from its CreateNotify on (and
once it is mapped). Whatever SDL is doing with the window then, waiting for its map or drawing
into it, the program ends with status 1 and the one line that says so: never a crash, a hang
or a report of the failed request."""

import os
import select
import subprocess
import unittest

import zintra_e2e
from hostile_session import GUI_ZINTRA, ZINTRA3, start

DESTROYER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window_destroyer.py")
DESTROYED = "the window was destroyed"

# Microseconds after the CreateNotify reached the destroyer (it sees the map some 700 us after
# on a quiet machine), then once the window is mapped. Any moment must give the same end.
MOMENTS = ["0", "150", "300", "450", "600", "mapped"]


class DestroyerSession(zintra_e2e.Session):
    """A session whose X server has the destroyer watching before the program starts."""

    def __init__(self, *args, moment, **kwargs):
        self.moment = moment
        self.destroyer = None
        super().__init__(*args, **kwargs)

    def _before_program(self):
        self.destroyer = subprocess.Popen([zintra_e2e.XLIB_PYTHON, DESTROYER, self.moment],
                                          env=self.env, stdin=subprocess.DEVNULL,
                                          stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE)
        said = self._destroyer_says()
        if said != "ready":
            raise zintra_e2e.HarnessError(f"the window destroyer said {said!r} for 'ready': "
                                          + self.destroyer.stderr.read().decode())
        return {}

    def _destroyer_says(self):
        """The destroyer's next line ('' once it has ended)."""
        if not select.select([self.destroyer.stdout], [], [], self.timeout)[0]:
            raise zintra_e2e.HarnessError(f"the window destroyer said nothing in {self.timeout} s")
        return self.destroyer.stdout.readline().decode().strip()

    def wait_destroyed(self):
        """Waits until the destroyer has destroyed a window."""
        said = self._destroyer_says()
        if not said.startswith("destroyed "):
            raise zintra_e2e.HarnessError(f"the window destroyer said {said!r}; stderr: "
                                          + self.destroyer.stderr.read().decode())

    def cleanup(self):
        if self.destroyer is not None:
            zintra_e2e.stop_process(self.destroyer, group=False)
            self.destroyer.stdout.close()
            self.destroyer.stderr.close()
        super().cleanup()


class WindowDestroyedWhileCreatedTest(unittest.TestCase):
    def test_every_moment_ends_with_one_line_and_status_1(self):
        for name, program in (("windowed game", GUI_ZINTRA), ("clipboard game", ZINTRA3)):
            for moment in MOMENTS:
                with self.subTest(name, moment=moment):
                    s = start(self, program, session_class=DestroyerSession,
                              wait_window=False, moment=moment)
                    s.wait_destroyed()
                    # The program ends within a second; the bound here allows for a busy
                    # machine.
                    status = s.wait_exit(timeout=15)
                    ours = [e for e in s.errors
                            if not e.startswith(("Run-time error", "CRITICAL:"))]
                    self.assertEqual((status, ours),
                                     (1, [os.path.basename(program) + ": " + DESTROYED]))
                    s.cleanup()


if __name__ == "__main__":
    unittest.main(verbosity=2)
