"""Zintra 3 in a real window under a private X server: the rules screen, the editor word file
opened at start, a guess taken from the clipboard at Enter and shown as a coloured board row,
six misses with the loss line and its tone, a second game lost the same way, and the end on an
empty clipboard."""

import os
import tempfile
import unittest

import zintra_e2e

GREEN = (0, 128, 0)
YELLOW = (255, 255, 0)
BLACK = (0, 0, 0)


def runs(shot, y):
    """The runs of equal colour along pixel row y: (colour, first x, length)."""
    out = []
    for x in range(shot.width):
        c = shot.pixel(x, y)
        if out and out[-1][0] == c and out[-1][1] + out[-1][2] == x:
            out[-1][2] += 1
        else:
            out.append([c, x, 1])
    return [tuple(r) for r in out]


def lit(shot, row, column):
    """Whether a cell of the 8 by 16 font holds any pixel that is not black."""
    return shot.differs(BLACK, ((column - 1) * 8, (row - 1) * 16, 8, 16))


def coloured_runs(shot, y):
    return [r for r in runs(shot, y) if r[0] != BLACK]


class ClipboardGameTest(unittest.TestCase):
    def setUp(self):
        program = zintra_e2e.program_path("ZINTRA3")
        if program is None:
            self.skipTest("zintra3 is not built")
        # A list of one word makes it every game's secret.
        self.words_dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.words_dir.cleanup)
        words = os.path.join(self.words_dir.name, "5l_words.txt")
        with open(words, "w") as f:
            f.write("crane\n")
        editor_file = os.path.join(zintra_e2e.data_dir(), "5 Letter Words Z3.txt")
        self.s = zintra_e2e.Session(program, data_files=[words, editor_file], timeout=30)
        self.addCleanup(self.s.cleanup)

    def wait_lit(self, row, column, what):
        self.s.wait_until(lambda: lit(self.s.screenshot(), row, column), what=what)

    def guess(self, word, try_number):
        self.s.set_clipboard(word)
        self.s.key("Return")
        self.wait_lit(try_number + 3, 11, f"the echo of try {try_number}")

    def test_a_lost_game_and_the_end(self):
        s = self.s
        s.wait_window("^Zintra 3$")
        # The title comes before the game's 600 by 400 screen.
        s.wait_geometry(600, 400)
        self.wait_lit(8, 27, "the rules screen")
        self.assertEqual(s.opened_documents(), [])

        s.key("space")
        self.wait_lit(23, 3, "the prompt")
        opened = s.wait_until(s.opened_documents, what="the editor word file to be opened")
        self.assertEqual(len(opened), 1)
        self.assertEqual(os.path.basename(opened[0][-1]), "5 Letter Words Z3.txt")

        # "nacre" against "crane": four letters in the wrong place, the last in the right one.
        self.guess("nacre", 1)
        shot = s.wait_screenshot(
            lambda shot: [r[0] for r in coloured_runs(shot, 24)] == [YELLOW, GREEN],
            what="the board row yellow, then green", describe=lambda shot: coloured_runs(shot, 24))
        (_, yellow_x, yellow_len), (_, green_x, cell) = coloured_runs(shot, 24)
        self.assertEqual((yellow_x, yellow_len), (16 * cell, 4 * cell))
        self.assertEqual(green_x, 20 * cell)

        for t, word in enumerate(["slate", "eerie", "CRANE", "cra", "abbey"], start=2):
            self.guess(word, t)
        self.wait_lit(16, 38, "the loss line")

        # The loss tone is the game's first: it opens the sound output, and a tone that waits
        # more than a second for the output to open is dropped (on a busy machine it may be).
        # Once the output is open, the next game's loss tone plays whole: that one is measured,
        # from where the output stands before that game's sixth try.
        s.wait_until(s.sound_bytes, what="the sound output to open")
        # Space leaves the loss line (Enter would be the next game's first try as well).
        s.key("space")
        self.wait_lit(23, 3, "the next game's prompt")
        for t, word in enumerate(["nacre", "slate", "eerie", "CRANE", "cra"], start=1):
            self.guess(word, t)
        before_last_try = s.sound_bytes()
        self.guess("abbey", 6)
        self.wait_lit(16, 38, "the second loss line")
        # The tone plays on while the program waits, and the end of the program throws away
        # what is not written yet: the sound file is to hold all of it first.
        s.wait_tones_written(since=before_last_try)

        # Enter leaves the loss line, and the next game reads the empty clipboard at once.
        s.clear_clipboard()
        s.key("Return")
        self.assertEqual(s.wait_exit(), 0)
        sound = s.measure_sound(since=before_last_try)
        self.assertIsNotNone(sound, "no tone was played")
        frequency, seconds = sound
        self.assertAlmostEqual(frequency, 50, delta=5)
        self.assertAlmostEqual(seconds, 4 / 18.2, delta=0.03)


if __name__ == "__main__":
    unittest.main()
