"""GUI Zintra in a real window: the rules screen, a guess typed into the first box and checked
with a click, the coloured tiles, a win, its message box and the lighter tiles of the next
round, and the end when the window closes."""

import unittest

from windowed_session import (FIRST_ROUND_TILE, GREEN, LATER_TILE, MESSAGE_TITLE_ROW,
                              check_guess, score, secret, start, tile, to_board, wait_typed,
                              words)


class WindowedGameTest(unittest.TestCase):
    def test_a_round(self):
        s = start(self)
        to_board(s)
        s.wait_geometry(1200, 680)
        word = secret(s)
        self.assertIn(word, words())

        # A first guess that is not the secret, typed into the first box after Tab.
        guess = next(w for w in words() if w != word and len(set(w) & set(word)) >= 2)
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
        shot = s.wait_pixel(362, 318, MESSAGE_TITLE_ROW, what="the message box")
        self.assertEqual([tile(shot, 2, j) for j in range(1, 6)], [GREEN] * 5)
        s.key("Return")
        s.wait_until(lambda: tile(s.screenshot(), 1, 1) == LATER_TILE, what="the new round")
        self.assertEqual(s.title(), word)

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
