"""GUI Zintra takes a click whose press and release reach it back to back, as synthetic input
and very fast players make them: `xdotool click 1` on "Check Guess" checks the typed guess."""

import unittest

from game_states import (CHECK_GUESS, FIRST_ROUND_TILE, a_guess, score, secret, tile, to_board,
                         wait_typed)
from windowed_session import start, words


def tile_lettered(shot, turn, letter):
    """Whether the middle of a letter tile (90 by 90 pixels) shows something besides the
    tile's own colour."""
    x, y = 680 + 100 * (letter - 1), 20 + 110 * (turn - 1)
    background = tile(shot, turn, letter)
    return any(shot.pixel(px, py) != background
               for py in range(y + 22, y + 68, 2) for px in range(x + 22, x + 68, 2))


def first_row(shot):
    """(colour, lettered) of each tile of the first guess."""
    return [(tile(shot, 1, j), tile_lettered(shot, 1, j)) for j in range(1, 6)]


class FastClickTest(unittest.TestCase):
    def test_a_back_to_back_click_checks_the_guess(self):
        s = start(self)
        to_board(s)
        word = secret(s)
        self.assertIn(word, words())

        # A valid guess that is not the secret, so that no message box opens.
        guess = a_guess(word, words())
        s.key("Tab")
        s.type(guess)
        wait_typed(s, 1)
        self.assertFalse(any(lettered for _, lettered in first_row(s.screenshot())))

        s.click(*CHECK_GUESS)   # press and release back to back
        expected = [(mark or FIRST_ROUND_TILE, True) for mark in score(guess, word)]
        s.wait_until(lambda: first_row(s.screenshot()) == expected,
                     what=f"the coloured, lettered tiles of {guess} against {word}")

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
