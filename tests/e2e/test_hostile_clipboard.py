"""The clipboard game fed a hostile clipboard: a megabyte of text, NUL bytes, invalid UTF-8 and
control bytes. Each guess is scored and the game goes on; an empty guess ends it with status 0.
The only word of the list is "crane", so a guess that starts with it wins."""

import unittest

from game_states import board_row_green, wait_echo
from hostile_session import SECRET, ZINTRA3, alive, start


class HostileClipboardTest(unittest.TestCase):
    def guess(self, s, data):
        s.set_clipboard(data)
        s.key("Return")

    def start_game(self):
        s = start(self, ZINTRA3)
        s.key("space")  # leaves the rules; the wait for Enter drops the space
        return s

    def end_with_empty_clipboard(self, s):
        s.clear_clipboard()
        s.key("Return")
        self.assertEqual(s.wait_exit(), 0)

    def test_guesses_that_start_with_the_secret_win(self):
        cases = {
            "a megabyte": SECRET.encode() + bytes(ord("a") + i % 26 for i in range(1 << 20)),
            "control bytes": SECRET.encode() + bytes([7, 8, 9, 10, 11, 12, 13, 27, 28, 31, 127]),
            "a NUL byte and more": SECRET.encode() + b"\0" + b"\xff" * 100,
        }
        for name, data in cases.items():
            with self.subTest(name):
                s = self.start_game()
                self.guess(s, data)
                # Five green letters on the first board row, then the win line waits for a key.
                s.wait_until(lambda: board_row_green(s) > 500, what="the winning board row")
                self.assertTrue(alive(s))
                # Enter ends the wait and the next game reads the clipboard at once.
                self.end_with_empty_clipboard(s)
                s.cleanup()

    def test_invalid_utf8_is_scored_and_the_game_goes_on(self):
        s = self.start_game()
        self.guess(s, b"cr\xff\xc3\x28\xe2\x82")
        s.wait_until(lambda: board_row_green(s) > 0, what="green letters c and r")
        self.guess(s, b"\xc0\xaf\xed\xa0\x80\xf8\x88\x80\x80\x80")
        # Read before the clipboard changes again; the third try scores as usual: the game
        # went on through the second.
        wait_echo(s, 2)
        self.guess(s, SECRET)
        s.wait_until(lambda: board_row_green(s, 3) > 500, what="the winning third row")
        self.assertTrue(alive(s))
        self.end_with_empty_clipboard(s)

    def test_a_clipboard_that_starts_with_a_nul_byte_is_empty(self):
        s = self.start_game()
        self.guess(s, b"\0" + SECRET.encode())
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
