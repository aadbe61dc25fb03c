"""Standard error that the games cannot write to as they please.

- Closed at start (`game 2>&-`): the number 2 is free for the next file the program opens,
  such as its display connection. Every error line (a run-time error, no sound device) still
  goes nowhere but to standard error, so the game goes on and ends as with `2>/dev/null`.
- A pipe that is full and that nobody reads: the program thread blocks writing its run-time
  error line there. A close from the window manager, or the X server going away, still ends
  the program within the 200 ms that it promises."""

import fcntl
import os
import signal
import tempfile
import unittest

from game_states import (BLACK, MESSAGE_BOX_TITLE, MESSAGE_TITLE_ROW, at_prompt,
                         at_windowed_message_box, error_dialog_shown, wait_echo)
from hostile_session import GUI_ZINTRA, SECRET, ZINTRA3, start
from sound import without_device

# The clipboard game's text row 16, where a loss's "The word was" stands.
RESULT_ROW = (0, 16 * 15, 600, 16)
# The program with standard error closed ($0 the program).
CLOSED_STDERR = ('exec "$0" 2>&-',)
# The program with standard error the FIFO $1 ($0 the program).
STDERR_TO = ('exec "$0" 2>"$1"',)


def start_with_stderr(test, program, script, *script_args, **start_args):
    """Starts a game (as hostile_session.start) through a shell that sets up its standard error
    and then becomes the program (the same process)."""
    if program is None:
        raise unittest.SkipTest("the program was not built")
    return start(test, "/bin/sh", args=("-c", *script, program, *script_args), **start_args)


# ---- What each case does, and the status it ends with ----------------------------------------

def error_53_then_no(s):
    """No word list: Space leaves the rules, the open fails with run-time error 53, whose line
    goes to standard error first; the dialog shows, and No ends the program."""
    s.key("space")
    s.wait_screenshot(error_dialog_shown, what="the error dialog over the middle of the window")
    s.key("n")
    return 1


def refused_guess_without_sound(s):
    """Enter leaves the rules and checks the empty first guess box: a beep (the sound device
    fails to open, which one line says) and a message box. Enter closes the box, and the
    window then shows the board again before the window manager closes it."""
    at_windowed_message_box(s)
    s.key("Return")
    s.wait_screenshot(lambda shot: shot.pixel(*MESSAGE_BOX_TITLE) != MESSAGE_TITLE_ROW,
                      what="the message box to go")
    s.close_window()
    return 0


def loss_without_sound(s):
    """Six wrong guesses: the loss's tone (the sound device fails to open, which one line
    says), the result line; a key starts the next game on a cleared screen, then the window
    manager closes the window."""
    at_prompt(s)
    s.set_clipboard("slate")
    for turn in range(1, 7):
        s.key("Return")
        wait_echo(s, turn)
    s.wait_screenshot(lambda shot: shot.differs(BLACK, RESULT_ROW),
                      what="the result line of the loss")
    s.key("space")
    s.wait_screenshot(lambda shot: not shot.differs(BLACK, RESULT_ROW),
                      what="the next game's cleared screen")
    s.close_window()
    return 0


class ClosedStandardErrorTest(unittest.TestCase):
    def test_error_lines_go_nowhere_else(self):
        cases = [
            ("windowed game, error 53", GUI_ZINTRA, None, False, error_53_then_no),
            ("clipboard game, error 53", ZINTRA3, None, False, error_53_then_no),
            ("windowed game, no sound device", GUI_ZINTRA, SECRET + "\r\n", True,
             refused_guess_without_sound),
            ("clipboard game, a loss without sound", ZINTRA3, SECRET + "\r\n", True,
             loss_without_sound),
        ]
        for name, program, word_list, silent, act in cases:
            with self.subTest(name):
                s = start_with_stderr(self, program, CLOSED_STDERR, word_list=word_list,
                                      extra_env=without_device(self) if silent else {})
                expected = act(s)
                self.assertEqual(s.wait_exit(), expected)
                s.cleanup()


def full_fifo(test):
    """A FIFO whose pipe is full (F_GETPIPE_SZ bytes written, none read) and stays open for
    reading, by nobody, until the test ends."""
    folder = tempfile.mkdtemp(prefix="zintra-stderr-")
    path = os.path.join(folder, "stderr")
    os.mkfifo(path)
    test.addCleanup(os.rmdir, folder)
    test.addCleanup(os.remove, path)
    reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    test.addCleanup(os.close, reader)
    writer = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    test.addCleanup(os.close, writer)
    size = fcntl.fcntl(writer, fcntl.F_GETPIPE_SZ)
    written = 0
    try:
        while True:
            written += os.write(writer, b"x" * max(1, size - written))
    except BlockingIOError:
        pass
    test.assertGreaterEqual(written, size)
    return path


class FullStandardErrorTest(unittest.TestCase):
    def test_the_end_comes_while_a_line_waits(self):
        def lose_display(s):
            os.kill(s.x.process.pid, signal.SIGKILL)
            return 1

        def close(s):
            s.close_window()
            return 0

        for name, act in (("a close from the window manager", close),
                          ("the X server's end", lose_display)):
            with self.subTest(name):
                s = start_with_stderr(self, GUI_ZINTRA, STDERR_TO, full_fifo(self),
                                      word_list=None)
                # No word list: run-time error 53, whose line the full pipe never takes.
                s.key("space")
                s.wait_system_call(
                    lambda call: call[:2] == ["1", "0x2"],  # write, on fd 2
                    what="the program blocked writing to its full standard error")
                expected = act(s)
                self.assertEqual(s.wait_prompt_exit(name), expected)
                s.cleanup()


if __name__ == "__main__":
    unittest.main(verbosity=2)
