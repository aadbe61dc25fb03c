"""What the desktop backend needs of the machine: no OpenGL at all. Neither program links an
OpenGL library, and both play on an X server without the GLX extension (remote X, many VNC
servers and containers)."""

import os
import subprocess
import tempfile
import unittest

import hostile_session
import windowed_session
from game_states import (TILE_GREEN, at_win_line, check_guess, secret, tile, to_board,
                         wait_typed)
from programs import GUI_ZINTRA, ZINTRA3, seconds_left

NO_GLX = ("-extension", "GLX")
OPENGL_LIBRARIES = ("libGL.so", "libGLX", "libglut", "libGLEW", "libOpenGL", "libGLU")


def programs():
    found = {"GUI_ZINTRA": GUI_ZINTRA, "ZINTRA3": ZINTRA3}
    return {k: v for k, v in found.items() if v}


class LinkingTest(unittest.TestCase):
    def test_no_program_links_an_opengl_library(self):
        built = programs()
        if not built:
            self.skipTest("no program is built")
        for name, path in built.items():
            with self.subTest(name):
                libraries = subprocess.run(["ldd", path], capture_output=True, text=True,
                                           check=True).stdout
                linked = [line.split()[0] for line in libraries.splitlines() if line.strip()]
                self.assertEqual([lib for lib in linked if lib.startswith(OPENGL_LIBRARIES)],
                                 [], libraries)


class WithoutDisplayTest(unittest.TestCase):
    def test_each_program_ends_with_a_message(self):
        built = programs()
        if not built:
            self.skipTest("no program is built")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        for name, path in built.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as run_dir:
                try:
                    result = subprocess.run([path], cwd=run_dir, env=env, capture_output=True,
                                            text=True, stdin=subprocess.DEVNULL,
                                            timeout=seconds_left())
                except subprocess.TimeoutExpired:
                    self.fail("the program did not end without a display by the test's deadline")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("cannot open a window", result.stderr)


class WithoutGlxTest(unittest.TestCase):
    def assert_without_glx(self, s):
        extensions = s._tool("xdpyinfo", "-queryExtensions")
        self.assertNotIn("GLX", extensions, "the X server still has GLX")

    def test_the_windowed_game_plays(self):
        s = windowed_session.start(self, xvfb_args=NO_GLX)
        self.assert_without_glx(s)
        to_board(s)
        s.key("Tab")
        s.type(secret(s))
        wait_typed(s, 1)
        check_guess(s)
        s.wait_until(lambda: tile(s.screenshot(), 1, 1) == TILE_GREEN,
                     what="the first tile of the winning guess in green")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)

    def test_the_clipboard_game_plays(self):
        s = hostile_session.start(self, ZINTRA3, xvfb_args=NO_GLX)
        self.assert_without_glx(s)
        s.wait_geometry(600, 400)
        at_win_line(s, hostile_session.SECRET)
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
