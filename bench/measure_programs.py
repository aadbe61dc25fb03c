#!/usr/bin/python3
"""Measures the real programs under Xvfb, as a player runs them.

Run it with /usr/bin/python3: it speaks X through python3-xlib (Debian's package).

- start-up: the time from starting the process to its first screen fully in the window. For
  gui-zintra and zintra3 that is the rules screen (its title row and its last row of text,
  read from the window through GetImage); for the SDL2 floor program (bench-floor) its one
  frame, filled with a single colour. The programs' figures are compared with the floor's.
- board latency: from the key that leaves the windowed game's rules screen to the whole board
  in the window: the last letter tile, and the "Check Guess" button, the last control painted,
  with its caption.
- typing latency: from a letter key to that letter in gui-zintra's focused first guess box.
  Five letters a run, one after another into cells 1 to 5, each after a pause of random
  length (0.1 to 0.2 s, several frames of the event loop's 60 Hz schedule) from the letter
  before it showing, so that the keys fall at random phases of that schedule: pauses of one
  fixed length lock onto one phase and measure it only. A key waits for the loop's next pass,
  half a pass (8.3 ms) on average; the floor program runs passes on the same schedule, and its
  figure, from a key to the window filled with its other colour, is taken the same way (the
  same number of keys, the same pauses) in the same run.
- idle CPU: user + system time of the process over 10 s without input, for gui-zintra with the
  board shown and for zintra3 waiting for Enter, in percent of one core.
- message box CPU: the same for gui-zintra with a refusal's message box open and untouched (a
  word that is not in the word list, checked with a click on "Check Guess").
- peak resident memory: VmHWM of each program after its idle stretch, and beside it RssAnon,
  the program's own anonymous memory (VmHWM also counts the pages of shared libraries that the
  program has touched).

Keys go through the XTEST extension straight from this process; each clock starts just
before the key is sent, and the window is then read a few pixels at a time, about every half
millisecond. Every program run gets a fresh X server; the runs of the three programs take
turns, so that a change of the machine's load falls on all of them alike.

Prints one JSON object of lists, one value per run (typing: per key): floor_start_ms,
floor_key_ms, gui_start_ms, zintra3_start_ms, board_ms, key_ms, gui_idle_cpu, zintra3_idle_cpu, gui_rss_mb,
zintra3_rss_mb, gui_anon_mb, zintra3_anon_mb, gui_message_cpu.

Usage: measure_programs.py GUI_ZINTRA ZINTRA3 FLOOR DATA_DIR [--runs N] [--idle-runs N]
"""

import argparse
import contextlib
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display, error
from Xlib.ext import xtest
from Xlib.protocol import event

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
# The harness bounds each wait of a test by CTest's timeout for it; a measurement has none of its
# own (each wait here has TIMEOUT), so the X servers of a long run are never refused for time.
os.environ.setdefault("ZINTRA_E2E_TEST_SECONDS", str(7 * 24 * 3600))
from programs import stop_process  # noqa: E402
from x_server import XServer  # noqa: E402

TEXT = (200, 200, 200)           # the rules screen's text
TITLE_ROW = 7                    # text rows of 16 pixels, counted from 0
LAST_ROW = {"GUI Zintra": 15, "Zintra 3": 13}
RULES_WIDTH = 600
FLOOR_FILL = (0x20, 0x60, 0xA0)
FLOOR_KEY_FILL = (0xA0, 0x60, 0x20)   # the floor's other colour, after each key in turn
FLOOR_PROBES = ((0, 0), (1199, 0), (600, 340), (0, 679), (1199, 679))
BUTTON_FILL = (224, 224, 224)    # the "Check Guess" button, colour code 888
BUTTON_PROBE = (500, 100)        # inside the button, away from its caption
CAPTION_BOX = (380, 318, 200, 36)  # x, y, width, height: around the button's black caption
LAST_TILE = (1125, 615)          # inside the last letter tile, away from its letter
CURSOR_BAR = (136, 136, 136)
CELL_X, CELL_SPAN = 24, 29       # the first guess box: where its cells start, their width
LETTER_BAND = (45, 85)           # rows of the box that its letters cover
LETTERS = "crane"
CHECK_GUESS = (500, 300)         # inside the "Check Guess" button
NOT_A_WORD = "q"                 # typed over the last letter: "cranq" is refused
MESSAGE_TITLE_ROW = (225, 225, 255)
MESSAGE_PROBE = (362, 318)       # on the title row of a one-line message box
IDLE_SECONDS = 10.0
TIMEOUT = 30.0
TICKS = os.sysconf("SC_CLK_TCK")


