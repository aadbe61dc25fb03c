"""A desktop that the programs have to live with: a title far longer than X accepts, standard
error a pipe that nobody reads, and screens of a colour depth that SDL cannot draw into (30 bits
of deep-colour monitors, 8 bits). The game goes on, shows its dialog, shows its picture, or
ends with a clear message and status 1; never a crash or a black window."""

import os
import unittest

from game_states import at_win_line, error_dialog_shown, secret, wait_message_box
from hostile_session import GUI_ZINTRA, SECRET, ZINTRA3, start
from programs import data_dir
from session import Session


class LongTitleTest(unittest.TestCase):
    def test_a_word_of_twenty_million_bytes_becomes_a_cut_title(self):
        word = "crane" * 4_000_000
        s = start(self, GUI_ZINTRA, word_list=word + "\r\n")
        # Enter leaves the rules; the event loop then checks the empty first guess box.
        s.key("Return")
        title = secret(s)
        self.assertTrue(word.startswith(title), title[:100])
        self.assertLessEqual(len(title.encode()), 8192)
        wait_message_box(s, "the message box: the game goes on")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0, s.errors)
        self.assertEqual(s.program_errors(), [])


class UnreadStandardErrorTest(unittest.TestCase):
    def test_the_error_dialog_shows(self):
        # No word list: run-time error 53, whose line goes to the dead pipe first.
        s = start(self, GUI_ZINTRA, word_list=None, unread_stderr=True)
        s.key("space")
        s.wait_screenshot(error_dialog_shown, what="the error dialog over the middle of the window")
        s.key("n")  # No: the program ends as after a run-time error
        self.assertEqual(s.wait_exit(), 1)


class ScreenDepthTest(unittest.TestCase):
    def test_a_30_bit_screen_shows_the_game(self):
        s = start(self, ZINTRA3, depth=30)
        s.wait_geometry(600, 400)
        at_win_line(s, SECRET)
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)

    def test_an_8_bit_screen_ends_with_a_message(self):
        for name, program in (("windowed game", GUI_ZINTRA), ("clipboard game", ZINTRA3)):
            with self.subTest(name):
                if program is None:
                    self.skipTest("the program was not built")
                words = os.path.join(data_dir(), "5l_words.txt")
                with Session(program, data_files=[words], depth=8) as s:
                    self.assertEqual(s.wait_exit(), 1, s.errors)
                    s.wait_error_line("cannot open a window: .*8-bit colour")


if __name__ == "__main__":
    unittest.main(verbosity=2)
