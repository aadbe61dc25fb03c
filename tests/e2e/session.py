"""One run of one program under a private X server, driven like a player:

    with Session(program, data_files=[...]) as s:
        s.wait_window("^Zintra 3$")          # a viewable window with a matching title
        s.wait_geometry(600, 400)            # every state the program reaches is waited for
        s.key("Return")                      # xdotool keys once the window has the focus
        s.set_clipboard("crane")             # xclip owns CLIPBOARD
        shot = s.wait_pixel(10, 10, (0, 128, 0))   # window pixels: shot.pixel(x, y) -> (r, g, b)
        s.close_window()                     # WM_DELETE_WINDOW, as a window manager's close
        status = s.wait_exit()

A wait gives up at the test's deadline (programs.test_deadline) and raises HarnessError with
what it saw last; a wait given a `timeout` holds the program to a promise of promptness.
Leaving the `with` block ends the program (its whole process group), xclip and the X server,
and removes the temporary directory, also after a failure."""

import os
import platform
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

from opener import RecordingOpener
from programs import HarnessError, seconds_left, stop_process, test_deadline
from sound import SoundFile
from x_client import XConnection
from x_server import XServer

# The first line of a report of AddressSanitizer, LeakSanitizer, ThreadSanitizer or
# UndefinedBehaviorSanitizer.
SANITIZER_REPORT = re.compile(r"==\d+==ERROR: \w+Sanitizer|^WARNING: ThreadSanitizer|"
                              r"\bruntime error: ")

# Lines on standard error that libraries write, not the program.
LIBRARY_LINES = ("CRITICAL:",)

# The program ends within 200 ms of its window's end (closed, destroyed, or the display lost):
# it waits that long for its program thread and then ends anyway. A test that holds it to
# that allows a margin for a machine whose cores are all busy twice over and for a
# sanitizer's work at the end of the process.
END_PROMISE_SECONDS = 0.2
END_MARGIN_SECONDS = 15

