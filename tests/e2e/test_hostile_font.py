"""Both games with a hostile "arial.ttf" in their folder: a font of a few hundred bytes whose
every glyph is a square outline a thousand times the size of its em (huge_glyph_font.py). The
games draw with it, the board and three guesses, and their peak resident memory (VmHWM) stays
within 300 MB; a program whose memory runs away is stopped early. Under a sanitizer, whose own
memory makes the bound meaningless, the games play the same and the peak is only reported."""

import unittest

import huge_glyph_font
from game_states import BLACK, FIRST_ROUND_TILE, wait_echo
from hostile_session import GUI_ZINTRA, ZINTRA3, start

PEAK_MB = 300
RUNAWAY_MB = 600
# In alphabetical order, as the windowed game's dictionary search needs.
WORDS = ("crane", "plumb", "slate", "trace")


class HugeGlyphFontTest(unittest.TestCase):
    def start(self, program, words):
        return start(self, program, word_list="".join(w + "\r\n" for w in words),
                     written={"arial.ttf": huge_glyph_font.write})

    def bounded(self, s, condition):
        """The condition, once the program's memory is found not to have run away."""
        def check(*seen):
            rss = s.memory_kb("VmRSS") / 1024
            if rss > RUNAWAY_MB and not s.sanitized():
                raise AssertionError(f"the program took {rss:.0f} MB")
            return condition(*seen)
        return check

    def assert_peak(self, s, what):
        peak = s.memory_kb("VmHWM") / 1024
        print(f"{what}: peak resident memory {peak:.0f} MB", flush=True)
        if not s.sanitized():
            self.assertLessEqual(peak, PEAK_MB, what)

    def test_the_clipboard_game_plays_three_guesses(self):
        s = self.start(ZINTRA3, WORDS[:1])
        s.key("space")
        s.wait_until(self.bounded(s, s.opened_documents), what="the editor word file opened")
        for turn, guess in enumerate(WORDS[1:], start=1):
            s.set_clipboard(guess)
            s.key("Return")
            wait_echo(s, turn)
            row = (0, 24 * turn, 600, 24)
            s.wait_screenshot(self.bounded(s, lambda shot: shot.differs(BLACK, row)),
                              what=f"the board row of try {turn}")
        self.assert_peak(s, "the clipboard game after three guesses with huge glyphs")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)

    def test_the_windowed_game_builds_its_board_and_scores_three_guesses(self):
        s = self.start(GUI_ZINTRA, WORDS)
        # Tab leaves the rules: the board comes with the focus in the first guess box.
        s.key("Tab")
        secret = s.wait_for(self.bounded(s, s.title), lambda t: t in WORDS,
                            what="the board (the secret in the title)")
        self.assert_peak(s, "the windowed game's board with huge glyphs")
        for turn, guess in enumerate((w for w in WORDS if w != secret), start=1):
            # From the first box: Tab once a guess made so far, the word, Tab on to "Check
            # Guess" (the sixth box's next control), Enter; the focus then returns to the first
            # box. The event loop takes these key hits in order.
            s.key(*["Tab"] * (turn - 1), *guess, *["Tab"] * (7 - turn), "Return")
            last_tile = (1085, 25 + 110 * (turn - 1), 80, 80)
            s.wait_screenshot(
                self.bounded(s, lambda shot: shot.differs(FIRST_ROUND_TILE, last_tile)),
                what=f"the tiles of guess {turn}")
        self.assert_peak(s, "the windowed game after three guesses with huge glyphs")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
