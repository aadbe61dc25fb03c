"""The window destroyed by another client (XDestroyWindow, `xdotool windowclose`) while the
game waits in its different states: the program ends as when the display is lost, with one
line on standard error and status 1, and with no X error report, crash or hang."""

import unittest

from hostile_session import GUI_ZINTRA, SECRET, ZINTRA3, start

MESSAGE_TITLE = (225, 225, 255)
DESTROYED = "the window was destroyed"


def rules(s):
    pass


def refusal_message_box(s):
    # Enter leaves the rules and checks the empty first guess box: a beep and a message box.
    s.key("Return")
    s.wait_title("^" + SECRET + "$")
    s.wait_pixel(370, 320, MESSAGE_TITLE, what="the message box")


def error_dialog(s):
    # Without a word list: the run-time error's dialog, the program thread waiting for its
    # answer.
    s.key("space")
    s.wait_error_line("53.*File not found")


STATES = [
    ("windowed game, rules", GUI_ZINTRA, rules, True),
    ("windowed game, message box", GUI_ZINTRA, refusal_message_box, True),
    ("windowed game, error dialog", GUI_ZINTRA, error_dialog, False),
    ("clipboard game, rules", ZINTRA3, rules, True),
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