# The name of the thread that runs the program's own code (the runtime names it).
PROGRAM_THREAD = "program"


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

    def __init__(self, program, data_files=(), args=(), extra_env=None, xvfb_args=(), depth=24,
                 unread_stderr=False):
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
            self.opener = RecordingOpener(self.dir)
            self.sound = SoundFile(os.path.join(self.dir, "sound.raw"))
            self.env = self.opener.environment(os.environ)
            self.env["DISPLAY"] = self.x.display
            self.env.pop("XAUTHORITY", None)
            self.env.update(self.sound.environment())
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

    def program_errors(self):
        """Standard error's lines, less those of libraries that the program does not write."""
        with self._cond:
            return [e for e in self.errors if not e.startswith(LIBRARY_LINES)]

    # ---- Waiting ----
    def _tool(self, *args):
        """Runs an X command-line tool on the session's display; its standard output."""
        try:
            result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                    capture_output=True, timeout=seconds_left())
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{args[0]} did not end by the test's deadline: "
                               f"{' '.join(args)}") from None
        if result.returncode != 0:
            raise HarnessError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def _deadline(self, timeout):
        return test_deadline() if timeout is None else time.monotonic() + timeout

    def _timed_out(self, what, timeout, last, promise=None):
        when = "by the test's deadline" if timeout is None else f"within {timeout} s"
        if promise:
            when += f", which the program promises: {promise}"
        return HarnessError(f"gave up waiting for {what} {when}; last seen: {last}; "
                            f"program {self._state()}; stderr: {self.errors[-10:]}")

    def _state(self):
        if self.process is None:
            return "not started"
        status = self.process.poll()
        return "running" if status is None else f"ended with status {status}"

    def wait_for(self, observe, accept=bool, timeout=None, what="condition", describe=repr):
        """Observes a value again and again until accept(value) holds and returns that value.
        Gives up at the test's deadline, or after `timeout` seconds where the program promises
        promptness, raising HarnessError naming `what` and describe(the last value seen)."""
        deadline = self._deadline(timeout)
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

    def wait_title(self, pattern):
        """Waits until the window's title matches the regular expression; returns the title."""
        return self.wait_for(self.title, lambda t: t is not None and re.search(pattern, t),
                             what=f"a title matching {pattern!r}")

    def wait_geometry(self, width, height, x=None, y=None):
        """Waits until the window has this size (and, when given, this place on the screen);
        returns its geometry (x, y, width, height)."""
        def fits(g):
            return (g[2:] == (width, height) and (x is None or g[0] == x)
                    and (y is None or g[1] == y))
        place = "" if x is None and y is None else f" at ({x}, {y})"
        return self.wait_for(self.geometry, fits, what=f"the window {width}x{height}{place}")

    def wait_screenshot(self, accept, what="the picture", describe=None):
        """Waits for a screenshot for which accept(shot) holds and returns it. `describe`
        turns the last screenshot into what a time-out reports (its size by default)."""
        def summary(shot):
            text = f"a {shot.width}x{shot.height} picture"
            return f"{text}: {describe(shot)}" if describe else text
        return self.wait_for(self.screenshot, accept, what=what, describe=summary)

    def wait_pixels(self, expected, what="the picture"):
        """Waits until every pixel {(x, y): (r, g, b)} has its colour; returns the screenshot.
        A time-out names the pixels that differed last."""
        def wrong(shot):
            return {xy: shot.pixel(*xy) for xy, color in expected.items()
                    if shot.pixel(*xy) != color}
        return self.wait_screenshot(lambda shot: not wrong(shot), what,
                                    lambda shot: f"differing pixels {wrong(shot)}")

    def wait_pixel(self, x, y, color, what=None):
        return self.wait_pixels({(x, y): color}, what or f"{color} at ({x}, {y})")

    def wait_line(self, pattern, timeout=None, start=0, promise=None):
        """Waits for a line of standard output matching the pattern (from line `start` on);
        returns the match. The line index after it is in `self.next_line`. A `timeout` holds
        the program to a promise of promptness that `promise` states."""
        return self._wait(self.lines, pattern, timeout, start, promise)

    def wait_error_line(self, pattern, timeout=None, start=0, promise=None):
        return self._wait(self.errors, pattern, timeout, start, promise)

    def _wait(self, sink, pattern, timeout, start, promise):
        regex = re.compile(pattern)
        deadline = self._deadline(timeout)
        with self._cond:
            while True:
                for i in range(start, len(sink)):
                    m = regex.search(sink[i])
                    if m:
                        self.next_line = i + 1
                        return m
                left = deadline - time.monotonic()
                if left <= 0:
                    raise self._timed_out(f"a line matching {pattern!r}", timeout, sink[-20:],
                                         promise)
                self._cond.wait(min(left, 0.1))

    def wait_exit(self, timeout=None, promise=None):
        """The program's exit status, its output then complete in `lines` and `errors` (unless
        a process it started keeps the output open). Waits until the test's deadline, or
        `timeout` seconds where the program promises to end promptly: `promise` says what it
        promised, for the report when it runs on."""
        deadline = self._deadline(timeout)
        try:
            status = self.process.wait(max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise self._timed_out("the program's end", timeout, "running", promise) from None
        for reader in self._readers:
            reader.join(max(1.0, deadline - time.monotonic()))
        return status

    def wait_prompt_exit(self, after):
        """The exit status, which the program promises within 200 ms of its window's end
        (`after` names that end: "the close", "the destroyed window", ...), with the harness's
        margin for a busy machine."""
        return self.wait_exit(timeout=END_PROMISE_SECONDS + END_MARGIN_SECONDS,
                              promise=f"its end within {END_PROMISE_SECONDS * 1000:.0f} ms of "
                              f"{after}")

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
        server's first answer: the program thread waits in poll() without a time limit. The
        read asks the server for the owner before its own time limit starts, so it waits there
        for as long as the hold lasts, which is until the server ends: nothing else reaches the
        server meanwhile. Skips where a thread's system call cannot be read: on machines other
        than x86-64, and where the kernel does not show it (Yama's ptrace scope 2 or more)."""
        if platform.machine() != "x86_64":
            raise unittest.SkipTest("a thread's system call is read for x86-64 only, not "
                                    + platform.machine())
        task = self._program_thread()
        self._system_call(task)  # skips before the hold when it cannot be read
        self.focus()
        code = self.conn.keycode(keysym)
        self.conn.display.grab_server()
        self.conn.fake_key(code, True)
        self.conn.fake_key(code, False)
        self.conn.sync()
        self.wait_until(lambda: self._waits_without_limit(task),
                        what="the program thread's clipboard read waiting for the held X server")

    def _program_thread(self):
        """/proc's folder of the thread that runs the program's own code."""
        tasks = f"/proc/{self.process.pid}/task"

        def named():
            found = []
            for tid in os.listdir(tasks) if os.path.isdir(tasks) else ():
                try:
                    with open(f"{tasks}/{tid}/comm") as f:
                        if f.read().strip() == PROGRAM_THREAD:
                            found.append(f"{tasks}/{tid}")
                except OSError:
                    continue  # ended meanwhile
            return found
        found = self.wait_until(named, what=f"a thread named {PROGRAM_THREAD!r}")
        if len(found) != 1:
            raise HarnessError(f"{len(found)} threads named {PROGRAM_THREAD!r}: {found}")
        return found[0]

    def _system_call(self, task):
        """The fields of the thread's /proc syscall file: the call's number and arguments."""
        try:
            with open(f"{task}/syscall") as f:
                return f.read().split()
        except PermissionError:
            raise unittest.SkipTest(f"{task}/syscall cannot be read (Yama's ptrace scope?)")

    def _waits_without_limit(self, task):
        """Whether the thread waits in poll() with no time limit (as Xlib does for a reply)."""
        call = self._system_call(task)
        # x86-64's poll is call 7; its third argument is the time limit, -1 for none.
        return call[:1] == ["7"] and int(call[3], 16) & 0xFFFFFFFF == 0xFFFFFFFF

    # ---- Observations ----
    def screenshot(self):
        """The window's pixels; while the window changes its size, the next readable ones."""
        return self.wait_for(lambda: self.conn.window_image(self.window),
                             lambda shot: shot is not None, what="a readable window")

    def memory_kb(self, field):
        """A field of the program's /proc status in kB (VmHWM: the peak resident memory, VmRSS:
        now)."""
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        raise HarnessError(f"no {field} for process {self.process.pid}")

    def sanitized(self):
        """Whether the program runs under a sanitizer, whose own memory makes a bound on the
        program's meaningless."""
        with open(f"/proc/{self.process.pid}/maps") as f:
            return any("libasan" in line or "libtsan" in line for line in f)

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        return self.conn.geometry(self.window)

    def opened_documents(self):
        """The argument list of each call of the text/plain handler, oldest first."""
        return self.opener.documents()

    def sound_bytes(self):
        """Bytes of sound written so far (silence included); 0 before the output has started."""
        return self.sound.bytes_written()

    def wait_tones_written(self, since=0):
        """Waits until the sound output holds, after its first `since` bytes (sound_bytes() at
        some moment), a sound and then 50 ms of silence: every tone queued before that silence
        is written whole."""
        self.wait_until(lambda: self.sound.tone_then_silence(since), what="a tone written whole")

    def measure_sound(self, since=0):
        """(rough frequency in Hz, seconds) of what was played after the first `since` bytes,
        silence at both ends cut off (first channel); None when only silence was played. Call
        it after the program has ended, when the sound file is complete."""
        return self.sound.measure(self.dir, since)
