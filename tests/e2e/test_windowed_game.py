"""GUI Zintra in a real window: the rules screen, a guess typed into the first box and checked
with a click, the coloured tiles, a win, its message box and the lighter tiles of the next
round, and the end when the window closes."""

import os
import time
import unittest

import zintra_e2e

GREEN = (0, 168, 0)          # colour code 60
YELLOW = (252, 252, 0)       # colour code 990
FIRST_ROUND_TILE = (224, 224, 224)
LATER_TILE = (252, 252, 252)
CURSOR_BAR = (136, 136, 136)
MESSAGE_TITLE_ROW = (225, 225, 255)


def score(guess, secret):
    """The letters' colours: right place first, then each other letter takes the first free
    occurrence of itself in the secret."""
    marks = [None] * 5
    rest = list(secret)
    for j in range(5):
        if guess[j] == secret[j]:
            marks[j] = GREEN
            rest[j] = " "
    for j in range(5):
        if marks[j] is None and guess[j] in rest:
            marks[j] = YELLOW
            rest[rest.index(guess[j])] = " "
    return marks


def tile(shot, turn, letter):
    """A pixel inside a letter tile, away from its letter."""
    return shot.pixel(680 + 100 * (letter - 1) + 4, 20 + 110 * (turn - 1) + 4)


class WindowedGameTest(unittest.TestCase):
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

    def cursor_cell(self, turn):
        """The cell of box `turn` that shows the cursor bar (1 to 6); None when the box does not
        have the focus."""
        shot = self.s.screenshot()
        return next((cell for cell in range(1, 7)
                     if shot.pixel(20 + 4 + (cell - 1) * 29, 110 * turn - 30) == CURSOR_BAR), None)

    def wait_typed(self, turn):
        """Waits until the box of `turn` holds five letters: the event loop takes one key hit a
        pass, so typing can run ahead of it; the cursor bar then stands in the sixth cell."""
        self.s.wait_equal(lambda: self.cursor_cell(turn), 6, what=f"five letters in box {turn}")

    def check_guess(self):
        """A click on "Check Guess" as a player makes it: the button held for a moment. (A
        click that begins and ends between two passes of the event loop counts as well; the
        fast-click test covers that.)"""
        self.s.mouse_down(500, 300)
        time.sleep(0.08)  # how long a player holds the button, not a wait for the program
        self.s.mouse_up()

    def test_a_round(self):
        s = self.s
        s.wait_window("^GUI Zintra$")
        s.wait_until(lambda: s.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) != (0, 0, 0),
                     what="the rules screen")
        s.key("space")
        secret = s.wait_for(s.title, lambda t: t not in (None, "GUI Zintra"),
                            what="the secret in the title")
        self.assertIn(secret, self.words)
        s.wait_geometry(1200, 680)
        s.wait_until(lambda: tile(s.screenshot(), 6, 5) == FIRST_ROUND_TILE, what="the board")

        # A first guess that is not the secret, typed into the first box after Tab.
        guess = next(w for w in self.words if w != secret and len(set(w) & set(secret)) >= 2)
        s.key("Tab")
        s.type(guess)
        self.wait_typed(1)
        self.check_guess()
        expected = [m or FIRST_ROUND_TILE for m in score(guess, secret)]
        s.wait_equal(lambda: [tile(s.screenshot(), 1, j) for j in range(1, 6)], expected,
                     what=f"the tiles of {guess} against {secret}")

        # The secret in the second box wins: the message box, then a new round.
        s.key("Tab", "Tab")
        s.type(secret)
        self.wait_typed(2)
        self.check_guess()
        shot = s.wait_pixel(362, 318, MESSAGE_TITLE_ROW, what="the message box")
        self.assertEqual([tile(shot, 2, j) for j in range(1, 6)], [GREEN] * 5)
        s.key("Return")
        s.wait_until(lambda: tile(s.screenshot(), 1, 1) == LATER_TILE, what="the new round")
        self.assertEqual(s.title(), secret)

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
