"""End-to-end harness: runs a real program under a private X server and drives it like a player.

Needs python3-xlib (Debian's package; CMake runs the tests with an interpreter that has it).
One `Session` is one run of one program:

    with Session(program, data_files=[...]) as s:
        wid = s.wait_window("Zintra 3")      # a viewable window with a matching title
        s.wait_geometry(600, 400)            # every state the program reaches is waited for
        s.key("Return")                      # xdotool keys once the window has the focus
        s.set_clipboard("crane")             # xclip owns CLIPBOARD
        shot = s.wait_pixel(10, 10, (0, 128, 0))   # window pixels: shot.pixel(x, y) -> (r, g, b)
        s.close_window()                     # WM_DELETE_WINDOW, as a window manager's close
        status = s.wait_exit()

Every wait has a timeout and raises HarnessError with what it saw last; leaving the `with`
block ends the program (its whole process group), xclip and the X server, and removes the
temporary directory, also after a failure.
"""

import os
import platform
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import Xlib.display
import Xlib.error
import Xlib.ext.res
import Xlib.ext.xtest
import Xlib.protocol.event
import Xlib.Xatom
from Xlib import X


# The first line of a report of AddressSanitizer, LeakSanitizer, ThreadSanitizer or
# UndefinedBehaviorSanitizer.
SANITIZER_REPORT = re.compile(r"==\d+==ERROR: \w+Sanitizer|^WARNING: ThreadSanitizer|"
                              r"\bruntime error: ")


# The interpreter running the tests, which has python3-xlib (CMake chose it for that): the
# helper clients in this folder (clipboard owners, the window destroyer) run with it too.
XLIB_PYTHON = sys.executable


class HarnessError(Exception):
    pass


def program_path(variable):
    """The path of a program that CMake passed in the environment; None when the variable is
    not set (the program is not part of this build). A path that names no file is an error."""
    path = os.environ.get(variable, "")
    if not path:
        return None
    if not os.access(path, os.X_OK):
        raise HarnessError(f"{variable}={path} is not an executable file")
    return path


def data_dir():
    return os.environ.get("ZINTRA_DATA_DIR", "")


# ---- The X server ---------------------------------------------------------------------------

class XServer:
    """Xvfb on a free display number (-displayfd), its screen `depth` bits deep; `args` go to
    Xvfb as well (e.g. ("-extension", "GLX") for a server without OpenGL)."""

    def __init__(self, width=1280, height=1024, timeout=15, args=(), depth=24):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
             "-nolisten", "tcp", "-noreset", *args],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise HarnessError("Xvfb did not report a display")
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise HarnessError("Xvfb ended before reporting a display")
                number += chunk
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()

    def stop(self):
        stop_process(self.process)


def stop_process(process, group=True):
    if process is None or process.poll() is not None:
        return
    try:
        if group:
            os.killpg(process.pid, signal.SIGTERM)
        else:
            process.terminate()
        process.wait(3)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        pass
    if process.poll() is None:
        try:
            if group:
                os.killpg(process.pid, signal.SIGKILL)
            else:
                process.kill()
        except ProcessLookupError:
            pass
        process.wait(5)


# ---- The harness's own X client (python3-xlib) ---------------------------------------------

