"""GUI Zintra's message box takes a click whose press and release reach it back to back, as
synthetic input and touchpad taps make them: `xdotool click 1` on the close cell of a refused
guess's message box closes it."""

import subprocess
import unittest

from game_states import (MESSAGE_BOX_TITLE, MESSAGE_TITLE_ROW, check_guess, cursor_cell,
                         to_board, wait_message_box, wait_typed)
from programs import seconds_left
from windowed_session import start, words

NOT_A_WORD = "qqqqq"
CLOSE_CELL = (828, 322)      # inside its " X " cell (columns 816 to 839)


class MessageBoxClickTest(unittest.TestCase):
    def test_a_back_to_back_click_on_the_close_cell_closes_the_box(self):
        s = start(self)
        to_board(s)
        self.assertNotIn(NOT_A_WORD, words())

        s.key("Tab")
        s.type(NOT_A_WORD)
        wait_typed(s, 1)
        check_guess(s)
        wait_message_box(s, "the refusal's message box")

        # Press and release back to back, as one xdotool command sends them.
        s.focus()
        subprocess.run(["xdotool", "mousemove", "--window", str(s.window), *map(str, CLOSE_CELL),
                        "click", "1"], env=s.env, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=seconds_left(), check=True)
        s.wait_until(lambda: s.screenshot().pixel(*MESSAGE_BOX_TITLE) != MESSAGE_TITLE_ROW,
                     what="the message box closed by the click")
        # The refused guess's box is empty again and has the focus: the game goes on.
        s.wait_equal(lambda: cursor_cell(s, 1), 1, what="the cursor back in the first box")

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
