"""The two games as the tests see them: their colours and places, and the states that a test
brings a game to (each a function of the session that returns once the game is there).

The clipboard game (Zintra 3) draws a 600 by 400 text terminal of 8 by 16 pixel cells; the
windowed game (GUI Zintra) a 1200 by 680 board of the toolkit's controls. Both start on a rules
screen and show the runtime's error dialog over the middle of the window."""

import time

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# ---- Both games ------------------------------------------------------------------------------

# The runtime's error dialog: its face.
DIALOG_FACE = (217, 217, 217)


def wait_rules(session):
    """Waits until the rules screen stands (its first lines of text)."""
    session.wait_until(lambda: session.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) not in
                       (None, BLACK), what="the rules screen")


def at_rules(session):
    """The rules screen, where every game starts."""


def at_error_dialog(session):
    """Without a word list: the run-time error's dialog, the program thread waiting for its
    answer."""
    session.key("space")
    session.wait_error_line("53.*File not found")


def error_dialog_shown(shot):
    """Whether the runtime's error dialog covers the middle of the picture."""
    middle = (shot.width // 2 - 40, shot.height // 2 - 20, 80, 40)
    return shot.count(DIALOG_FACE, middle) > 1000


# ---- The clipboard game ----------------------------------------------------------------------

CLIPBOARD_GREEN = (0, 128, 0)     # a letter in its place
CLIPBOARD_YELLOW = (255, 255, 0)  # a letter of the secret elsewhere


def lit(shot, row, column):
    """Whether a text cell (rows and columns from 1) holds any pixel that is not black."""
    return shot.differs(BLACK, ((column - 1) * 8, (row - 1) * 16, 8, 16))


def wait_lit(session, row, column, what):
    session.wait_until(lambda: lit(session.screenshot(), row, column), what=what)


def at_prompt(session):
    """The rules left with Space: the editor word file opened, the first try's prompt waiting
    for Enter (which the Space does not end)."""
    session.key("space")
    session.wait_until(session.opened_documents, what="the editor word file to be opened")
    wait_lit(session, 23, 3, "the prompt")


def wait_echo(session, turn):
    """Waits until the clipboard game has echoed a try (its number at row turn + 3, column 11):
    the guess has then been read from the clipboard."""
    wait_lit(session, turn + 3, 11, f"the echo of try {turn}")


def board_row_green(session, turn=1, shot=None):
    """Green pixels on the board row of a try (24-pixel rows from row 2), in `shot` or else in
    a screenshot taken now."""
    shot = shot or session.screenshot()
    return shot.count(CLIPBOARD_GREEN, (0, 24 * turn, 600, 24))


def at_win_line(session, secret):
    """The first try wins: the secret as the guess, five green letters, the win line waiting
    for a key."""
    at_prompt(session)
    session.set_clipboard(secret)
    session.key("Return")
    session.wait_until(lambda: board_row_green(session) > 500, what="the winning board row")


def runs(shot, y):
    """The runs of equal colour along pixel row y: (colour, first x, length)."""
    out = []
    for x in range(shot.width):
        c = shot.pixel(x, y)
        if out and out[-1][0] == c and out[-1][1] + out[-1][2] == x:
            out[-1][2] += 1
        else:
            out.append([c, x, 1])
    return [tuple(r) for r in out]


def coloured_runs(shot, y):
    return [r for r in runs(shot, y) if r[0] != BLACK]


# ---- The windowed game -----------------------------------------------------------------------

TILE_GREEN = (0, 168, 0)         # colour code 60: a letter in its place
TILE_YELLOW = (252, 252, 0)      # colour code 990: a letter of the secret elsewhere
FIRST_ROUND_TILE = (224, 224, 224)
LATER_TILE = (252, 252, 252)
BOX_BACK = (56, 56, 140)         # colour code 225: a guess box's background
CURSOR_BAR = (136, 136, 136)     # the middle column of a text box's cursor bar
MESSAGE_TITLE_ROW = (225, 225, 255)  # a message box's title row

CHECK_GUESS = (500, 300)         # inside the "Check Guess" button
# On the title row of a message box of one or two lines (480 pixels wide, left edge 360).
MESSAGE_BOX_TITLE = (362, 318)

# The six guess boxes: x 20, y 110 * i - 90, 300 by 90, cells of 29 pixels from x 24.
BOX_LEFT = 20
CELL_WIDTH = 29


def box_top(box):
    return 110 * box - 90


def tile(shot, turn, letter):
    """A pixel inside a letter tile, away from its letter (None outside the picture)."""
    return shot.pixel(680 + 100 * (letter - 1) + 4, 20 + 110 * (turn - 1) + 4)


def score(guess, secret):
    """The tiles' colours of a guess (None: unmarked): right place first, then each other
    letter takes the first free occurrence of itself in the secret."""
    marks = [None] * 5
    rest = list(secret)
    for j in range(5):
        if guess[j] == secret[j]:
            marks[j] = TILE_GREEN
            rest[j] = " "
    for j in range(5):
        if marks[j] is None and guess[j] in rest:
            marks[j] = TILE_YELLOW
            rest[rest.index(guess[j])] = " "
    return marks


def a_guess(secret, words):
    """A word of the list that is not the secret and shares at least two letters with it."""
    return next(w for w in words if w != secret and len(set(w) & set(secret)) >= 2)


def to_board(session, key="space"):
    """Waits for the rules screen, leaves it with a key (Space: the board's event loop then
    does nothing with it) and waits for the first round's board (its last tile, so the 1200
    by 680 screen as well): the event loop waits for input."""
    wait_rules(session)
    session.key(key)
    session.wait_until(lambda: tile(session.screenshot(), 6, 5) == FIRST_ROUND_TILE,
                       what="the board")


def secret(session):
    """The secret word, which the window's title becomes once the board stands."""
    return session.wait_for(session.title, lambda t: t not in (None, "GUI Zintra"),
                            what="the secret in the title")


def wait_message_box(session, what="the message box"):
    return session.wait_pixel(*MESSAGE_BOX_TITLE, MESSAGE_TITLE_ROW, what=what)


def at_windowed_message_box(session):
    """Enter leaves the rules and is then the event loop's first key: it checks the empty first
    guess box, which brings the refusal's message box."""
    session.key("Return")
    secret(session)
    wait_message_box(session)


def cursor_cell(session, box, shot=None):
    """The cell of a guess box (1 to 6) that shows the cursor bar; None when the box does not
    have the focus."""
    shot = shot or session.screenshot()
    return next((cell for cell in range(1, 7)
                 if shot.pixel(BOX_LEFT + 4 + (cell - 1) * CELL_WIDTH, box_top(box) + 60)
                 == CURSOR_BAR), None)


def focused_box(session):
    """The guess box (1 to 6) that shows the cursor bar; None when none does (the focus is on
    "Check Guess")."""
    shot = session.screenshot()
    return next((box for box in range(1, 7) if cursor_cell(session, box, shot)), None)


def wait_typed(session, box):
    """Waits until a guess box holds five letters: the event loop takes one key hit a pass, so
    typing can run ahead of it; the cursor bar then stands in the sixth cell."""
    session.wait_equal(lambda: cursor_cell(session, box), 6, what=f"five letters in box {box}")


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


def check_guess(session):
    """A click on "Check Guess" as a player makes it: the button held for a moment. (A click
    that begins and ends between two passes of the event loop counts as well; the fast-click
    test covers that.)"""
    session.mouse_down(*CHECK_GUESS)
    time.sleep(0.08)  # how long a player holds the button, not a wait for the program
    session.mouse_up()
