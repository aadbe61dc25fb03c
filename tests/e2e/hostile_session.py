"""Sessions of the two games for the hostile-input checks: a word list of one word, so that the
secret word is known."""

import os
import shutil
import tempfile
import unittest

# The games that a test starts with one of these sessions.
from programs import GUI_ZINTRA, ZINTRA3, data_dir
from session import Session

SECRET = "crane"
EDITOR_WORD_FILE = "5 Letter Words Z3.txt"


def start(test, program, word_list=SECRET + "\r\n", written=None, session_class=Session,
          wait_window=True, **session_args):
    """Starts a game in a directory with the given word list (None: no word list), the editor
    word file and the files that `written` makes ({name: write(path)}, e.g. a font); waits for
    its window (unless wait_window is False). Cleaned up when the test ends. Further arguments
    go to the session."""
    if program is None:
        raise unittest.SkipTest("the program was not built")
    files = tempfile.mkdtemp(prefix="zintra-hostile-")
    test.addCleanup(shutil.rmtree, files, True)
    data = [os.path.join(data_dir(), EDITOR_WORD_FILE)]
    if word_list is not None:
        path = os.path.join(files, "5l_words.txt")
        with open(path, "w", newline="") as f:
            f.write(word_list)
        data.append(path)
    for name, write in (written or {}).items():
        write(os.path.join(files, name))
        data.append(os.path.join(files, name))
    session = session_class(program, data_files=data, **session_args)
    test.addCleanup(session.cleanup)
    if wait_window and session.window is None:
        session.wait_window()
    return session


def alive(session):
    return session.process.poll() is None
