"""GUI Zintra's board for the end-to-end tests: its colours and places, a session with the word
list of the data folder, and the states a test brings the game to."""

import os
import time
import unittest

import zintra_e2e

GUI_ZINTRA = zintra_e2e.program_path("GUI_ZINTRA")

GREEN = (0, 168, 0)          # colour code 60
YELLOW = (252, 252, 0)       # colour code 990
FIRST_ROUND_TILE = (224, 224, 224)
LATER_TILE = (252, 252, 252)
CURSOR_BAR = (136, 136, 136)
MESSAGE_TITLE_ROW = (225, 225, 255)
CHECK_GUESS = (500, 300)     # inside the "Check Guess" button


def words():
    with open(os.path.join(zintra_e2e.data_dir(), "5l_words.txt")) as f:
        return f.read().split()


def start(test, **session_args):
    """Starts GUI Zintra with the data folder's word list and waits for its window (its
    first title); cleaned up when the test ends. Further arguments go to the session."""
    if GUI_ZINTRA is None:
        raise unittest.SkipTest("gui-zintra is not built")
    session = zintra_e2e.Session(
        GUI_ZINTRA, data_files=[os.path.join(zintra_e2e.data_dir(), "5l_words.txt")],
        timeout=30, **session_args)
    test.addCleanup(session.cleanup)
    session.wait_window("^GUI Zintra$")
    return session


def score(guess, secret):
    """The letters' colours: right place first, then each other letter takes the first free
    occurrence of itself in the secret."""
    marks = [None] * 5
    rest = list(secret)
    for j in range(5):
        if guess[j] == secret[j]:
            marks[j] = GREEN
            rest[j] = " "
    for j in range(5):
        if marks[j] is None and guess[j] in rest:
            marks[j] = YELLOW
            rest[rest.index(guess[j])] = " "
    return marks


def tile(shot, turn, letter):
    """A pixel inside a letter tile, away from its letter (None outside the picture)."""
    return shot.pixel(680 + 100 * (letter - 1) + 4, 20 + 110 * (turn - 1) + 4)


def to_board(session, key="space"):
    """Waits for the rules screen, leaves it with a key (Space: the board's event loop then
    does nothing with it) and waits for the first round's board (its last tile, so the 1200
    by 680 screen as well)."""
    session.wait_until(lambda: session.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) not in
                       (None, (0, 0, 0)), what="the rules screen")
    session.key(key)
    session.wait_until(lambda: tile(session.screenshot(), 6, 5) == FIRST_ROUND_TILE,
                       what="the board")


def secret(session):
    """The secret word, which the window's title becomes once the board stands."""
    return session.wait_for(session.title, lambda t: t not in (None, "GUI Zintra"),
                            what="the secret in the title")


def cursor_cell(session, turn, shot=None):
    """The cell of box `turn` that shows the cursor bar (1 to 6); None when the box does not
    have the focus."""
    shot = shot or session.screenshot()
    return next((cell for cell in range(1, 7)
                 if shot.pixel(20 + 4 + (cell - 1) * 29, 110 * turn - 30) == CURSOR_BAR), None)


def focused_box(session):
    """The guess box (1 to 6) that shows the cursor bar; None when none does (the focus is on
    "Check Guess")."""
    shot = session.screenshot()
    return next((box for box in range(1, 7) if cursor_cell(session, box, shot)), None)


def shift_tab(session, from_box, times):
    """Shift+Tab `times` times from guess box `from_box`, each time waiting until the focus
    has moved back a box (from the first box, to "Check Guess"): the event loop looks at Shift
    when it takes the Tab, so Shift is held until then."""
    session.key_down("shift")
    box = from_box
    for _ in range(times):
        session.key("Tab")
        box = box - 1 if box and box > 1 else None
        session.wait_equal(lambda: focused_box(session), box,
                           what=f"Shift+Tab to {f'box {box}' if box else 'Check Guess'}")
    session.key_up("shift")


def wait_typed(session, turn):
    """Waits until the box of `turn` holds five letters: the event loop takes one key hit a
    pass, so typing can run ahead of it; the cursor bar then stands in the sixth cell."""
    session.wait_equal(lambda: cursor_cell(session, turn), 6, what=f"five letters in box {turn}")


def check_guess(session):
    """A click on "Check Guess" as a player makes it: the button held for a moment. (A click
    that begins and ends between two passes of the event loop counts as well; the fast-click
    test covers that.)"""
    session.mouse_down(*CHECK_GUESS)
    time.sleep(0.08)  # how long a player holds the button, not a wait for the program
    session.mouse_up()
