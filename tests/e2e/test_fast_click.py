"""GUI Zintra takes a click whose press and release reach it back to back, as synthetic input
and very fast players make them: `xdotool click 1` on "Check Guess" checks the typed guess."""

import unittest

import test_windowed_game as round_test
from test_windowed_game import FIRST_ROUND_TILE, score, tile

CHECK_GUESS = (500, 300)     # inside the "Check Guess" button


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
    # The same program run and typing wait as the test of a whole round.
    setUp = round_test.WindowedGameTest.setUp
    cursor_cell = round_test.WindowedGameTest.cursor_cell
    wait_typed = round_test.WindowedGameTest.wait_typed

    def test_a_back_to_back_click_checks_the_guess(self):
        s = self.s
        s.wait_window("^GUI Zintra$")
        s.wait_until(lambda: s.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) != (0, 0, 0),
                     what="the rules screen")
        s.key("space")
        s.wait_until(lambda: s.title() != "GUI Zintra", what="the secret in the title")
        secret = s.title()
        self.assertIn(secret, self.words)
        s.wait_until(lambda: tile(s.screenshot(), 6, 5) == FIRST_ROUND_TILE, what="the board")

        # A valid guess that is not the secret, so that no message box opens.
        guess = next(w for w in self.words if w != secret and len(set(w) & set(secret)) >= 2)
        s.key("Tab")
        s.type(guess)
        self.wait_typed(1)
        self.assertFalse(any(lettered for _, lettered in first_row(s.screenshot())))

        s.click(*CHECK_GUESS)   # press and release back to back
        expected = [(mark or FIRST_ROUND_TILE, True) for mark in score(guess, secret)]
        s.wait_until(lambda: first_row(s.screenshot()) == expected,
                     what=f"the coloured, lettered tiles of {guess} against {secret}")

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
