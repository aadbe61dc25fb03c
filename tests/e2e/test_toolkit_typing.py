"""The toolkit's focus and text box editing in a real window, on GUI Zintra's board: Tab moves
the focus frame from box to box, typed characters appear in the focused box with the cursor bar
behind them, Backspace takes one back, and Shift+Tab moves the frame back."""

import unittest

from windowed_session import start, to_board

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BOX_BACK = (56, 56, 140)       # colour code 225
CURSOR_BAR = (136, 136, 136)   # the middle column of the cursor bar

# The six guess boxes: x 20, y 110 * i - 90, 300 by 90, cells of 29 pixels from x 24.
BOX_X = 20
CELL = 29


def box_top(i):
    return 110 * i - 90


def left_edge(shot, i):
    """The middle pixel of a box's left edge: White in the focus frame, Black when sunken."""
    return shot.pixel(BOX_X, box_top(i) + 45)


def cursor_in_cell(shot, i, cell):
    return shot.pixel(BOX_X + 4 + (cell - 1) * CELL, box_top(i) + 45) == CURSOR_BAR


def glyph_pixels(shot, i, cell):
    """Pixels of a cell that are not the box's background (its cursor bar columns left out)."""
    x0 = BOX_X + 4 + (cell - 1) * CELL + 2
    return sum(1 for x in range(x0, x0 + CELL - 3)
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
        self.assertTrue(cursor_in_cell(shot, 2, 1))
        self.assertEqual(glyph_pixels(shot, 2, 1), 0)

        # Typed characters show in their cells, the cursor bar behind the last one.
        s.type("abc")
        shot = s.wait_screenshot(lambda shot: cursor_in_cell(shot, 2, 4),
                                 what="three letters typed")
        for cell in (1, 2, 3):
            self.assertGreater(glyph_pixels(shot, 2, cell), 0, f"cell {cell}")
        self.assertEqual(glyph_pixels(shot, 1, 1), 0)

        # Backspace takes the last one back.
        s.key("BackSpace")
        shot = s.wait_screenshot(lambda shot: cursor_in_cell(shot, 2, 3),
                                 what="one letter removed")
        self.assertGreater(glyph_pixels(shot, 2, 2), 0)
        self.assertFalse(cursor_in_cell(shot, 2, 4))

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
