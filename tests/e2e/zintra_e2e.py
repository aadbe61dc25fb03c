"""End-to-end harness: runs a real program under a private X server and drives it like a player.

Standard library only. One `Session` is one run of one program:

    with Session(program, data_files=[...]) as s:
        wid = s.wait_window("Zintra 3")      # xdotool search --sync
        s.key("Return")                      # XTEST keys after windowfocus --sync
        s.set_clipboard("crane")             # xclip owns CLIPBOARD
        shot = s.screenshot()                # window pixels: shot.pixel(x, y) -> (r, g, b)
        s.close_window()                     # WM_DELETE_WINDOW, as a window manager's close
        status = s.wait_exit()

Every wait has a timeout, and leaving the `with` block ends the program (its whole process
group), xclip and the X server, and removes the temporary directory, also after a failure.
"""

import os
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time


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
    """Xvfb on a free display number (-displayfd)."""

    def __init__(self, width=1280, height=1024, timeout=15):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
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


# ---- A minimal X11 protocol client (for what the command-line tools lack) -------------------

class XConnection:
    """Speaks just enough of the X protocol: atoms, window geometry, the selection owner,
    sending WM_DELETE_WINDOW, reading a window's pixels and owning a selection silently."""

    def __init__(self, display, timeout=10):
        number = display.lstrip(":").split(".")[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(f"/tmp/.X11-unix/X{number}")
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            raise HarnessError("X server refused the connection")
        extra = struct.unpack("<H", head[6:8])[0] * 4
        setup = self._read(extra)
        (self.id_base, self.id_mask, _motion, vendor_len, _maxreq, screens, formats,
         self.image_byte_order) = struct.unpack("<IIIHHBBB", setup[4:23])
        offset = 32 + (vendor_len + 3) // 4 * 4
        self.pixmap_formats = {}
        for _ in range(formats):
            depth, bpp, pad = struct.unpack("<BBB", setup[offset:offset + 3])
            self.pixmap_formats[depth] = (bpp, pad)
            offset += 8
        self.root = struct.unpack("<I", setup[offset:offset + 4])[0]
        self.next_id = 1

    def close(self):
        self.sock.close()

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise HarnessError("X connection closed")
            data += chunk
        return data

    def _request(self, opcode, data=0, body=b"", reply=True):
        body += b"\0" * (-len(body) % 4)
        self.sock.sendall(struct.pack("<BBH", opcode, data, 1 + len(body) // 4) + body)
        if not reply:
            # A round trip that answers, so errors of the request surface here.
            self._request(43)  # GetInputFocus
            return None
        while True:
            head = self._read(32)
            if head[0] == 0:
                raise HarnessError(f"X error {head[1]} for request {opcode}")
            if head[0] == 1:
                extra = struct.unpack("<I", head[4:8])[0] * 4
                return head + self._read(extra)
            # An event: none are selected, ignore it.

    def atom(self, name):
        raw = name.encode()
        reply = self._request(16, 0, struct.pack("<HH", len(raw), 0) + raw)
        return struct.unpack("<I", reply[8:12])[0]

    def geometry(self, window):
        """(x, y, width, height) of the window, x and y on the root window."""
        reply = self._request(14, 0, struct.pack("<I", window))
        width, height = struct.unpack("<HH", reply[16:20])
        moved = self._request(40, 0, struct.pack("<IIhh", window, self.root, 0, 0))
        x, y = struct.unpack("<hh", moved[12:16])
        return x, y, width, height

    def selection_owner(self, selection="CLIPBOARD"):
        reply = self._request(23, 0, struct.pack("<I", self.atom(selection)))
        return struct.unpack("<I", reply[8:12])[0]

    def create_window(self, x=0, y=0, width=1, height=1, background=None):
        """A new unmapped window of this client; `background` a pixel value to fill it with."""
        window = self.id_base | self.next_id
        self.next_id += 1
        mask, values = (0, b"") if background is None else (2, struct.pack("<I", background))
        self._request(1, 0, struct.pack("<IIhhHHHHII", window, self.root, x, y, width, height,
                                        0, 1, 0, mask) + values, reply=False)
        return window

    def map_window(self, window):
        self._request(8, 0, struct.pack("<I", window), reply=False)

    def destroy_window(self, window):
        self._request(4, 0, struct.pack("<I", window), reply=False)

    def own_selection_silently(self, selection="CLIPBOARD"):
        """Takes the selection with a window that never answers a request for it."""
        self.set_selection_owner(self.create_window(), selection)

    def set_selection_owner(self, window, selection="CLIPBOARD"):
        self._request(22, 0, struct.pack("<III", window, self.atom(selection), 0), reply=False)

    def send_delete_window(self, window):
        protocols = self.atom("WM_PROTOCOLS")
        delete = self.atom("WM_DELETE_WINDOW")
        event = struct.pack("<BBHII", 33, 32, 0, window, protocols)
        event += struct.pack("<IIIII", delete, 0, 0, 0, 0)
        self._request(25, 0, struct.pack("<II", window, 0) + event, reply=False)

    def window_image(self, window, attempts=50):
        for attempt in range(attempts):
            _, _, width, height = self.geometry(window)
            try:
                reply = self._request(73, 2, struct.pack("<IhhHHI", window, 0, 0, width, height,
                                                         0xFFFFFFFF))
                break
            except HarnessError:
                # BadMatch: the window changed its size or was not yet viewable.
                if attempt == attempts - 1:
                    raise
                time.sleep(0.02)
        depth = reply[1]
        bpp = self.pixmap_formats.get(depth, (32, 32))[0]
        if bpp != 32:
            raise HarnessError(f"unsupported pixel format: depth {depth}, {bpp} bits")
        return Image(width, height, reply[32:32 + width * height * 4],
                     little_endian=self.image_byte_order == 0)


class Image:
    """A screenshot: pixel(x, y) gives (r, g, b)."""

    def __init__(self, width, height, data, little_endian=True):
        self.width = width
        self.height = height
        self.data = data
        self.little_endian = little_endian

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError((x, y))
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

    def write_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height))
            f.write(bytes(c for y in range(self.height) for x in range(self.width)
                          for c in self.pixel(x, y)))


# ---- One program run -------------------------------------------------------------------------

RECORDER = """#!/bin/sh
# Records the arguments the desktop's opener passes: one file per call, each argument
# NUL-terminated. The file is written under another name and renamed when complete, so that a
# reader never sees a call without its arguments.
f=$(mktemp "{log}-writing.XXXXXX")
for a in "$@"; do printf '%s\\0' "$a" >> "$f"; done
mv "$f" "{log}.${{f##*.}}"
"""

# Variables by which xdg-open would pick a desktop environment's own opener.
DESKTOP_VARIABLES = ("XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                     "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                     "BROWSER", "WAYLAND_DISPLAY")


class Session:
    """Runs `program` in a fresh temporary directory under a private X server.

    data_files: files copied into the directory (the program's current directory).
    extra_env: variables set for the program and the tools on top of the session's own.
    The environment sends sound to a wave file (OpenAL Soft's wave output) and makes the
    desktop's text/plain handler a script that records its arguments.
    """

    def __init__(self, program, data_files=(), args=(), extra_env=None, timeout=20):
        self.timeout = timeout
        self.program = program
        self.process = None
        self.xclip = None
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
            self.x = XServer()
            self.conn = XConnection(self.x.display)
            self.env = self._environment()
            self.env.update(extra_env or {})
            self.process = subprocess.Popen(
                [program, *args], cwd=self.run_dir, env=self.env, stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
            self._readers = [
                threading.Thread(target=self._collect, args=(stream, sink), daemon=True)
                for stream, sink in ((self.process.stdout, self.lines),
                                     (self.process.stderr, self.errors))]
            for reader in self._readers:
                reader.start()
        except BaseException:
            self.cleanup()
            raise

    def _environment(self):
        env = {k: v for k, v in os.environ.items() if k not in DESKTOP_VARIABLES}
        env["DISPLAY"] = self.x.display
        env.pop("XAUTHORITY", None)
        config = os.path.join(self.dir, "config")
        share = os.path.join(self.dir, "share")
        os.makedirs(config)
        os.makedirs(os.path.join(share, "applications"))
        self.wave_file = os.path.join(self.dir, "sound.wav")
        with open(os.path.join(config, "alsoft.conf"), "w") as f:
            f.write(f"[general]\ndrivers = wave\n[wave]\nfile = {self.wave_file}\n")
        self.opened_log = os.path.join(self.dir, "opened")
        recorder = os.path.join(self.dir, "record-open")
        with open(recorder, "w") as f:
            f.write(RECORDER.format(log=self.opened_log))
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
            "ALSOFT_DRIVERS": "wave",
            "ALSOFT_CONF": os.path.join(config, "alsoft.conf"),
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
        self.cleanup()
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
            self.process.stderr.close()
        stop_process(self.xclip, group=False)
        if self.conn is not None:
            self.conn.close()
        if self.x is not None:
            self.x.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    # ---- Waiting ----
    def _tool(self, *args, timeout=None):
        """Runs an X command-line tool on the session's display; its standard output."""
        result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=timeout or self.timeout)
        if result.returncode != 0:
            raise HarnessError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def wait_window(self, name=None):
        """The program's window id: by title (a regular expression) or else by process id."""
        how = ["--name", name] if name else ["--pid", str(self.process.pid)]
        try:
            out = self._tool("xdotool", "search", "--sync", "--onlyvisible", *how)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"no window {name or ''} within {self.timeout} s; stderr: "
                               f"{self.errors}") from None
        self.window = int(out.split()[0])
        return self.window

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
                    raise HarnessError(f"no line matching {pattern!r}; output: {sink[-20:]}; "
                                       f"stderr: {self.errors[-10:]}")
                self._cond.wait(min(left, 0.1))

    def wait_exit(self, timeout=None):
        """The program's exit status (raises when it runs on past the timeout)."""
        try:
            return self.process.wait(timeout or self.timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("the program did not end") from None

    def wait_until(self, condition, timeout=None, what="condition"):
        deadline = time.monotonic() + (timeout or self.timeout)
        while not condition():
            if time.monotonic() > deadline:
                raise HarnessError(f"timed out waiting for {what}")
            time.sleep(0.02)

    # ---- Input ----
    def focus(self):
        self._tool("xdotool", "windowfocus", "--sync", str(self.window))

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

    def type(self, text, delay_ms=12):
        self.focus()
        self._tool("xdotool", "type", "--delay", str(delay_ms), text)

    def click(self, x, y, button=1):
        """A click at window pixel (x, y): button 1 left, 3 right, 4/5 wheel away/towards."""
        self.focus()
        self._tool("xdotool", "mousemove", "--window", str(self.window), str(x), str(y),
                   "click", str(button))

    def resize_window(self, width, height):
        """Resizes the window from outside, as a player dragging its border would."""
        self._tool("xdotool", "windowsize", str(self.window), str(width), str(height))

    def cover_window(self):
        """Covers the whole window with another window, then takes that away again."""
        x, y, width, height = self.geometry()
        cover = self.conn.create_window(x, y, width, height, background=0)
        self.conn.map_window(cover)
        self.conn.destroy_window(cover)

    def mouse_down(self, x, y, button=1):
        """Presses a mouse button at window pixel (x, y) and holds it until mouse_up."""
        self.focus()
        self._tool("xdotool", "mousemove", "--window", str(self.window), str(x), str(y),
                   "mousedown", str(button))

    def mouse_up(self, button=1):
        self._tool("xdotool", "mouseup", str(button))

    def focus_elsewhere(self):
        """Gives the keyboard focus to the root window: the program's window loses it."""
        self._tool("xdotool", "windowfocus", "--sync", str(self.conn.root))

    def close_window(self):
        """What a window manager's close button does: WM_DELETE_WINDOW."""
        self.conn.send_delete_window(self.window)

    # ---- Clipboard ----
    def set_clipboard(self, data):
        """Makes xclip the CLIPBOARD owner with these bytes (or text)."""
        if isinstance(data, str):
            data = data.encode()
        stop_process(self.xclip, group=False)
        before = self.conn.selection_owner()
        self.xclip = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                      env=self.env, stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.xclip.stdin.write(data)
        self.xclip.stdin.close()
        self.wait_until(lambda: self.conn.selection_owner() not in (0, before),
                        what="xclip to own CLIPBOARD")

    def clear_clipboard(self):
        """No owner of CLIPBOARD at all."""
        stop_process(self.xclip, group=False)
        self.xclip = None
        self.conn.set_selection_owner(0)
        self.wait_until(lambda: self.conn.selection_owner() == 0, what="CLIPBOARD without owner")

    def silent_clipboard_owner(self):
        """An owner of CLIPBOARD that never answers."""
        self.clear_clipboard()
        self.conn.own_selection_silently()

    # ---- Observations ----
    def screenshot(self):
        return self.conn.window_image(self.window)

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

    def measure_sound(self):
        """(rough frequency in Hz, seconds) of what was played, silence at both ends cut off
        (first channel); None when only silence was played. Call it after the program has
        ended, when the wave file is complete."""
        trimmed = os.path.join(self.dir, "trimmed.wav")
        subprocess.run(["sox", self.wave_file, trimmed, "remix", "1", "silence", "1", "0.01",
                        "1%", "reverse", "silence", "1", "0.01", "1%", "reverse"],
                       check=True, capture_output=True, timeout=30)
        stat = subprocess.run(["sox", trimmed, "-n", "stat"], capture_output=True,
                              timeout=30).stderr.decode()
        length = re.search(r"Length \(seconds\):\s*([\d.]+)", stat)
        if not length or float(length.group(1)) == 0:
            return None
        frequency = re.search(r"Rough\s+frequency:\s*(-?\d+)", stat)
        return float(frequency.group(1)), float(length.group(1))