class MeasureError(Exception):
    pass


# ---- One program under its own X server ------------------------------------------------------

OPENER = """#!/bin/sh
# Stands in for the desktop's opener: notes that a document was opened.
touch "{mark}"
"""


class ProgramRun:
    """Starts `program` in a fresh directory with the data files, on a fresh X server. Sound
    goes to SDL's dummy audio output; documents "opened" through xdg-open only leave a mark."""

    def __init__(self, program, data_files=()):
        self.process = None
        self.server = None
        self.conn = None
        self.window = None
        self.dir = tempfile.mkdtemp(prefix="zintra-bench-")
        try:
            run_dir = os.path.join(self.dir, "run")
            bin_dir = os.path.join(self.dir, "bin")
            os.mkdir(run_dir)
            os.mkdir(bin_dir)
            for f in data_files:
                shutil.copy(f, run_dir)
            self.opened_mark = os.path.join(self.dir, "opened")
            opener = os.path.join(bin_dir, "xdg-open")
            with open(opener, "w") as f:
                f.write(OPENER.format(mark=self.opened_mark))
            os.chmod(opener, 0o755)
            self.server = XServer()
            self.conn = display.Display(self.server.display)
            env = dict(os.environ)
            env.update({"DISPLAY": self.server.display, "HOME": self.dir,
                        "XDG_CONFIG_HOME": os.path.join(self.dir, "config"),
                        "XDG_DATA_HOME": os.path.join(self.dir, "share"),
                        "SDL_AUDIODRIVER": "dummy",
                        "PATH": bin_dir + os.pathsep + env.get("PATH", "")})
            env.pop("XAUTHORITY", None)
            self.log = open(os.path.join(self.dir, "log"), "w+b")
            self.started = time.monotonic()
            self.process = subprocess.Popen([program], cwd=run_dir, env=env,
                                            stdin=subprocess.DEVNULL, stdout=self.log,
                                            stderr=self.log, start_new_session=True)
        except BaseException:
            self.close()
            raise

    def close(self):
        """Ends the program (its process group) and the X server, and removes the directory."""
        stop_process(self.process)
        if self.conn is not None:
            self.conn.close()
            self.conn = None
        if self.server is not None:
            self.server.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def fail(self, what):
        self.log.flush()
        self.log.seek(0)
        output = self.log.read()[-2000:].decode(errors="replace")
        raise MeasureError(f"{what} within {TIMEOUT:g} s; the program wrote: {output!r}")

    def wait_until(self, condition, what, poll=0.0005):
        """Polls until `condition()` holds; the time it held."""
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.fail(f"no {what}")
            time.sleep(poll)
        return time.monotonic()

    # ---- The window ----
    def find_window(self, title):
        """The viewable top-level window of that title, or None."""
        for w in self.conn.screen().root.query_tree().children:
            try:
                if w.get_wm_name() == title and w.get_attributes().map_state == X.IsViewable:
                    return w
            except error.XError:
                pass   # gone meanwhile
        return None

    def wait_window(self, title):
        self.wait_until(lambda: self.find_window(title) is not None, f"window {title!r}")
        self.window = self.find_window(title)
        return self.window

    def image(self, x, y, width, height):
        """The window's pixels in that box as the server sends them, 4 bytes a pixel; None
        while the window does not cover the box."""
        try:
            image = self.window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        except error.XError:
            return None
        if len(image.data) < width * height * 4:
            raise MeasureError(f"unsupported pixel format: depth {image.depth}")
        return image.data

    def pixel(self, x, y):
        """(r, g, b) of one window pixel; None while the window does not reach it."""
        b = self.image(x, y, 1, 1)
        if b is None:
            return None
        return (b[2], b[1], b[0]) if self.little_endian() else (b[1], b[2], b[3])

    def little_endian(self):
        return self.conn.display.info.image_byte_order == X.LSBFirst

    def rows_have(self, y, height, colour, width):
        """Whether some pixel of the rows y..y+height-1 (from x 0 to width-1) has the colour."""
        data = self.image(0, y, width, height)
        if data is None:
            return False
        r, g, b = colour
        want, offset = (bytes((b, g, r)), 0) if self.little_endian() else (bytes((r, g, b)), 1)
        at = data.find(want)
        while at >= 0:
            if at % 4 == offset:
                return True
            at = data.find(want, at + 1)
        return False

    # ---- Input ----
    def focus(self):
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.conn.sync()

    def key(self, name):
        """Presses and releases a key through XTEST; returns once the server has both."""
        code = self.conn.keysym_to_keycode(XK.string_to_keysym(name))
        if code == 0:
            raise MeasureError(f"no keycode for {name!r}")
        xtest.fake_input(self.conn, X.KeyPress, code)
        xtest.fake_input(self.conn, X.KeyRelease, code)
        self.conn.sync()

    def click(self, x, y):
        """A left click at window pixel (x, y), the button held for a moment as a player holds
        it."""
        place = self.window.translate_coords(self.conn.screen().root, x, y)
        xtest.fake_input(self.conn, X.MotionNotify, x=place.x, y=place.y)
        xtest.fake_input(self.conn, X.ButtonPress, 1)
        self.conn.sync()
        time.sleep(0.08)
        xtest.fake_input(self.conn, X.ButtonRelease, 1)
        self.conn.sync()

    def close_window(self):
        """WM_DELETE_WINDOW, as a window manager's close button; then waits for the exit."""
        protocols = self.conn.intern_atom("WM_PROTOCOLS")
        delete = self.conn.intern_atom("WM_DELETE_WINDOW")
        message = event.ClientMessage(window=self.window, client_type=protocols,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(message)
        self.conn.sync()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.fail("exit after the window was closed")


# ---- /proc ----------------------------------------------------------------------------------

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS   # utime, stime


def status_mb(pid, field):
    """A memory line of /proc/PID/status (VmHWM: peak resident; RssAnon: the process's own
    anonymous pages now, without the shared libraries' pages) in MB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def cpu_percent(pid):
    """CPU use of the process over IDLE_SECONDS, in percent of one core, after a second for
    the work of the step before to finish."""
    time.sleep(1.0)
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(IDLE_SECONDS)
    used, elapsed = cpu_seconds(pid) - start_cpu, time.monotonic() - start
    return 100.0 * used / elapsed


def idle_and_memory(pid):
    return {"idle_cpu": cpu_percent(pid), "rss_mb": status_mb(pid, "VmHWM"),
            "anon_mb": status_mb(pid, "RssAnon")}


# ---- The runs -------------------------------------------------------------------------------

def rules_screen_shown(run, title):
    """Both the title row and the last text row of the rules screen are in the window."""
    return all(run.rows_have(16 * row, 16, TEXT, RULES_WIDTH)
               for row in (LAST_ROW[title], TITLE_ROW))


def start_to_rules_screen(run, title):
    run.wait_window(title)
    shown = run.wait_until(lambda: rules_screen_shown(run, title), "rules screen")
    return 1000.0 * (shown - run.started)


def board_shown(run):
    """The last tile (of the button's colour too), the button and its black caption are in the
    window."""
    if run.pixel(*LAST_TILE) != BUTTON_FILL or run.pixel(*BUTTON_PROBE) != BUTTON_FILL:
        return False
    data = run.image(*CAPTION_BOX)
    return data is not None and any(data[i:i + 3] == b"\0\0\0" for i in range(0, len(data), 4))


def letter_cell(cell):
    """The box (x, y, width, height) inside a cell of the first guess box that its letter
    covers, without the cursor bar's columns."""
    x = CELL_X + CELL_SPAN * (cell - 1) + 3
    return x, LETTER_BAND[0], CELL_SPAN - 5, LETTER_BAND[1] - LETTER_BAND[0]


def key_pause():
    """The pause before a measured key: a random phase of the 60 Hz pass schedule."""
    time.sleep(random.uniform(0.1, 0.2))


def floor_run(program):
    with contextlib.closing(ProgramRun(program)) as run:
        run.wait_window("Bench floor")
        shown = run.wait_until(lambda: all(run.pixel(x, y) == FLOOR_FILL
                                           for x, y in FLOOR_PROBES), "first frame")
        result = {"start_ms": 1000.0 * (shown - run.started), "key_ms": []}
        run.focus()
        fills = (FLOOR_KEY_FILL, FLOOR_FILL)
        for i, _ in enumerate(LETTERS):
            key_pause()
            start = time.monotonic()
            run.key("space")
            shown = run.wait_until(lambda: run.pixel(*FLOOR_PROBES[2]) == fills[i % 2],
                                   "frame after a key")
            result["key_ms"].append(1000.0 * (shown - start))
        run.close_window()
    return result


def gui_run(program, data_dir, measure_idle):
    result = {"key_ms": []}
    words = [os.path.join(data_dir, "5l_words.txt")]
    with contextlib.closing(ProgramRun(program, words)) as run:
        result["start_ms"] = start_to_rules_screen(run, "GUI Zintra")
        run.focus()
        time.sleep(0.2)
        start = time.monotonic()
        run.key("space")
        shown = run.wait_until(lambda: board_shown(run), "board")
        result["board_ms"] = 1000.0 * (shown - start)

        # The first guess box takes the focus: its cursor bar stands in cell 1.
        time.sleep(0.1)
        run.key("Tab")
        run.wait_until(lambda: run.pixel(CELL_X, 80) == CURSOR_BAR, "focus in the first box")
        for cell, letter in enumerate(LETTERS, start=1):
            key_pause()
            box = letter_cell(cell)
            before = run.image(*box)
            if before is None:
                raise MeasureError("the first guess box is not in the window")
            start = time.monotonic()
            run.key(letter)
            shown = run.wait_until(lambda: run.image(*box) != before, f"letter {letter}")
            result["key_ms"].append(1000.0 * (shown - start))
        if measure_idle:
            result.update(idle_and_memory(run.process.pid))
            # A word the game refuses: its message box stays open, untouched.
            run.key("BackSpace")
            run.key(NOT_A_WORD)
            time.sleep(0.1)   # both keys worked off, one key hit a pass
            run.click(*CHECK_GUESS)
            run.wait_until(lambda: run.pixel(*MESSAGE_PROBE) == MESSAGE_TITLE_ROW,
                           "the refusal's message box")
            result["message_cpu"] = cpu_percent(run.process.pid)
        run.close_window()
    return result


def clipboard_run(program, data_dir, measure_idle):
    files = [os.path.join(data_dir, f) for f in ("5l_words.txt", "5 Letter Words Z3.txt")]
    files = [f for f in files if os.path.exists(f)]
    with contextlib.closing(ProgramRun(program, files)) as run:
        result = {"start_ms": start_to_rules_screen(run, "Zintra 3")}
        if measure_idle:
            # After the rules screen the game opens its word file for the player's editor and
            # then waits for Enter.
            run.focus()
            run.key("space")
            run.wait_until(lambda: os.path.exists(run.opened_mark), "word file opened",
                           poll=0.01)
            result.update(idle_and_memory(run.process.pid))
        run.close_window()
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("gui_zintra")
    parser.add_argument("zintra3")
    parser.add_argument("floor")
    parser.add_argument("data_dir")
    parser.add_argument("--runs", type=int, default=5, help="start-up and latency runs")
    parser.add_argument("--idle-runs", type=int, default=3, help="idle CPU and memory runs")
    args = parser.parse_args()
    gui_zintra, zintra3, floor, data_dir = (os.path.abspath(p) for p in (
        args.gui_zintra, args.zintra3, args.floor, args.data_dir))

    out = {k: [] for k in ("floor_start_ms", "floor_key_ms", "gui_start_ms", "zintra3_start_ms", "board_ms",
                           "key_ms", "gui_idle_cpu", "zintra3_idle_cpu", "gui_rss_mb",
                           "zintra3_rss_mb", "gui_anon_mb", "zintra3_anon_mb",
                           "gui_message_cpu")}
    for i in range(max(args.runs, args.idle_runs)):
        idle = i < args.idle_runs
        r = floor_run(floor)
        out["floor_start_ms"].append(r["start_ms"])
        out["floor_key_ms"].extend(r["key_ms"])
        r = gui_run(gui_zintra, data_dir, idle)
        out["gui_start_ms"].append(r["start_ms"])
        out["board_ms"].append(r["board_ms"])
        out["key_ms"].extend(r["key_ms"])
        for name in ("idle_cpu", "rss_mb", "anon_mb", "message_cpu"):
            if name in r:
                out["gui_" + name].append(r[name])
        r = clipboard_run(zintra3, data_dir, idle)
        out["zintra3_start_ms"].append(r["start_ms"])
        for name in ("idle_cpu", "rss_mb", "anon_mb"):
            if name in r:
                out["zintra3_" + name].append(r[name])
    json.dump(out, sys.stdout)
    print()


if __name__ == "__main__":
    main()
