"""Zintra 3 in a real window under a private X server: the rules screen, the editor word file
opened at start, a guess taken from the clipboard at Enter and shown as a coloured board row,
six misses with the loss line and its tone, and the end on an empty clipboard."""

import os
import struct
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
    x0, y0 = (column - 1) * 8, (row - 1) * 16
    return any(shot.pixel(x, y) != BLACK for y in range(y0, y0 + 16) for x in range(x0, x0 + 8))


def sound_written(wave_file):
    """(bytes of the wave file, its byte rate); (0, 0) before the sound output has started."""
    try:
        with open(wave_file, "rb") as f:
            head = f.read(32)
        size = os.path.getsize(wave_file)
    except OSError:
        return 0, 0
    if len(head) < 32 or head[:4] != b"RIFF":
        return 0, 0
    return size, struct.unpack("<I", head[28:32])[0]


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
        s.wait_until(lambda: s.geometry()[2:] == (600, 400), what="the 600x400 window")
        self.wait_lit(8, 27, "the rules screen")
        self.assertEqual(s.opened_documents(), [])

        s.key("space")
        self.wait_lit(23, 3, "the prompt")
        # The recorder makes its file before it writes the arguments into it.
        s.wait_until(lambda: any(s.opened_documents()), what="the editor word file to be opened")
        opened = s.opened_documents()
        self.assertEqual(len(opened), 1)
        self.assertEqual(os.path.basename(opened[0][-1]), "5 Letter Words Z3.txt")

        # "nacre" against "crane": four letters in the wrong place, the last in the right one.
        self.guess("nacre", 1)
        s.wait_until(lambda: GREEN in [r[0] for r in runs(s.screenshot(), 24)],
                     what="the coloured board row")
        coloured = [r for r in runs(s.screenshot(), 24) if r[0] != BLACK]
        self.assertEqual([r[0] for r in coloured], [YELLOW, GREEN], coloured)
        (_, yellow_x, yellow_len), (_, green_x, cell) = coloured
        self.assertEqual((yellow_x, yellow_len), (16 * cell, 4 * cell))
        self.assertEqual(green_x, 20 * cell)

        for t, word in enumerate(["slate", "eerie", "CRANE", "cra", "abbey"], start=2):
            self.guess(word, t)
        self.wait_lit(16, 38, "the loss line")

        # The tone plays on while the program waits; let the sound output run past its end
        # before the program ends, so that the wave file holds all of it.
        start, rate = sound_written(s.wave_file)
        s.wait_until(lambda: sound_written(s.wave_file)[1] > 0, what="the sound output")
        start, rate = (start, rate) if rate else sound_written(s.wave_file)
        s.wait_until(lambda: sound_written(s.wave_file)[0] >= start + rate * 0.4,
                     what="the tone to be written")

        # Enter leaves the loss line, and the next game reads the empty clipboard at once.
        s.clear_clipboard()
        s.key("Return")
        self.assertEqual(s.wait_exit(), 0)
        sound = s.measure_sound()
        self.assertIsNotNone(sound, "no tone was played")
        frequency, seconds = sound
        self.assertAlmostEqual(frequency, 50, delta=5)
        self.assertAlmostEqual(seconds, 4 / 18.2, delta=0.03)


if __name__ == "__main__":
    unittest.main()