class XConnection:
    """The harness's connection to the X server, for what the command-line tools lack: atoms,
    the windows and their titles, geometry, the selection owner, the input focus, pointer
    input through XTEST, WM_DELETE_WINDOW, reading a window's pixels and windows of its own.
    Windows are passed and returned as numeric ids."""

    def __init__(self, display):
        try:
            self.display = Xlib.display.Display(display)
        except (Xlib.error.DisplayError, Xlib.error.ConnectionClosedError) as e:
            raise HarnessError(f"cannot connect to the X server {display}: {e}") from None
        self._root = self.display.screen().root
        self.root = self._root.id
        self.image_byte_order = self.display.display.info.image_byte_order
        self.pixmap_formats = {f.depth: (f.bits_per_pixel, f.scanline_pad)
                               for f in self.display.display.info.pixmap_formats}

    def close(self):
        try:
            self.display.close()
        except (Xlib.error.ConnectionClosedError, OSError):
            pass

    def _window(self, window):
        return self.display.create_resource_object("window", window)

    def _checked(self, what, request, *args, **kwargs):
        """Sends a request that has no reply and waits until the server has handled it, so that
        its error surfaces here as a HarnessError."""
        catch = Xlib.error.CatchError()
        request(*args, onerror=catch, **kwargs)
        self.display.sync()
        if catch.get_error() is not None:
            raise HarnessError(f"{what}: {catch.get_error()}")

    def sync(self):
        """Returns once the server has handled every request sent so far."""
        self.display.sync()

    def atom(self, name):
        return self.display.get_atom(name)

    # ---- Windows ----
    def windows(self):
        """Every viewable window under the root, parents before their children."""
        found = []
        pending = [self._root]
        while pending:
            try:
                children = pending.pop(0).query_tree().children
            except Xlib.error.XError:
                continue  # destroyed meanwhile
            for child in children:
                try:
                    viewable = child.get_attributes().map_state == X.IsViewable
                except Xlib.error.XError:
                    continue
                if viewable:
                    found.append(child.id)
                    pending.append(child)
        return found

    def windows_of_process(self, pid):
        """The windows directly under the root, mapped or not, that any display connection of
        process `pid` made (the X-Resource extension tells each connection's process)."""
        if not self.display.has_extension("X-Resource"):
            raise HarnessError("the X server has no X-Resource extension")
        def of_process(client):
            ids = self.display.res_query_client_ids(
                [{"client": client.resource_base, "mask": Xlib.ext.res.LocalClientPIDMask}]).ids
            return any(list(i.value) == [pid] for i in ids)
        clients = [c for c in self.display.res_query_clients().clients if of_process(c)]
        return [w.id for w in self._root.query_tree().children
                if any(w.id & ~c.resource_mask == c.resource_base for c in clients)]

    def title(self, window):
        """The window's title (_NET_WM_NAME, else WM_NAME); None when it has none or is gone."""
        w = self._window(window)
        try:
            for name in (self.atom("_NET_WM_NAME"), Xlib.Xatom.WM_NAME):
                text = w.get_full_text_property(name)
                if text:
                    return text if isinstance(text, str) else text.decode(errors="replace")
        except Xlib.error.XError:
            pass
        return None

    def process_id(self, window):
        """The process id the window names (_NET_WM_PID); None when it names none."""
        try:
            prop = self._window(window).get_full_property(self.atom("_NET_WM_PID"),
                                                          Xlib.Xatom.CARDINAL)
        except Xlib.error.XError:
            return None
        return int(prop.value[0]) if prop is not None and len(prop.value) else None

    def viewable(self, window):
        try:
            return self._window(window).get_attributes().map_state == X.IsViewable
        except Xlib.error.XError:
            return False

    def geometry(self, window):
        """(x, y, width, height) of the window, x and y on the root window."""
        w = self._window(window)
        try:
            size = w.get_geometry()
            place = self._root.translate_coords(w, 0, 0)
        except Xlib.error.XError as e:
            raise HarnessError(f"no geometry of window {window:#x}: {e}") from None
        return place.x, place.y, size.width, size.height

    def resize_window(self, window, width, height):
        self._checked("resizing the window", self._window(window).configure,
                      width=width, height=height)

    def create_window(self, x=0, y=0, width=1, height=1, background=None):
        """A new unmapped window of this client; `background` a pixel value to fill it with."""
        extra = {} if background is None else {"background_pixel": background}
        catch = Xlib.error.CatchError()
        window = self._root.create_window(x, y, width, height, 0, X.CopyFromParent,
                                          X.InputOutput, X.CopyFromParent, onerror=catch,
                                          **extra)
        self.display.sync()
        if catch.get_error() is not None:
            raise HarnessError(f"creating a window: {catch.get_error()}")
        return window.id

    def map_window(self, window):
        self._checked("mapping a window", self._window(window).map)

    def destroy_window(self, window):
        self._checked("destroying a window", self._window(window).destroy)

    def send_delete_window(self, window):
        """What a window manager's close button sends: WM_DELETE_WINDOW."""
        message = Xlib.protocol.event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self._checked("sending WM_DELETE_WINDOW", self._window(window).send_event, message)

    # ---- Selections ----
    def selection_owner(self, selection="CLIPBOARD"):
        owner = self.display.get_selection_owner(self.atom(selection))
        return owner if isinstance(owner, int) else owner.id

    def set_selection_owner(self, window, selection="CLIPBOARD"):
        """Makes the window (0: none) the owner of the selection."""
        self._checked("setting the selection owner", self._window(window).set_selection_owner,
                      self.atom(selection), X.CurrentTime)

    def own_selection_silently(self, selection="CLIPBOARD"):
        """Takes the selection with a window that never answers a request for it."""
        self.set_selection_owner(self.create_window(), selection)

    # ---- Input ----
    def input_focus(self):
        focus = self.display.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def set_input_focus(self, window):
        self._checked(f"focusing window {window:#x}", self._window(window).set_input_focus,
                      X.RevertToParent, X.CurrentTime)

    def set_key_repeat(self, on):
        """Turns the server's repetition of held keys on or off (for every client)."""
        self._checked("setting key repetition", self.display.change_keyboard_control,
                      auto_repeat_mode=X.AutoRepeatModeOn if on else X.AutoRepeatModeOff)

    def _fake(self, event_type, detail=0, **place):
        if not self.display.has_extension("XTEST"):
            raise HarnessError("the X server has no XTEST extension")
        Xlib.ext.xtest.fake_input(self.display, event_type, detail, **place)

    def move_pointer(self, window, x, y):
        """Moves the pointer to pixel (x, y) of the window, as a mouse would."""
        left, top, _, _ = self.geometry(window)
        self._fake(X.MotionNotify, 0, root=self.root, x=left + x, y=top + y)
        self.display.sync()

    def button(self, button, press):
        self._fake(X.ButtonPress if press else X.ButtonRelease, button)
        self.display.sync()

    def keycode(self, keysym):
        """The key code of a keysym (a value of Xlib.XK, e.g. 0x20 for space)."""
        code = self.display.keysym_to_keycode(keysym)
        if not code:
            raise HarnessError(f"no keycode for keysym {keysym:#x}")
        return code

    def fake_key(self, keycode, press):
        """Presses or lets go a key through XTEST (not waiting for the server)."""
        self._fake(X.KeyPress if press else X.KeyRelease, keycode)
        self.display.flush()

    # ---- Pixels ----
    def window_image(self, window, box=None):
        """The window's pixels (or those of the box (x, y, width, height)) as an Image; None
        while they cannot be read (the window is not viewable, or it is changing its size and
        the box is no longer inside it)."""
        w = self._window(window)
        try:
            if box is None:
                size = w.get_geometry()
                box = (0, 0, size.width, size.height)
            reply = w.get_image(*box, X.ZPixmap, 0xFFFFFFFF)
        except Xlib.error.BadMatch:
            return None
        except Xlib.error.XError as e:
            raise HarnessError(f"cannot read window {window:#x}: {e}") from None
        bpp = self.pixmap_formats.get(reply.depth, (32, 32))[0]
        if bpp != 32:
            raise HarnessError(f"unsupported pixel format: depth {reply.depth}, {bpp} bits")
        return Image(box[2], box[3], reply.data, little_endian=self.image_byte_order == 0)

    def pixel(self, window, x, y):
        """(r, g, b) of one window pixel; None while it cannot be read."""
        image = self.window_image(window, (x, y, 1, 1))
        return None if image is None else image.pixel(0, 0)


