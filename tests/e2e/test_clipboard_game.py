"""Zintra 3 in a real window under a private X server: the rules screen, the editor word file
opened at start, a guess taken from the clipboard at Enter and shown as a coloured board row,
six misses with the loss line and its tone, a second game lost the same way, and the end on an
empty clipboard."""

import os
import unittest

from game_states import (CLIPBOARD_GREEN, CLIPBOARD_YELLOW, at_prompt, coloured_runs,
                         wait_echo, wait_lit, wait_rules)
from hostile_session import EDITOR_WORD_FILE, ZINTRA3, start


class ClipboardGameTest(unittest.TestCase):
    def guess(self, word, try_number):
        self.s.set_clipboard(word)
        self.s.key("Return")
        wait_echo(self.s, try_number)

    def test_a_lost_game_and_the_end(self):
        # A list of one word ("crane") makes it every game's secret.
        self.s = s = start(self, ZINTRA3, wait_window=False)
        s.wait_window("^Zintra 3$")
        # The title comes before the game's 600 by 400 screen.
        s.wait_geometry(600, 400)
        wait_rules(s)
        self.assertEqual(s.opened_documents(), [])

        at_prompt(s)
        opened = s.opened_documents()
        self.assertEqual(len(opened), 1)
        self.assertEqual(os.path.basename(opened[0][-1]), EDITOR_WORD_FILE)

        # "nacre" against "crane": four letters in the wrong place, the last in the right one.
        self.guess("nacre", 1)
        shot = s.wait_screenshot(
            lambda shot: [r[0] for r in coloured_runs(shot, 24)] == [CLIPBOARD_YELLOW,
                                                                      CLIPBOARD_GREEN],
            what="the board row yellow, then green", describe=lambda shot: coloured_runs(shot, 24))
        (_, yellow_x, yellow_len), (_, green_x, cell) = coloured_runs(shot, 24)
        self.assertEqual((yellow_x, yellow_len), (16 * cell, 4 * cell))
        self.assertEqual(green_x, 20 * cell)

        for t, word in enumerate(["slate", "eerie", "CRANE", "cra", "abbey"], start=2):
            self.guess(word, t)
        wait_lit(s, 16, 38, "the loss line")

        # The loss tone is the game's first: it opens the sound output, and a tone that waits
        # more than a second for the output to open is dropped (on a busy machine it may be).
        # Once the output is open, the next game's loss tone plays whole: that one is measured,
        # from where the output stands before that game's sixth try.
        s.wait_until(s.sound_bytes, what="the sound output to open")
        # Space leaves the loss line (Enter would be the next game's first try as well).
        s.key("space")
        wait_lit(s, 23, 3, "the next game's prompt")
        for t, word in enumerate(["nacre", "slate", "eerie", "CRANE", "cra"], start=1):
            self.guess(word, t)
        before_last_try = s.sound_bytes()
        self.guess("abbey", 6)
        wait_lit(s, 16, 38, "the second loss line")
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
