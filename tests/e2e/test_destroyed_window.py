"""The window destroyed by another client (XDestroyWindow, `xdotool windowclose`) while the
game waits in its different states: the program ends as when the display is lost, with one
line on standard error and status 1, and with no X error report, crash or hang."""

import unittest

from hostile_session import (GUI_ZINTRA, SECRET, ZINTRA3, at_error_dialog, at_rules,
                             at_windowed_message_box, start)

DESTROYED = "the window was destroyed"


STATES = [
    ("windowed game, rules", GUI_ZINTRA, at_rules, True),
    ("windowed game, message box", GUI_ZINTRA, at_windowed_message_box, True),
    ("windowed game, error dialog", GUI_ZINTRA, at_error_dialog, False),
    ("clipboard game, rules", ZINTRA3, at_rules, True),
]


class DestroyedWindowTest(unittest.TestCase):
    def test_each_state_ends_with_one_line_and_status_1(self):
        for name, program, reach, with_word_list in STATES:
            with self.subTest(name):
                s = start(self, program, word_list=(SECRET + "\r\n") if with_word_list else None)
                reach(s)
                s.destroy_window()
                # The program ends within a second; the bound here allows for a busy machine.
                status = s.wait_exit(timeout=15)
                self.assertEqual(status, 1, s.errors)
                ours = [e for e in s.errors
                        if not e.startswith(("Run-time error", "CRITICAL:"))]
                self.assertEqual(ours, [s.program.rsplit("/", 1)[-1] + ": " + DESTROYED])
                s.cleanup()


if __name__ == "__main__":
    unittest.main(verbosity=2)
