"""The toolkit's focus and text box editing in a real window, on GUI Zintra's board: Tab moves
the focus frame from box to box, typed characters appear in the focused box with the cursor bar
behind them, Backspace takes one back, and Shift+Tab moves the frame back."""

import unittest

from game_states import (BLACK, BOX_BACK, BOX_LEFT, CELL_WIDTH, WHITE, box_top, cursor_cell,
                         to_board)
from windowed_session import start


def left_edge(shot, i):
    """The middle pixel of a box's left edge: White in the focus frame, Black when sunken."""
    return shot.pixel(BOX_LEFT, box_top(i) + 45)


def glyph_pixels(shot, i, cell):
    """Pixels of a cell that are not the box's background (its cursor bar columns left out)."""
    x0 = BOX_LEFT + 4 + (cell - 1) * CELL_WIDTH + 2
    return sum(1 for x in range(x0, x0 + CELL_WIDTH - 3)
               for y in range(box_top(i) + 10, box_top(i) + 80)
               if shot.pixel(x, y) != BOX_BACK)


class ToolkitTypingTest(unittest.TestCase):
    def test_tab_typing_and_backspace(self):
        s = start(self)
        to_board(s)
        s.wait_geometry(1200, 680)
        s.wait_until(lambda: left_edge(s.screenshot(), 2) == BLACK, what="the sunken boxes")

        # The button has the focus: Tab wraps to box 1, a second Tab moves on to box 2.
        s.key("Tab", "Tab")
        shot = s.wait_screenshot(lambda shot: left_edge(shot, 2) == WHITE, what="box 2 framed")
        self.assertEqual(left_edge(shot, 1), BLACK)
        self.assertEqual(cursor_cell(s, 2, shot), 1)
        self.assertEqual(glyph_pixels(shot, 2, 1), 0)

        # Typed characters show in their cells, the cursor bar behind the last one.
        s.type("abc")
        shot = s.wait_screenshot(lambda shot: cursor_cell(s, 2, shot) == 4,
                                 what="three letters typed")
        for cell in (1, 2, 3):
            self.assertGreater(glyph_pixels(shot, 2, cell), 0, f"cell {cell}")
        self.assertEqual(glyph_pixels(shot, 1, 1), 0)

        # Backspace takes the last one back.
        s.key("BackSpace")
        shot = s.wait_screenshot(lambda shot: cursor_cell(s, 2, shot) == 3,
                                 what="one letter removed")
        self.assertGreater(glyph_pixels(shot, 2, 2), 0)

        # Shift+Tab, with Shift held while the loop takes the Tab, moves the frame back.
        s.key_down("shift")
        s.key("Tab")
        shot = s.wait_screenshot(lambda shot: left_edge(shot, 1) == WHITE,
                                 what="box 1 framed again")
        s.key_up("shift")
        self.assertEqual(left_edge(shot, 2), BLACK)

        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
