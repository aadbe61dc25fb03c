"""The games' memory under inputs far larger than any game needs: a clipboard answer of 100 MB
in one property (the reader keeps 64 MB of it and asks for no more), a word list of 1 GiB
without a separator (the item ends the program with the out-of-memory error at 64 MB), and a
word list of many items of 4 MiB (the words' total ends the program with the out-of-memory
error at 32 MiB, long before they fill the memory). The peak resident memory (VmHWM) is read
from /proc; a program whose memory runs away is stopped early."""

import os
import unittest

from game_states import FIRST_ROUND_TILE, at_prompt, error_dialog_shown, tile, wait_echo
from hostile_session import GUI_ZINTRA, ZINTRA3, start
from programs import HelperClient

CLIPBOARD_ANSWER = 100_000_000
# A request as large as the answer: Xvfb's big-request limit in units of 4 MiB (127: 508 MiB).
BIG_REQUESTS = ("-maxbigreqsize", "127")
# The words' total that the games keep: 32 MiB.
MAX_WORDS = 32 << 20


class MemoryTest(unittest.TestCase):
    def assert_peak_below(self, session, limit_mb, what):
        peak = session.memory_kb("VmHWM") / 1024
        print(f"{what}: peak resident memory {peak:.0f} MB", flush=True)
        if session.sanitized():
            return
        self.assertLessEqual(peak, limit_mb, what)

    def test_a_clipboard_answer_of_100_mb_in_one_property(self):
        s = start(self, ZINTRA3, xvfb_args=BIG_REQUESTS)
        at_prompt(s)
        s.clear_clipboard()
        owner = HelperClient("one_property_owner.py", CLIPBOARD_ANSWER, "plumb", env=s.env)
        self.addCleanup(owner.stop)
        owner.wait_line("owner")
        # The first try is a short word; the owner then sends the big answer ahead, so that the
        # second read finds it ready however slowly the machine sends 100 MB.
        s.key("Return")
        owner.wait_line("answered plumb")
        wait_echo(s, 1)
        owner.wait_line("primed")
        s.key("Return")
        wait_echo(s, 2)  # the clipboard has been read, the guess trimmed
        self.assert_peak_below(s, 130, "the clipboard game reading 100 MB")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)

    def start_with_word_list(self, program, write):
        """Starts a game with a word list that write(file) makes, and leaves its rules."""
        s = start(self, program, word_list=None)
        with open(os.path.join(s.run_dir, "5l_words.txt"), "wb") as f:
            write(f)
        s.key("space")
        return s

    def assert_out_of_memory(self, s, what):
        """Waits for the out-of-memory error's dialog (stopping a program whose memory runs
        away, and failing at once when the game goes on past its loading), bounds the peak and
        lets the program end."""
        def dialog_or_runaway():
            if s.memory_kb("VmRSS") > 500 * 1024:
                raise AssertionError(f"{what}: the program took over 500 MB")
            if s.opened_documents() or tile(s.screenshot(), 6, 5) == FIRST_ROUND_TILE:
                raise AssertionError(f"{what}: the game went on past its word list")
            if not any("Run-time error 257" in line for line in s.errors):
                return False
            return error_dialog_shown(s.screenshot())
        s.wait_until(dialog_or_runaway, what="the out-of-memory error's dialog")
        self.assert_peak_below(s, 200, what)
        s.close_window()
        self.assertEqual(s.wait_exit(), 1)

    def test_a_word_list_of_one_gigabyte_without_separators(self):
        s = self.start_with_word_list(GUI_ZINTRA, lambda f: f.truncate(1 << 30))  # sparse
        self.assert_out_of_memory(s, "the windowed game reading 1 GiB without a separator")

    def test_a_word_list_of_many_items_past_the_words_total(self):
        """Items of 4 MiB, each far under the item limit: the ninth passes the words' total."""
        def write(f):
            for _ in range(2 * MAX_WORDS // (4 << 20)):  # sparse: zero bytes, then a line end
                f.seek((4 << 20) - 1, os.SEEK_CUR)
                f.write(b"\n")
        for name, program in (("windowed game", GUI_ZINTRA), ("clipboard game", ZINTRA3)):
            with self.subTest(name):
                s = self.start_with_word_list(program, write)
                self.assert_out_of_memory(s, f"the {name} reading 16 items of 4 MiB")
                s.cleanup()

if __name__ == "__main__":
    unittest.main()
