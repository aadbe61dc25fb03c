"""Sessions of the two games for the hostile-input checks: a word list of one word, so that the
secret word is known."""

import os
import shutil
import tempfile
import unittest

import zintra_e2e

ZINTRA3 = zintra_e2e.program_path("ZINTRA3")
GUI_ZINTRA = zintra_e2e.program_path("GUI_ZINTRA")

SECRET = "crane"
GREEN = (0, 128, 0)


def start(test, program, word_list=SECRET + "\r\n", timeout=30,
          session_class=zintra_e2e.Session, wait_window=True, **session_args):
    """Starts a game in a directory with the given word list (None: no word list) and the
    editor word file; waits for its window (unless wait_window is False). Cleaned up when the
    test ends. Further arguments go to the session."""
    if program is None:
        raise unittest.SkipTest("the program was not built")
    files = tempfile.mkdtemp(prefix="zintra-hostile-")
    test.addCleanup(shutil.rmtree, files, True)
    data = [os.path.join(zintra_e2e.data_dir(), "5 Letter Words Z3.txt")]
    if word_list is not None:
        path = os.path.join(files, "5l_words.txt")
        with open(path, "w", newline="") as f:
            f.write(word_list)
        data.append(path)
    session = session_class(program, data_files=data, timeout=timeout, **session_args)
    test.addCleanup(session.cleanup)
    if wait_window and session.window is None:
        session.wait_window()
    return session


# The windowed game's message box over its 1200 x 680 window: the title row's background.
MESSAGE_TITLE = (225, 225, 255)


# States a test brings a game to before it acts on it from outside.
def at_rules(session):
    """The rules screen, where every game starts."""


def at_windowed_message_box(session):
    """Enter leaves the windowed game's rules and is then its event loop's first key: it checks
    the empty first guess box, which brings the refusal's message box."""
    session.key("Return")
    session.wait_title("^" + SECRET + "$")
    session.wait_pixel(370, 320, MESSAGE_TITLE, what="the message box")


def at_error_dialog(session):
    """Without a word list: the run-time error's dialog, the program thread waiting for its
    answer."""
    session.key("space")
    session.wait_error_line("53.*File not found")


def board_row_green(session, turn=1):
    """Green pixels on the clipboard game's board row of a try (24-pixel rows from row 2)."""
    return session.screenshot().count(GREEN, (0, 24 * turn, 600, 24))


def wait_echo(session, turn):
    """Waits until the clipboard game has echoed a try: its number in the 8 by 16 cell at row
    turn + 3, column 11. The guess has then been read from the clipboard."""
    session.wait_screenshot(lambda shot: shot.differs((0, 0, 0), (80, 16 * (turn + 2), 8, 16)),
                            what=f"the echo of try {turn}")


def alive(session):
    return session.process.poll() is None
