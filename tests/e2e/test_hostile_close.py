"""Both games closed in each of their waits: the rules screen, the wait for Enter or the event
loop with its frame limit, a result or message box, and the error dialog (no word list). Each
ends with status 0, within the 200 ms that the runtime gives its program thread."""

import unittest

from game_states import (at_error_dialog, at_prompt, at_rules, at_win_line,
                         at_windowed_message_box, to_board)
from hostile_session import GUI_ZINTRA, SECRET, ZINTRA3, start


def at_clipboard_win_line(s):
    at_win_line(s, SECRET)


CLIPBOARD_GAME_STATES = [(at_rules, True), (at_prompt, True), (at_clipboard_win_line, True),
                         (at_error_dialog, False)]
WINDOWED_GAME_STATES = [(at_rules, True), (to_board, True), (at_windowed_message_box, True),
                        (at_error_dialog, False)]


class CloseTest(unittest.TestCase):
    def close_in_each_state(self, program, states):
        for reach, with_word_list in states:
            with self.subTest(reach.__name__):
                s = start(self, program, word_list=(SECRET + "\r\n") if with_word_list else None)
                reach(s)
                s.close_window()
                self.assertEqual(s.wait_prompt_exit("the close"), 0)
                s.cleanup()

    def test_clipboard_game(self):
        self.close_in_each_state(ZINTRA3, CLIPBOARD_GAME_STATES)

    def test_windowed_game(self):
        self.close_in_each_state(GUI_ZINTRA, WINDOWED_GAME_STATES)


if __name__ == "__main__":
    unittest.main()
