"""The windowed game under 10,000 random key hits and clicks (guesses typed, message boxes
opened and closed, focus moved, the wheel turned): it keeps running and still ends with status
0 when its window is closed. The random sequence is seeded; the seed is printed."""

import os
import random
import subprocess
import sys
import unittest

from game_states import to_board
from hostile_session import GUI_ZINTRA, alive, start
from programs import seconds_left

EVENTS = 10000
CHUNK = 250  # events per xdotool call
PAUSE = "0.004"  # seconds after each event: faster than the game's 60 passes a second, so the
                 # input queues fill up too, yet slow enough that most events are handled

KEYS = (list("abcdefghijklmnopqrstuvwxyz") * 3 + [
    "Return", "Return", "Tab", "shift+Tab", "BackSpace", "shift+BackSpace", "Delete",
    "shift+Delete", "Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next", "Insert",
    "Escape", "space", "F1", "ctrl+c", "exclam", "asciitilde", "quotedbl", "KP_Enter",
    "ISO_Left_Tab", "Shift_L", "Caps_Lock", "udiaeresis", "EuroSign"])
BUTTONS = [1, 1, 1, 3, 4, 5]


def random_events(rng, count):
    """xdotool commands, one event each: a key hit or a click somewhere in the window."""
    events = []
    for _ in range(count):
        if rng.random() < 0.6:
            events.append(["key", "--delay", "0", rng.choice(KEYS), "sleep", PAUSE])
        else:
            # Often on the column of guess boxes and the button at the left, else anywhere.
            x = rng.randrange(0, 400) if rng.random() < 0.5 else rng.randrange(0, 1200)
            events.append(["mousemove", "--window", "%WINDOW%", str(x), str(rng.randrange(680)),
                           "click", "--delay", "0", str(rng.choice(BUTTONS)), "sleep", PAUSE])
    return events


class RandomInputTest(unittest.TestCase):
    def test_ten_thousand_random_events(self):
        seed = int(os.environ.get("ZINTRA_HOSTILE_SEED", random.randrange(1 << 30)))
        print(f"random seed {seed} (set ZINTRA_HOSTILE_SEED to repeat)", file=sys.stderr)
        rng = random.Random(seed)
        s = start(self, GUI_ZINTRA)
        to_board(s)
        window = str(s.window)

        events = random_events(rng, EVENTS)
        for first in range(0, EVENTS, CHUNK):
            self.assertTrue(alive(s), f"the game ended before event {first}: {s.errors[-10:]}")
            command = ["xdotool", "windowfocus", "--sync", window]
            for event in events[first:first + CHUNK]:
                command += [window if arg == "%WINDOW%" else arg for arg in event]
            subprocess.run(command, env=s.env, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=seconds_left(), check=True)

        self.assertTrue(alive(s), f"the game ended: {s.errors[-10:]}")
        # Still in its event loop or a message box: it answers the close of its window.
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
