"""The error dialog, the end of a program and closing its window."""

import unittest

from probe_session import command, start


class ErrorDialogTest(unittest.TestCase):
    def open_dialog(self, s):
        command(s, "e", "^raising$")
        s.wait_error_line("53.*File not found")
        # The dialog is drawn over the window; the program's picture is left as it was.
        s.wait_until(lambda: s.screenshot().pixel(160, 100) not in ((255, 0, 0), (0, 0, 255)),
                     what="the dialog")

    def test_yes_goes_on_and_the_answer_is_not_a_key_for_the_program(self):
        for answer in ("Return", "y"):
            with self.subTest(answer=answer):
                s = start(self)
                self.open_dialog(s)
                first = len(s.lines)
                s.key(answer)
                s.wait_line("^after-error$", start=first)
                self.assertFalse([l for l in s.lines[first:] if l.startswith("typed")])
                s.wait_pixel(160, 100, (0, 0, 255), what="the dialog to go")
                s.cleanup()

    def test_no_ends_the_program(self):
        for answer in ("Escape", "n", "click"):
            with self.subTest(answer=answer):
                s = start(self)
                self.open_dialog(s)
                if answer == "click":
                    # The No button sits right of the middle, near the bottom of the box.
                    s.click(160 + 10 + 35, 100 + 60 - 24)
                else:
                    s.key(answer)
                # No ends the program as the error's own end does: status 1.
                self.assertEqual(s.wait_exit(), 1)
                self.assertNotIn("after-error", s.lines)
                s.cleanup()

    def test_what_is_let_go_under_the_dialog_is_let_go_for_the_program(self):
        s = start(self)
        s.mouse_down(100, 50)
        s.wait_line(r"^mouse 100 50 -1 0 0$")
        s.key_down("shift")
        s.key("e")  # typed as "E" with Shift held
        s.wait_line("^raising$")
        s.wait_until(lambda: s.screenshot().pixel(160, 100) not in ((255, 0, 0), (0, 0, 255)),
                     what="the dialog")
        s.mouse_up()
        s.key_up("shift")
        first = len(s.lines)
        s.key("Return")
        s.wait_line("^after-error$", start=first)
        s.wait_line(r"^mouse 100 50 0 0 0$", start=first)
        first = len(s.lines)
        s.key("a")
        s.wait_line("^key 97 0$", start=first)

    def test_clicking_yes_goes_on(self):
        s = start(self)
        self.open_dialog(s)
        s.click(160 - 10 - 35, 100 + 60 - 24)
        s.wait_line("^after-error$")


class FatalErrorTest(unittest.TestCase):
    def test_the_player_sees_the_error_before_the_window_goes(self):
        for answer in ("Return", "space", "close"):
            with self.subTest(answer=answer):
                s = start(self)
                command(s, "m", "^exhausting$")
                s.wait_error_line("257.*Out of memory")
                s.wait_until(
                    lambda: s.screenshot().pixel(160, 100) not in ((255, 0, 0), (0, 0, 255)),
                    what="the message over the window")
                self.assertIsNone(s.process.poll(), "the program ended before the message")
                if answer == "close":
                    s.close_window()
                else:
                    s.key(answer)
                self.assertEqual(s.wait_exit(), 1)
                s.cleanup()


class EndTest(unittest.TestCase):
    def test_end_program_waits_for_a_key_and_ends_with_status_0(self):
        s = start(self)
        command(s, "x", "^ending$")
        # "Press any key to continue" stands on the bottom text row.
        s.wait_until(lambda: s.screenshot().count((255, 0, 0), (0, 160, 160, 40)) < 160 * 40,
                     what="the closing message")
        self.assertIsNone(s.process.poll())
        s.key("space")
        self.assertEqual(s.wait_exit(), 0)

    def test_closing_the_window_ends_the_program_with_status_0(self):
        # Idle, and inside each of the runtime's waits.
        cases = [("idle", None, None), ("delay", "l", "^delaying$"),
                 ("wait for a key", "k", "^waiting$"), ("error dialog", "e", "^raising$")]
        for name, letter, reply in cases:
            with self.subTest(name):
                s = start(self)
                if letter:
                    command(s, letter, reply)
                s.close_window()
                self.assertEqual(s.wait_prompt_exit("the close"), 0)
                s.cleanup()


if __name__ == "__main__":
    unittest.main(verbosity=2)
