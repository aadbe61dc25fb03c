"""The window destroyed by another client while the program creates it: a client that watches
the root window destroys the first top-level window at moments from its CreateNotify on, and
once it is mapped. Whatever SDL is doing with the window then, about to map it or drawing into
it, the program ends with status 1 and the one line that says so: never a crash, a hang, a
report of the failed request or any other error. And once its map is asked for, a window
manager holding the map back: SDL then waits for the map."""

import os
import unittest

from hostile_session import GUI_ZINTRA, ZINTRA3, start
from programs import HarnessError, HelperClient
from session import Session

DESTROYED = "the window was destroyed"
PROGRAMS = (("windowed game", GUI_ZINTRA), ("clipboard game", ZINTRA3))

# Microseconds after the CreateNotify reached the destroyer (it sees the map some 700 us after
# on a quiet machine), then once the window is mapped. Any moment must give the same end.
# Whether a delayed destruction comes before the map depends on the machine's pace (each run
# prints what it found); "map-requested" destroys the window before its map by construction.
MOMENTS = ["0", "150", "300", "450", "600", "mapped"]


class DestroyerSession(Session):
    """A session whose X server has the destroyer watching before the program starts."""

    def __init__(self, *args, moment, **kwargs):
        self.moment = moment
        self.destroyer = None
        super().__init__(*args, **kwargs)

    def _before_program(self):
        self.destroyer = HelperClient("window_destroyer.py", self.moment, env=self.env)
        self.destroyer.wait_line("ready")
        return {}

    def wait_destroyed(self):
        """Waits until the destroyer has destroyed a window; whether it was "mapped" then or
        "unmapped"."""
        said = self.destroyer.lines[self.destroyer.wait_line(lambda line: line != "ready",
                                                             what="what it destroyed")]
        if not said.startswith("destroyed "):
            raise HarnessError(f"the window destroyer said {said!r}")
        return said.split()[-1]

    def cleanup(self):
        if self.destroyer is not None:
            self.destroyer.stop()
        super().cleanup()


class WindowDestroyedWhileCreatedTest(unittest.TestCase):
    def destroy_at(self, program, moment):
        """Runs the program with the destroyer at `moment`; whether the window was "mapped" or
        "unmapped" when it was destroyed. The program is to end at once, with the one line."""
        s = start(self, program, session_class=DestroyerSession, wait_window=False,
                  moment=moment)
        state = s.wait_destroyed()
        status = s.wait_prompt_exit(f"the destroyed window ({state})")
        self.assertEqual((status, s.program_errors()),
                         (1, [os.path.basename(program) + ": " + DESTROYED]))
        s.cleanup()
        return state

    def test_every_moment_ends_with_one_line_and_status_1(self):
        for name, program in PROGRAMS:
            states = {}
            for moment in MOMENTS:
                with self.subTest(name, moment=moment):
                    states[moment] = self.destroy_at(program, moment)
                    if moment == "mapped":
                        self.assertEqual(states[moment], "mapped")
            print(f"{name}: the window when it was destroyed: {states}", flush=True)

    def test_a_window_destroyed_while_its_map_is_held_back(self):
        # SDL waits for the window's MapNotify once it has asked for the map, looking at no
        # other event: the DestroyNotify alone can end that wait.
        for name, program in PROGRAMS:
            with self.subTest(name):
                self.assertEqual(self.destroy_at(program, "map-requested"), "unmapped")


if __name__ == "__main__":
    unittest.main(verbosity=2)
