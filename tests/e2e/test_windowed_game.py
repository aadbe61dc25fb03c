"""GUI Zintra in a real window: the rules screen, a guess typed into the first box and checked
with a click, the coloured tiles, a win, its message box and the lighter tiles of the next
round, and the end when the window closes. And a round played from the keyboard alone, step by
step as the README tells a player: a refused word on the way, then a win."""

import unittest

from game_states import (FIRST_ROUND_TILE, LATER_TILE, TILE_GREEN, a_guess, check_guess,
                         cursor_cell, score, secret, shift_tab, tile, to_board, wait_message_box,
                         wait_typed)
from windowed_session import start, words


class WindowedGameTest(unittest.TestCase):
    def test_a_round(self):
        s = start(self)
        to_board(s)
        s.wait_geometry(1200, 680)
        word = secret(s)
        self.assertIn(word, words())

        # A first guess that is not the secret, typed into the first box after Tab.
        guess = a_guess(word, words())
        s.key("Tab")
        s.type(guess)
        wait_typed(s, 1)
        check_guess(s)
        expected = [m or FIRST_ROUND_TILE for m in score(guess, word)]
        s.wait_equal(lambda: [tile(s.screenshot(), 1, j) for j in range(1, 6)], expected,
                     what=f"the tiles of {guess} against {word}")

        # The secret in the second box wins: the message box, then a new round.
        s.key("Tab", "Tab")
        s.type(word)
        wait_typed(s, 2)
        check_guess(s)
        shot = wait_message_box(s)
        self.assertEqual([tile(shot, 2, j) for j in range(1, 6)], [TILE_GREEN] * 5)
        s.key("Return")
        s.wait_until(lambda: tile(s.screenshot(), 1, 1) == LATER_TILE, what="the new round")
        self.assertEqual(s.title(), word)

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)

    def test_a_round_from_the_keyboard_as_the_readme_tells_it(self):
        s = start(self)
        # 1. Tab leaves the rules and puts the focus in the first box.
        to_board(s, key="Tab")
        word = secret(s)
        s.wait_equal(lambda: cursor_cell(s, 1), 1, what="the focus in the first box")

        # 2. A word typed goes into that box; 3. Shift+Tab as many times as the box's number,
        # then Enter, checks it.
        guess = a_guess(word, words())
        s.type(guess)
        wait_typed(s, 1)
        shift_tab(s, 1, 1)
        s.key("Return")
        expected = [m or FIRST_ROUND_TILE for m in score(guess, word)]
        s.wait_equal(lambda: [tile(s.screenshot(), 1, j) for j in range(1, 6)], expected,
                     what=f"the tiles of {guess} against {word}")

        # 4. After Enter the focus is back in the first box: Tab once reaches the second.
        s.wait_equal(lambda: cursor_cell(s, 1), 6, what="the focus back in the first box")
        s.key("Tab")
        s.wait_equal(lambda: cursor_cell(s, 2), 1, what="the focus in the second box")

        # A word the dictionary does not hold is refused; after Enter the focus has moved on
        # to the next box, and Shift+Tab once brings it back to the emptied one.
        self.assertNotIn("zzzzz", words())
        s.type("zzzzz")
        wait_typed(s, 2)
        shift_tab(s, 2, 2)
        s.key("Return")
        wait_message_box(s, "the refusal's message box")
        s.key("Return")
        s.wait_equal(lambda: cursor_cell(s, 3), 1, what="the focus moved on to the third box")
        shift_tab(s, 3, 1)

        # 5. The secret wins: the message box, then a new round with the focus in the first box.
        s.type(word)
        wait_typed(s, 2)
        shift_tab(s, 2, 2)
        s.key("Return")
        shot = wait_message_box(s)
        self.assertEqual([tile(shot, 2, j) for j in range(1, 6)], [TILE_GREEN] * 5)
        s.key("Return")
        s.wait_until(lambda: tile(s.screenshot(), 1, 1) == LATER_TILE, what="the new round")
        s.wait_equal(lambda: cursor_cell(s, 1), 1, what="the focus in the first box")

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
