"""GUI Zintra with the data folder's word list (its colours, places and states are in
game_states.py)."""

import os
import unittest

from programs import GUI_ZINTRA, data_dir
from session import Session


def words():
    with open(os.path.join(data_dir(), "5l_words.txt")) as f:
        return f.read().split()


def start(test, **session_args):
    """Starts GUI Zintra with the data folder's word list and waits for its window (its
    first title); cleaned up when the test ends. Further arguments go to the session."""
    if GUI_ZINTRA is None:
        raise unittest.SkipTest("gui-zintra is not built")
    session = Session(GUI_ZINTRA, data_files=[os.path.join(data_dir(), "5l_words.txt")],
                      **session_args)
    test.addCleanup(session.cleanup)
    session.wait_window("^GUI Zintra$")
    return session