class Image:
    """A screenshot: pixel(x, y) gives (r, g, b), or None outside the picture (a window that
    does not have its size yet)."""

    def __init__(self, width, height, data, little_endian=True):
        self.width = width
        self.height = height
        self.data = data
        self.little_endian = little_endian

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 4
        b = self.data[i:i + 4]
        if self.little_endian:
            return b[2], b[1], b[0]
        return b[1], b[2], b[3]

    def count(self, color, box=None):
        """How many pixels of the box (x, y, width, height) have exactly this colour."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                   if self.pixel(x, y) == color)

    def differs(self, color, box):
        """Whether any pixel of the box (x, y, width, height) has another colour."""
        x0, y0, w, h = box
        return any(self.pixel(x, y) != color for y in range(y0, y0 + h) for x in range(x0, x0 + w))

    def write_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height))
            f.write(bytes(c for y in range(self.height) for x in range(self.width)
                          for c in self.pixel(x, y)))


# ---- One program run -------------------------------------------------------------------------

RECORDER = """#!/bin/sh
# Records the arguments the desktop's opener passes: one file per call, each argument
# NUL-terminated. The file gets its final name only once it is complete.
f=$(mktemp "{dir}/partial.XXXXXX")
for a in "$@"; do printf '%s\\0' "$a" >> "$f"; done
mv "$f" "{log}.${{f##*.}}"
"""

# Variables by which xdg-open would pick a desktop environment's own opener.
DESKTOP_VARIABLES = ("XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                     "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                     "BROWSER", "WAYLAND_DISPLAY")


# What SDL's disk audio output writes: the program's own format, 16-bit mono at 44100 Hz.
SOUND_FORMAT = ("-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "1")
SOUND_BYTES_PER_SECOND = 44100 * 2


class Session:
    """Runs `program` in a fresh temporary directory under a private X server.

    data_files: files copied into the directory (the program's current directory).
    extra_env: variables set for the program and the tools on top of the session's own.
    xvfb_args: further arguments of the session's Xvfb; depth: its screen's colour depth.
    unread_stderr: the program's standard error is a pipe that nobody reads (closed at the
    other end), so `errors` stays empty.
    The environment sends sound to a file of raw samples (SDL's disk audio output) and makes the
    desktop's text/plain handler a script that records its arguments.
    """

    def __init__(self, program, data_files=(), args=(), extra_env=None, timeout=20,
                 xvfb_args=(), depth=24, unread_stderr=False):
        self.timeout = timeout
        self.program = program
        self.process = None
        self.xclip = None
        self._xclip_owner = 0
        self.x = None
        self.conn = None
        self.window = None
        self.lines = []          # program's standard output, line by line
        self.errors = []         # program's standard error, line by line
        self._cond = threading.Condition()
        self._readers = []
        self._cleaned = False
        self.dir = tempfile.mkdtemp(prefix="zintra-e2e-")
        try:
            self.run_dir = os.path.join(self.dir, "run")
            os.mkdir(self.run_dir)
            for f in data_files:
                shutil.copy(f, self.run_dir)
            self.x = XServer(args=xvfb_args, depth=depth)
            self.conn = XConnection(self.x.display)
            self.key_repeat(False)
            self.env = self._environment()
            self.env.update(extra_env or {})
            program_env = dict(self.env)
            for name, value in self._before_program().items():
                if value is None:
                    program_env.pop(name, None)
                else:
                    program_env[name] = value
            stderr = subprocess.PIPE
            if unread_stderr:
                read_end, stderr = os.pipe()
                os.close(read_end)
            try:
                self.process = subprocess.Popen(
                    [program, *args], cwd=self.run_dir, env=program_env, stdin=subprocess.DEVNULL,
                    stdout=subprocess.PIPE, stderr=stderr, start_new_session=True)
            finally:
                if unread_stderr:
                    os.close(stderr)
            streams = [(self.process.stdout, self.lines)]
            if self.process.stderr is not None:
                streams.append((self.process.stderr, self.errors))
            self._readers = [
                threading.Thread(target=self._collect, args=(stream, sink), daemon=True)
                for stream, sink in streams]
            for reader in self._readers:
                reader.start()
        except BaseException:
            self.cleanup()
            raise

    def _before_program(self):
        """Called once the X server runs, before the program starts: what the program's
        environment has besides the tools' (a variable set to None is removed)."""
        return {}

    def _environment(self):
        env = {k: v for k, v in os.environ.items() if k not in DESKTOP_VARIABLES}
        env["DISPLAY"] = self.x.display
        env.pop("XAUTHORITY", None)
        config = os.path.join(self.dir, "config")
        share = os.path.join(self.dir, "share")
        os.makedirs(config)
        os.makedirs(os.path.join(share, "applications"))
        self.sound_file = os.path.join(self.dir, "sound.raw")
        self.opened_log = os.path.join(self.dir, "opened")
        recorder = os.path.join(self.dir, "record-open")
        with open(recorder, "w") as f:
            f.write(RECORDER.format(dir=self.dir, log=self.opened_log))
        os.chmod(recorder, 0o755)
        with open(os.path.join(share, "applications", "zintra-recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                    f"Exec={recorder} %f\nMimeType=text/plain;\n")
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ntext/plain=zintra-recorder.desktop\n")
        env.update({
            "HOME": self.dir,
            "XDG_CONFIG_HOME": config,
            "XDG_CONFIG_DIRS": config,
            "XDG_DATA_HOME": share,
            "XDG_DATA_DIRS": share,
            "SDL_AUDIODRIVER": "disk",
            "SDL_DISKAUDIOFILE": self.sound_file,
        })
        return env

    def _collect(self, stream, sink):
        for raw in stream:
            with self._cond:
                sink.append(raw.decode(errors="replace").rstrip("\n"))
                self._cond.notify_all()
        with self._cond:
            self._cond.notify_all()

    # ---- Lifetime ----
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            self.cleanup()
        except HarnessError:
            if exc[0] is None:
                raise
        return False

    def cleanup(self):
        if self._cleaned:
            return
        self._cleaned = True
        stop_process(self.process)
        for reader in self._readers:
            reader.join(5)
        if self.process is not None:
            self.process.stdout.close()
            if self.process.stderr is not None:
                self.process.stderr.close()
        stop_process(self.xclip, group=False)
        if self.conn is not None:
            self.conn.close()
        if self.x is not None:
            self.x.stop()
        shutil.rmtree(self.dir, ignore_errors=True)
        report = self.sanitizer_report()
        if report:
            raise HarnessError("the program's sanitizer reported:\n" + "\n".join(report))

    def sanitizer_report(self):
        """A sanitizer's report on the program's standard error (the AddressSanitizer,
        UndefinedBehaviorSanitizer and ThreadSanitizer builds): its first 60 lines, [] when
        there is none. `cleanup()` raises when there is one, so every test fails on it."""
        with self._cond:
            errors = list(self.errors)
        first = next((i for i, line in enumerate(errors) if SANITIZER_REPORT.search(line)), None)
        return [] if first is None else errors[first:first + 60]

    # ---- Waiting ----
    def _tool(self, *args, timeout=None):
        """Runs an X command-line tool on the session's display; its standard output."""
        try:
            result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                    capture_output=True, timeout=timeout or self.timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{args[0]} did not end within {timeout or self.timeout} s: "
                               f"{' '.join(args)}") from None
        if result.returncode != 0:
            raise HarnessError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def _timed_out(self, what, timeout, last):
        return HarnessError(f"timed out after {timeout} s waiting for {what}; last seen: {last}; "
                            f"program {self._state()}; stderr: {self.errors[-10:]}")

    def _state(self):
        if self.process is None:
            return "not started"
        status = self.process.poll()
        return "running" if status is None else f"ended with status {status}"

    def wait_for(self, observe, accept=bool, timeout=None, what="condition", describe=repr):
        """Observes a value again and again until accept(value) holds and returns that value.
        On time-out raises HarnessError naming `what` and describe(the last value seen)."""
        timeout = timeout or self.timeout
        deadline = time.monotonic() + timeout
        while True:
            value = observe()
            if accept(value):
                return value
            if time.monotonic() > deadline:
                raise self._timed_out(what, timeout, describe(value))
            time.sleep(0.02)

    def wait_until(self, condition, timeout=None, what="condition"):
        """Waits until condition() is true; returns its value."""
        return self.wait_for(condition, bool, timeout, what)

    def wait_equal(self, observe, expected, timeout=None, what=None):
        """Waits until observe() equals `expected` (a time-out names the last value seen)."""
        return self.wait_for(observe, lambda value: value == expected, timeout,
                             what or f"{expected!r}")

    def wait_window(self, name=None):
        """The program's window id: a viewable window by title (a regular expression), or else
        by process id (_NET_WM_PID). The title is the one the window has now: a title the
        program sets later needs another wait_window or wait_title."""
        def matches(window):
            if name:
                return re.search(name, self.conn.title(window) or "") is not None
            return self.conn.process_id(window) == self.process.pid

        def candidates():
            if self.process.poll() is not None:
                raise HarnessError(f"the program {self._state()} before its window "
                                   f"{name or ''} appeared; stderr: {self.errors[-10:]}")
            return [w for w in self.conn.windows() if matches(w)]

        found = self.wait_for(candidates, what=f"a window {name or 'of the program'}",
                              describe=lambda _: self._describe_windows())
        self.window = found[0]
        return self.window

    def _describe_windows(self):
        return [(f"{w:#x}", self.conn.title(w), self.conn.process_id(w))
                for w in self.conn.windows()] or "no window"

    def title(self):
        """The window's title now (None: it has none)."""
        return self.conn.title(self.window)

    def wait_title(self, pattern, timeout=None):
        """Waits until the window's title matches the regular expression; returns the title."""
        return self.wait_for(self.title, lambda t: t is not None and re.search(pattern, t),
                             timeout, f"a title matching {pattern!r}")

    def wait_geometry(self, width, height, x=None, y=None, timeout=None):
        """Waits until the window has this size (and, when given, this place on the screen);
        returns its geometry (x, y, width, height)."""
        def fits(g):
            return (g[2:] == (width, height) and (x is None or g[0] == x)
                    and (y is None or g[1] == y))
        place = "" if x is None and y is None else f" at ({x}, {y})"
        return self.wait_for(self.geometry, fits, timeout, f"the window {width}x{height}{place}")

    def wait_screenshot(self, accept, timeout=None, what="the picture", describe=None):
        """Waits for a screenshot for which accept(shot) holds and returns it. `describe`
        turns the last screenshot into what a time-out reports (its size by default)."""
        def summary(shot):
            text = f"a {shot.width}x{shot.height} picture"
            return f"{text}: {describe(shot)}" if describe else text
        return self.wait_for(self.screenshot, accept, timeout, what, summary)

    def wait_pixels(self, expected, timeout=None, what="the picture"):
        """Waits until every pixel {(x, y): (r, g, b)} has its colour; returns the screenshot.
        A time-out names the pixels that differed last."""
        def wrong(shot):
            return {xy: shot.pixel(*xy) for xy, color in expected.items()
                    if shot.pixel(*xy) != color}
        return self.wait_screenshot(lambda shot: not wrong(shot), timeout, what,
                                    lambda shot: f"differing pixels {wrong(shot)}")

    def wait_pixel(self, x, y, color, timeout=None, what=None):
        return self.wait_pixels({(x, y): color}, timeout, what or f"{color} at ({x}, {y})")

    def wait_line(self, pattern, timeout=None, start=0):
        """Waits for a line of standard output matching the pattern (from line `start` on);
        returns the match. The line index after it is in `self.next_line`."""
        return self._wait(self.lines, pattern, timeout, start)

    def wait_error_line(self, pattern, timeout=None, start=0):
        return self._wait(self.errors, pattern, timeout, start)

    def _wait(self, sink, pattern, timeout, start):
        regex = re.compile(pattern)
        deadline = time.monotonic() + (timeout or self.timeout)
        with self._cond:
            while True:
                for i in range(start, len(sink)):
                    m = regex.search(sink[i])
                    if m:
                        self.next_line = i + 1
                        return m
                left = deadline - time.monotonic()
                if left <= 0:
                    raise HarnessError(f"no line matching {pattern!r}; program {self._state()}; "
                                       f"output: {sink[-20:]}; stderr: {self.errors[-10:]}")
                self._cond.wait(min(left, 0.1))

    def wait_exit(self, timeout=None):
        """The program's exit status (raises when it runs on past the timeout). Its output
        is then complete in `lines` and `errors`, unless a process it started keeps the output
        open past the timeout."""
        deadline = time.monotonic() + (timeout or self.timeout)
        try:
            status = self.process.wait(timeout or self.timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"the program did not end; stderr: {self.errors[-10:]}") from None
        for reader in self._readers:
            reader.join(max(0.0, deadline - time.monotonic()))
        return status

    # ---- Input ----
    def focus(self):
        """Gives the keyboard focus to the program's window and waits until it has it."""
        self._focus_on(self.window)

    def _focus_on(self, window):
        self.conn.set_input_focus(window)
        self.wait_equal(self.conn.input_focus, window, what=f"the focus on window {window:#x}")

    def key(self, *keys, delay_ms=30):
        """xdotool key names: "a", "Return", "Tab", "shift+Tab", "Delete", "Left", "F1"..."""
        self.focus()
        self._tool("xdotool", "key", "--delay", str(delay_ms), *keys)

    def key_down(self, *keys):
        """Holds keys down (e.g. "shift") until key_up: a chord such as "shift+Tab" lets the
        modifier go at once, before a program that samples it once a frame may look."""
        self.focus()
        self._tool("xdotool", "keydown", *keys)

    def key_up(self, *keys, focus=True):
        """Lets keys go; focus=False leaves the focus where it is (in another window)."""
        if focus:
            self.focus()
        self._tool("xdotool", "keyup", *keys)

    def key_repeat(self, on):
        """Whether the X server repeats a held key. It is off at the start, so that a key held
        down (by key_down, or by xdotool between a press and its release) through a busy
        machine's pauses is pressed once."""
        self.conn.set_key_repeat(on)

    def type(self, text, delay_ms=12):
        self.focus()
        self._tool("xdotool", "type", "--delay", str(delay_ms), text)

    def click(self, x, y, button=1):
        """A click at window pixel (x, y): button 1 left, 3 right, 4/5 wheel away/towards."""
        self.mouse_down(x, y, button)
        self.mouse_up(button)

    def mouse_down(self, x, y, button=1):
        """Presses a mouse button at window pixel (x, y) and holds it until mouse_up."""
        self.focus()
        self.conn.move_pointer(self.window, x, y)
        self.conn.button(button, True)

    def mouse_up(self, button=1):
        self.conn.button(button, False)

    def resize_window(self, width, height):
        """Resizes the window from outside, as a player dragging its border would."""
        self.conn.resize_window(self.window, width, height)

    def cover_window(self):
        """Covers the whole window with another window, then takes that away again."""
        x, y, width, height = self.geometry()
        cover = self.conn.create_window(x, y, width, height, background=0)
        self.conn.map_window(cover)
        self.conn.destroy_window(cover)

    def focus_elsewhere(self):
        """Gives the keyboard focus to the root window: the program's window loses it."""
        self._focus_on(self.conn.root)

    def close_window(self):
        """What a window manager's close button does: WM_DELETE_WINDOW."""
        self.conn.send_delete_window(self.window)

    def destroy_window(self):
        """Destroys the window from another client (XDestroyWindow, as `xdotool windowclose`
        or a window manager's last resort does)."""
        self.conn.destroy_window(self.window)

    # ---- Clipboard ----
    def set_clipboard(self, data):
        """Makes xclip the CLIPBOARD owner with these bytes (or text)."""
        if isinstance(data, str):
            data = data.encode()
        self._stop_xclip()
        before = self.conn.selection_owner()
        self.xclip = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                      env=self.env, stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.xclip.stdin.write(data)
        self.xclip.stdin.close()

        def owner():
            if self.xclip.poll() is not None:
                raise HarnessError(f"xclip ended with status {self.xclip.returncode}")
            return self.conn.selection_owner()
        self._xclip_owner = self.wait_for(owner, lambda o: o not in (0, before),
                                          what="xclip to own CLIPBOARD")

    def _stop_xclip(self):
        """Ends xclip and waits until the server has let go its CLIPBOARD: a later xclip may
        get the same window id, so its ownership could not be told from this one's."""
        if self.xclip is None:
            return
        stop_process(self.xclip, group=False)
        self.xclip = None
        self.wait_until(lambda: self.conn.selection_owner() != self._xclip_owner,
                        what="the ended xclip to lose CLIPBOARD")

    def clear_clipboard(self):
        """No owner of CLIPBOARD at all."""
        self._stop_xclip()
        self.conn.set_selection_owner(0)
        self.wait_equal(self.conn.selection_owner, 0, what="CLIPBOARD without owner")

    def silent_clipboard_owner(self):
        """An owner of CLIPBOARD that never answers."""
        self.clear_clipboard()
        self.conn.own_selection_silently()

    def hold_clipboard_read(self, keysym):
        """Presses a key (an Xlib.XK keysym) that makes the program read the clipboard while
        the harness holds the X server (XGrabServer), and returns once the read waits for the
        server's first answer: a thread other than the program's first one waits in poll()
        without a time limit. The read asks the server for the owner before its own time limit
        starts, so it waits there for as long as the hold lasts, which is until the server
        ends: nothing else reaches the server meanwhile."""
        if platform.machine() != "x86_64":
            raise unittest.SkipTest("reading a thread's system call is done for x86-64 only")
        self.focus()
        code = self.conn.keycode(keysym)
        self.conn.display.grab_server()
        self.conn.fake_key(code, True)
        self.conn.fake_key(code, False)
        self.conn.sync()
        self.wait_until(lambda: self._threads_waiting_without_limit() - {self.process.pid},
                        what="the clipboard read to wait for the held X server")

    def _threads_waiting_without_limit(self):
        """The program's threads that wait in poll() with no time limit (as Xlib does for a
        reply)."""
        waiting = set()
        tasks = f"/proc/{self.process.pid}/task"
        for tid in os.listdir(tasks) if os.path.isdir(tasks) else ():
            try:
                with open(f"{tasks}/{tid}/syscall") as f:
                    call = f.read().split()
            except OSError:
                continue  # ended meanwhile
            # x86-64's poll is call 7; its third argument is the time limit, -1 for none.
            if call[:1] == ["7"] and int(call[3], 16) & 0xFFFFFFFF == 0xFFFFFFFF:
                waiting.add(int(tid))
        return waiting

    # ---- Observations ----
    def screenshot(self):
        """The window's pixels; while the window changes its size, the next readable ones."""
        return self.wait_for(lambda: self.conn.window_image(self.window),
                             lambda shot: shot is not None, what="a readable window")

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        return self.conn.geometry(self.window)

    def opened_documents(self):
        """The argument list of each call of the text/plain handler, oldest first."""
        prefix = os.path.basename(self.opened_log) + "."
        calls = []
        for name in os.listdir(self.dir):
            if name.startswith(prefix):
                path = os.path.join(self.dir, name)
                with open(path, "rb") as f:
                    args = [a.decode(errors="replace") for a in f.read().split(b"\0")[:-1]]
                calls.append((os.path.getmtime(path), args))
        return [args for _, args in sorted(calls)]

    def sound_bytes(self):
        """Bytes of sound written so far (silence included); 0 before the output has started."""
        try:
            return os.path.getsize(self.sound_file)
        except OSError:
            return 0

    def _samples(self, since=0):
        """The samples written so far from byte `since` on."""
        try:
            with open(self.sound_file, "rb") as f:
                f.seek(since - since % 2)
                data = f.read()
        except OSError:
            data = b""
        return memoryview(data[:len(data) // 2 * 2]).cast("h")

    def wait_tones_written(self, since=0):
        """Waits until the sound output holds, after its first `since` bytes (sound_bytes() at
        some moment), a sound and then 50 ms of silence: the output writes silence only when
        it has nothing left to play, so every tone queued before that silence is written
        whole."""
        quiet = int(0.05 * 44100)  # samples of silence, more than any tone has inside it

        def tone_then_silence():
            samples = self._samples(since)
            last = len(samples) - 1
            while last >= 0 and abs(samples[last]) <= 327:  # 1 % of full scale
                last -= 1
            return last >= 0 and len(samples) - 1 - last >= quiet
        self.wait_until(tone_then_silence, what="a tone written whole")

    def measure_sound(self, since=0):
        """(rough frequency in Hz, seconds) of what was played after the first `since` bytes,
        silence at both ends cut off (first channel); None when only silence was played. Call
        it after the program has ended, when the sound file is complete."""
        trimmed = os.path.join(self.dir, "trimmed.wav")
        source = os.path.join(self.dir, "measured.raw")
        with open(source, "wb") as f:
            f.write(self._samples(since).tobytes())
        subprocess.run(["sox", *SOUND_FORMAT, source, trimmed, "remix", "1",
                        "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%",
                        "reverse"],
                       check=True, capture_output=True, timeout=30)
        stat = subprocess.run(["sox", trimmed, "-n", "stat"], capture_output=True,
                              timeout=30).stderr.decode()
        length = re.search(r"Length \(seconds\):\s*([\d.]+)", stat)
        if not length or float(length.group(1)) == 0:
            return None
        frequency = re.search(r"Rough\s+frequency:\s*(-?\d+)", stat)
        return float(frequency.group(1)), float(length.group(1))
