"""GUI Zintra takes a click whose press and release reach it back to back, as synthetic input
and very fast players make them: `xdotool click 1` on "Check Guess" checks the typed guess."""

import os
import unittest

import zintra_e2e

GREEN = (0, 168, 0)          # colour code 60
YELLOW = (252, 252, 0)       # colour code 990
FIRST_ROUND_TILE = (224, 224, 224)
CURSOR_BAR = (136, 136, 136)
CHECK_GUESS = (500, 300)     # inside the "Check Guess" button


def score(guess, secret):
    """The tiles' colours: right place first, then each other letter takes the first free
    occurrence of itself in the secret; no colour for the rest."""
    marks = [FIRST_ROUND_TILE] * 5
    rest = list(secret)
    for j in range(5):
        if guess[j] == secret[j]:
            marks[j] = GREEN
            rest[j] = " "
    for j in range(5):
        if marks[j] == FIRST_ROUND_TILE and guess[j] in rest:
            marks[j] = YELLOW
            rest[rest.index(guess[j])] = " "
    return marks


def tile_box(turn, letter):
    """(x, y, width, height) of a letter tile."""
    return 680 + 100 * (letter - 1), 20 + 110 * (turn - 1), 90, 90


def tile_colour(shot, turn, letter):
    """A pixel inside a letter tile, away from its letter."""
    x, y, _, _ = tile_box(turn, letter)
    return shot.pixel(x + 4, y + 4)


def tile_lettered(shot, turn, letter):
    """Whether the middle of the tile shows something besides the tile's own colour."""
    x, y, w, h = tile_box(turn, letter)
    background = tile_colour(shot, turn, letter)
    return any(shot.pixel(px, py) != background
               for py in range(y + h // 4, y + 3 * h // 4, 2)
               for px in range(x + w // 4, x + 3 * w // 4, 2))


def first_row(shot):
    """(colour, lettered) of each tile of the first guess."""
    return [(tile_colour(shot, 1, j), tile_lettered(shot, 1, j)) for j in range(1, 6)]


class FastClickTest(unittest.TestCase):
    def setUp(self):
        program = zintra_e2e.program_path("GUI_ZINTRA")
        if program is None:
            self.skipTest("gui-zintra is not built")
        data = zintra_e2e.data_dir()
        with open(os.path.join(data, "5l_words.txt")) as f:
            self.words = f.read().split()
        self.s = zintra_e2e.Session(program, data_files=[os.path.join(data, "5l_words.txt")],
                                    timeout=30)
        self.addCleanup(self.s.cleanup)

    def title(self):
        return self.s._tool("xdotool", "getwindowname", str(self.s.window)).strip()

    def test_a_back_to_back_click_checks_the_guess(self):
        s = self.s
        s.wait_window("^GUI Zintra$")
        s.wait_until(lambda: s.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) != (0, 0, 0),
                     what="the rules screen")
        s.key("space")
        s.wait_until(lambda: self.title() != "GUI Zintra", what="the secret in the title")
        secret = self.title()
        self.assertIn(secret, self.words)
        s.wait_until(lambda: tile_colour(s.screenshot(), 6, 5) == FIRST_ROUND_TILE,
                     what="the board")

        # A valid guess that is not the secret, so no message box covers anything.
        guess = next(w for w in self.words if w != secret and len(set(w) & set(secret)) >= 2)
        s.key("Tab")
        s.type(guess)
        s.wait_until(
            lambda: s.screenshot().pixel(20 + 4 + 5 * 29, 110 - 30) == CURSOR_BAR,
            what=f"{guess} typed into the first box")
        self.assertFalse(any(lettered for _, lettered in first_row(s.screenshot())))

        s.click(*CHECK_GUESS)   # press and release back to back
        expected = [(colour, True) for colour in score(guess, secret)]
        s.wait_until(lambda: first_row(s.screenshot()) == expected,
                     what=f"the coloured, lettered tiles of {guess} against {secret}")

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
