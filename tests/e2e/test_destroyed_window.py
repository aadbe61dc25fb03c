"""The window destroyed by another client (XDestroyWindow, `xdotool windowclose`) while the
game waits in its different states: the program ends as when the display is lost, with one
line on standard error and status 1, and with no X error report, crash or hang."""

import os
import unittest

from game_states import at_error_dialog, at_rules, at_windowed_message_box
from hostile_session import GUI_ZINTRA, SECRET, ZINTRA3, start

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
                status = s.wait_prompt_exit("the destroyed window")
                self.assertEqual(status, 1, s.errors)
                errors = s.program_errors()
                if not with_word_list:  # the error that the dialog shows came first
                    self.assertRegex(errors.pop(0) if errors else "", "53.*File not found")
                self.assertEqual(errors, [os.path.basename(program) + ": " + DESTROYED])
                s.cleanup()


if __name__ == "__main__":
    unittest.main(verbosity=2)
