"""Both games closed in each of their waits: the rules screen, the wait for Enter or the event
loop with its frame limit, a result or message box, and the error dialog (no word list). Each
ends with status 0."""

import unittest

from hostile_session import (GUI_ZINTRA, SECRET, ZINTRA3, at_error_dialog, at_rules,
                             at_windowed_message_box, board_row_green, start)


def clipboard_game_states():
    def wait_for_enter(s):
        s.key("space")
        s.wait_until(lambda: s.opened_documents(), what="the editor word file to open")

    def result(s):
        s.key("space")
        s.set_clipboard(SECRET)
        s.key("Return")
        s.wait_until(lambda: board_row_green(s) > 500, what="the win line")

    return [("rules", at_rules, True), ("wait for Enter", wait_for_enter, True),
            ("result", result, True), ("error dialog", at_error_dialog, False)]


def windowed_game_states():
    def event_loop(s):
        s.key("space")
        s.wait_title("^" + SECRET + "$")  # the title is the secret once the board stands

    return [("rules", at_rules, True), ("event loop", event_loop, True),
            ("message box", at_windowed_message_box, True),
            ("error dialog", at_error_dialog, False)]


class CloseTest(unittest.TestCase):
    def close_in_each_state(self, program, states):
        for name, reach, with_word_list in states:
            with self.subTest(name):
                s = start(self, program, word_list=(SECRET + "\r\n") if with_word_list else None)
                reach(s)
                s.close_window()
                self.assertEqual(s.wait_exit(), 0)
                s.cleanup()

    def test_clipboard_game(self):
        self.close_in_each_state(ZINTRA3, clipboard_game_states())

    def test_windowed_game(self):
        self.close_in_each_state(GUI_ZINTRA, windowed_game_states())


if __name__ == "__main__":
    unittest.main()
