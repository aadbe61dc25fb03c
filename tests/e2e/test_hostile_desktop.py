"""A desktop that the programs have to live with: a title far longer than X accepts, standard
error a pipe that nobody reads, and screens of a colour depth that SDL cannot draw into (30 bits
of deep-colour monitors, 8 bits). The game goes on, shows its dialog, shows its picture, or
ends with a clear message and status 1; never a crash or a black window."""

import os
import unittest

import zintra_e2e
from hostile_session import GUI_ZINTRA, MESSAGE_TITLE, SECRET, ZINTRA3, start

DIALOG_FACE = (217, 217, 217)
GREEN_TILE = (0, 168, 0)


class LongTitleTest(unittest.TestCase):
    def test_a_word_of_twenty_million_bytes_becomes_a_cut_title(self):
        word = "crane" * 4_000_000
        s = start(self, GUI_ZINTRA, word_list=word + "\r\n", timeout=60)
        # Enter leaves the rules; the event loop then checks the empty first guess box.
        s.key("Return")
        title = s.wait_title("^crane")
        self.assertTrue(word.startswith(title))
        self.assertLessEqual(len(title.encode()), 8192)
        s.wait_pixel(370, 320, MESSAGE_TITLE, what="the message box: the game goes on")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0, s.errors)
        self.assertEqual([e for e in s.errors if not e.startswith("CRITICAL:")], [])


class UnreadStandardErrorTest(unittest.TestCase):
    def test_the_error_dialog_shows(self):
        # No word list: run-time error 53, whose line goes to the dead pipe first.
        s = start(self, GUI_ZINTRA, word_list=None, unread_stderr=True)
        s.key("space")
        s.wait_screenshot(lambda shot: shot.count(
            DIALOG_FACE, (shot.width // 2 - 40, shot.height // 2 - 20, 80, 40)) > 1000,
            what="the error dialog over the middle of the window")
        s.key("n")  # No: the program ends as after a run-time error
        self.assertEqual(s.wait_exit(), 1)


class ScreenDepthTest(unittest.TestCase):
    def test_a_30_bit_screen_shows_the_game(self):
        s = start(self, ZINTRA3, depth=30)
        s.wait_geometry(600, 400)
        s.key("space")
        s.set_clipboard(SECRET)
        s.key("Return")
        s.wait_until(lambda: s.screenshot().pixel(16 * 20 + 4, 30) == (0, 128, 0),
                     what="the winning guess's row in green")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)

    def test_an_8_bit_screen_ends_with_a_message(self):
        for name, program in (("windowed game", GUI_ZINTRA), ("clipboard game", ZINTRA3)):
            with self.subTest(name):
                if program is None:
                    self.skipTest("the program was not built")
                words = os.path.join(zintra_e2e.data_dir(), "5l_words.txt")
                with zintra_e2e.Session(program, data_files=[words], depth=8) as s:
                    self.assertEqual(s.wait_exit(), 1, s.errors)
                    s.wait_error_line("cannot open a window: .*8-bit colour")


if __name__ == "__main__":
    unittest.main(verbosity=2)
