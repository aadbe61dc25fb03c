"""GUI Zintra: a click on the rules screen, made to give the new window the focus as players do,
is no click on the board that follows. The rules screen does not read the mouse, so the click
still waits in the mouse queue when the board's event loop begins; the loop starts from the
mouse as it finds it. Whatever half of the rules window was clicked, the key that leaves the
rules then does what it does without a click: Tab puts the focus in the first box; Space and
any other key leave it on "Check Guess" (where typing does nothing, and the first box still
shows the cursor bar that it was painted with), from which Tab moves it to the first box.
Nothing beeps, no message box opens, and the word typed lands in the first box."""

import time
import unittest

from game_states import MESSAGE_BOX_TITLE, MESSAGE_TITLE_ROW, cursor_cell, focused_box, to_board
from windowed_session import start


def describe(session, shot):
    bars = {box: cursor_cell(session, box, shot) for box in range(1, 7)}
    message = shot.pixel(*MESSAGE_BOX_TITLE) == MESSAGE_TITLE_ROW
    return (f"cursor bars (box: cell) {({b: c for b, c in bars.items() if c})}"
            f"{', a message box' if message else ''}")


class RulesScreenClickTest(unittest.TestCase):
    def test_a_click_on_the_rules_screen_does_nothing_on_the_board(self):
        cases = [
            # (x, y) on the 600 by 400 rules window, held (s) or back to back, the key that
            # leaves the rules, whether the focus is then in the first box (else on the button)
            ((450, 200), 0.08, "space", False),   # right half: over "Check Guess" on the board
            ((170, 65), 0.08, "Tab", True),       # left half: over the first guess box
            ((590, 390), 0, "Tab", True),
            ((60, 300), 0, "x", False),           # over the third guess box
        ]
        for (x, y), held, key, in_first_box in cases:
            with self.subTest(click=(x, y), held=held, key=key):
                s = start(self)
                s.wait_geometry(600, 400)
                s.mouse_down(x, y)
                if held:
                    time.sleep(held)  # how long a player holds the button
                s.mouse_up()
                to_board(s, key=key)
                if in_first_box:
                    s.wait_equal(lambda: focused_box(s), 1, what="the focus in the first box")
                else:
                    s.type("crane")   # on the button: nothing
                    s.key("Tab")
                s.type("crane")
                shot = s.wait_screenshot(lambda shot: cursor_cell(s, 1, shot) == 6,
                                         what="crane typed into the first box",
                                         describe=lambda shot: describe(s, shot))
                self.assertNotEqual(shot.pixel(*MESSAGE_BOX_TITLE), MESSAGE_TITLE_ROW)
                self.assertEqual([b for b in range(2, 7) if cursor_cell(s, b, shot)], [])

                s.close_window()
                self.assertEqual(s.wait_exit(), 0)
                self.assertEqual(s.sound_bytes(), 0, "a beep was played")
                s.cleanup()


if __name__ == "__main__":
    unittest.main()
