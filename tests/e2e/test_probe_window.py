"""The window: what the program draws, its title and place, keys and mouse, presentation."""

import unittest

from probe_session import BLUE, CYAN, GREEN, RED, WHITE, command, start


class WindowTest(unittest.TestCase):
    def test_window_shows_the_screen_at_its_place(self):
        s = start(self)
        s.wait_geometry(320, 200, x=40, y=30)
        shot = s.wait_pixels({(0, 0): RED, (159, 199): RED, (160, 0): BLUE, (319, 199): BLUE,
                              (30, 30): RED}, what="the halves of the screen")
        self.assertEqual(shot.count(GREEN, (10, 10, 20, 20)), 400)

        # A new screen of another size resizes the window.
        command(s, "w", "^resized$")
        s.wait_geometry(400, 300)
        s.wait_pixel(399, 299, BLUE, what="the new screen")

    def test_window_keeps_its_size_and_picture_when_resized_or_covered(self):
        s = start(self)
        # Manual presentation: nothing but the window itself redraws the picture.
        command(s, "d", "^displayed$")

        def picture_shown():
            shot = s.screenshot()
            return ((shot.width, shot.height) == (320, 200) and shot.pixel(15, 15) == WHITE
                    and shot.pixel(0, 0) == RED and shot.pixel(319, 199) == BLUE)

        for name, disturb in (("resized", lambda: s.resize_window(500, 420)),
                              ("made smaller", lambda: s.resize_window(100, 80)),
                              ("covered and uncovered", s.cover_window)):
            with self.subTest(name):
                disturb()
                s.wait_until(picture_shown, what="the picture at the screen's size")
                s.wait_geometry(320, 200, x=40, y=30)

    def test_presentation_turns_manual_at_the_first_display_frame(self):
        s = start(self)
        command(s, "d", "^displayed$")
        s.wait_pixel(15, 15, WHITE, what="the displayed frame")
        command(s, "u", "^drawn$")
        # Drawn but not displayed: the window keeps the displayed frame while the program
        # goes on taking its turns. The error dialog is drawn over the newest frame that the
        # program presented, taken together with the dialog: whatever was presented after the
        # drawing is in the window by the time the dialog is.
        command(s, "a", "^typed 61$")
        command(s, "e", "^raising$")
        shot = s.wait_screenshot(lambda shot: shot.pixel(160, 100) not in (RED, BLUE),
                                 what="the dialog")
        self.assertEqual(shot.pixel(15, 15), WHITE)
        s.key("Return")
        s.wait_line("^after-error$")
        command(s, "D", "^displayed$")
        s.wait_pixel(15, 15, CYAN, what="the second frame")

    def test_keys_arrive_as_key_hits_and_typed_keys(self):
        s = start(self)
        cases = [
            # xdotool key (a "shift+" key is typed with Shift held down), key hits pressed
            # (code, Shift held), typed bytes
            ("a", [(97, 0)], "61"),
            ("shift+a", [(100304, -1), (65, -1)], "41"),
            ("Return", [(13, 0)], "0d"),
            ("Tab", [(9, 0)], "09"),
            ("shift+Tab", [(100304, -1), (9, -1)], "09"),
            ("Escape", [(27, 0)], "1b"),
            ("BackSpace", [(8, 0)], "08"),
            ("Delete", [(21248, 0)], "0053"),
            ("Left", [(19200, 0)], "004b"),
            ("Right", [(19712, 0)], "004d"),
            ("Up", [(18432, 0)], "0048"),
            ("Down", [(20480, 0)], "0050"),
            ("Home", [(18176, 0)], "0047"),
            ("End", [(20224, 0)], "004f"),
            ("Prior", [(18688, 0)], "0049"),
            ("Next", [(20736, 0)], "0051"),
            ("F1", [(15104, 0)], "003b"),
            ("F12", [(34304, 0)], "0086"),
        ]
        for name, presses, typed in cases:
            with self.subTest(key=name):
                first = len(s.lines)
                if name.startswith("shift+"):
                    s.key_down("shift")
                    s.key(name[len("shift+"):])
                    s.wait_line(f"^typed {typed}$", start=first)
                    s.key_up("shift")
                else:
                    s.key(name)
                s.wait_line(f"^typed {typed}$", start=first)
                s.wait_line(f"^key {-presses[-1][0]} ", start=first)
                hits = [tuple(int(v) for v in line.split()[1:]) for line in s.lines[first:]
                        if line.startswith("key ")]
                pressed = [h for h in hits if h[0] > 0]
                self.assertEqual(pressed, presses)
                # Every press is released under its own code.
                for code, _ in presses:
                    s.wait_line(f"^key {-code} ", start=first)

    def test_a_release_matches_its_press_when_shift_goes_first(self):
        s = start(self)
        first = len(s.lines)
        s.key_down("shift")
        s.key_down("a")
        s.wait_line("^typed 41$", start=first)
        s.key_up("shift")
        s.key_up("a")
        s.wait_line("^key -65 0$", start=first)
        self.assertNotIn("key -97 0", s.lines[first:])

    def test_a_held_key_repeats_as_presses_and_is_released_once(self):
        s = start(self)
        s.key_repeat(True)
        first = len(s.lines)
        s.key_down("a")
        s.wait_until(lambda: s.lines[first:].count("key 97 0") >= 3, what="the key to repeat")
        s.key_up("a")
        s.wait_line("^key -97 0$", start=first)
        hits = [l for l in s.lines[first:] if l.startswith("key ")]
        self.assertEqual(hits[-1], "key -97 0")
        self.assertEqual(set(hits[:-1]), {"key 97 0"})

    def test_a_shift_let_go_in_another_window_is_no_longer_held(self):
        s = start(self)
        first = len(s.lines)
        s.key_down("shift")
        s.wait_line("^key 100304 ", start=first)
        s.focus_elsewhere()
        s.key_up("shift", focus=False)
        s.wait_line("^key -100304 0$", start=first)
        first = len(s.lines)
        s.key("b")
        s.wait_line("^key 98 0$", start=first)

    def test_a_key_flood_is_survived(self):
        s = start(self)
        s.type("z" * 400, delay_ms=1)
        # The program still answers afterwards.
        command(s, "c", "^clipboard ")

    def test_mouse_moves_buttons_and_wheel(self):
        s = start(self)
        first = len(s.lines)
        s.click(100, 50)
        s.wait_line(r"^mouse 100 50 0 0 0$", start=first)
        s.wait_line(r"^mouse 100 50 -1 0 0$", start=first)
        first = len(s.lines)
        s.click(200, 120, button=3)
        s.wait_line(r"^mouse 200 120 0 -1 0$", start=first)
        first = len(s.lines)
        s.click(200, 120, button=5)
        s.wait_line(r"^mouse 200 120 0 0 1$", start=first)
        first = len(s.lines)
        s.click(200, 120, button=4)
        s.wait_line(r"^mouse 200 120 0 0 -1$", start=first)


if __name__ == "__main__":
    unittest.main(verbosity=2)
