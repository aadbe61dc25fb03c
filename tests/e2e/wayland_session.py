"""Sessions whose program is a Wayland client: weston runs in the session's X server as one X
window (its X11 backend, kiosk shell: the program's window at the top left corner of weston's),
and the program gets Wayland alone (no DISPLAY). Screenshots and input go through weston's X
window, whose pixels are the program's window's from (0, 0). `clipboard`: text that a Wayland
client (wl-copy) offers on weston's clipboard before the program starts."""

import os
import signal
import subprocess

from programs import HarnessError, seconds_left, stop_process
from session import Session

SOCKET = "zintra-wayland"


class WaylandSession(Session):
    def __init__(self, program, clipboard=None, **session_args):
        self.clipboard = clipboard
        self.wl_copy_group = None
        super().__init__(program, **session_args)

    def _before_program(self):
        runtime_dir = os.path.join(self.dir, "runtime")
        os.mkdir(runtime_dir, 0o700)
        self.weston_log = os.path.join(self.dir, "weston.log")
        with open(self.weston_log, "wb") as log:
            self.weston = subprocess.Popen(
                ["weston", "--no-config", "--backend=x11-backend.so", "--use-pixman",
                 "--shell=kiosk-shell.so", f"--socket={SOCKET}", "--width=1280",
                 "--height=800", "--idle-time=0"],
                env=dict(self.env, XDG_RUNTIME_DIR=runtime_dir), stdin=subprocess.DEVNULL,
                stdout=log, stderr=log, start_new_session=True)

        def output_window():
            if self.weston.poll() is not None:
                with open(self.weston_log, errors="replace") as f:
                    raise HarnessError(
                        f"weston ended with status {self.weston.returncode}: {f.read()[-2000:]}")
            if not os.path.exists(os.path.join(runtime_dir, SOCKET)):
                return None
            return next((w for w in self.conn.windows()
                         if (self.conn.title(w) or "").startswith("Weston Compositor")), None)

        self.window = self.wait_for(output_window, what="weston's output window")
        # Weston takes the X focus of its window for the keyboard focus of its seat: given
        # once before the program is there, so that it never moves away from the program later.
        self.focus()
        wayland = {"WAYLAND_DISPLAY": SOCKET, "XDG_RUNTIME_DIR": runtime_dir}
        if self.clipboard is not None:
            self._offer_clipboard(self.clipboard, dict(self.env, **wayland))
        return dict(wayland, SDL_VIDEODRIVER="wayland", DISPLAY=None)

    def _offer_clipboard(self, text, env):
        """wl-copy sets weston's selection through a surface of its own that takes the seat's
        keyboard focus for a moment: done before the program's window exists, so that the
        window has the focus (and with it the selection's offer) from its start. wl-copy
        returns once the selection is set and leaves a child in its process group that serves
        the text; cleanup() ends it."""
        with open(os.path.join(self.dir, "wl-copy.log"), "wb") as log:
            copy = subprocess.Popen(["wl-copy", "--", text], env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=log,
                                    start_new_session=True)
        self.wl_copy_group = copy.pid
        try:
            status = copy.wait(seconds_left())
        except subprocess.TimeoutExpired:
            raise HarnessError("wl-copy did not set the selection by the test's deadline") from None
        if status != 0:
            with open(os.path.join(self.dir, "wl-copy.log"), errors="replace") as f:
                raise HarnessError(f"wl-copy failed with status {status}: {f.read()}")

    def kill_compositor(self):
        """Weston goes away at once (SIGKILL), as a compositor that crashes."""
        self.weston.kill()
        self.weston.wait(seconds_left())

    def cleanup(self):
        if self.wl_copy_group is not None:
            try:
                os.killpg(self.wl_copy_group, signal.SIGTERM)
            except ProcessLookupError:
                pass  # it ended with its compositor
        if self.process is not None:
            stop_process(self.process)
        if getattr(self, "weston", None) is not None:
            stop_process(self.weston)
        super().cleanup()
