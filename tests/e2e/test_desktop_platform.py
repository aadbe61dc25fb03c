"""What the desktop backend needs of the machine: no OpenGL at all. Neither program links an
OpenGL library, and both play on an X server without the GLX extension (remote X, many VNC
servers and containers)."""

import os
import subprocess
import tempfile
import unittest

import windowed_session
import zintra_e2e

NO_GLX = ("-extension", "GLX")
OPENGL_LIBRARIES = ("libGL.so", "libGLX", "libglut", "libGLEW", "libOpenGL", "libGLU")
CHECK_GUESS = (500, 300)
GREEN_TILE = (0, 168, 0)         # the windowed game's colour code 60
CLIPBOARD_GREEN = (0, 128, 0)


def programs():
    found = {v: zintra_e2e.program_path(v) for v in ("GUI_ZINTRA", "ZINTRA3")}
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
                                            text=True, stdin=subprocess.DEVNULL, timeout=30)
                except subprocess.TimeoutExpired:
                    self.fail("the program did not end without a display")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("cannot open a window", result.stderr)


class WithoutGlxTest(unittest.TestCase):
    def session(self, variable, data_files):
        program = zintra_e2e.program_path(variable)
        if program is None:
            self.skipTest(f"{variable} is not built")
        s = zintra_e2e.Session(program, data_files=data_files, timeout=30, xvfb_args=NO_GLX)
        self.addCleanup(s.cleanup)
        extensions = s._tool("xdpyinfo", "-queryExtensions")
        self.assertNotIn("GLX", extensions, "the X server still has GLX")
        return s

    def test_the_windowed_game_plays(self):
        words = os.path.join(zintra_e2e.data_dir(), "5l_words.txt")
        s = self.session("GUI_ZINTRA", [words])
        s.wait_window("^GUI Zintra$")
        windowed_session.to_board(s)
        s.key("Tab")
        s.type(windowed_session.secret(s))
        s.wait_until(lambda: s.screenshot().pixel(20 + 4 + 5 * 29, 80) == (136, 136, 136),
                     what="five letters in the first box")
        s.mouse_down(*CHECK_GUESS)
        s.mouse_up()
        s.wait_until(lambda: s.screenshot().pixel(684, 24) == GREEN_TILE,
                     what="the first tile of the winning guess in green")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)

    def test_the_clipboard_game_plays(self):
        words_dir = tempfile.TemporaryDirectory()
        self.addCleanup(words_dir.cleanup)
        words = os.path.join(words_dir.name, "5l_words.txt")
        with open(words, "w") as f:
            f.write("crane\n")
        editor_file = os.path.join(zintra_e2e.data_dir(), "5 Letter Words Z3.txt")
        s = self.session("ZINTRA3", [words, editor_file])
        s.wait_window("^Zintra 3$")
        s.wait_geometry(600, 400)
        s.key("space")
        s.set_clipboard("crane")
        s.key("Return")
        s.wait_until(lambda: s.screenshot().pixel(16 * 20 + 4, 30) == CLIPBOARD_GREEN,
                     what="the winning guess's row in green")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
