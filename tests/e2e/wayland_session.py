"""Sessions whose program is a Wayland client: weston runs in the session's X server as one X
window (its X11 backend, kiosk shell: the program's window at the top left corner of weston's),
and the program gets Wayland alone (no DISPLAY). Screenshots and input go through weston's X
window, whose pixels are the program's window's from (0, 0)."""

import os
import subprocess

import zintra_e2e

SOCKET = "zintra-wayland"


class WaylandSession(zintra_e2e.Session):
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
                    raise zintra_e2e.HarnessError(
                        f"weston ended with status {self.weston.returncode}: {f.read()[-2000:]}")
            if not os.path.exists(os.path.join(runtime_dir, SOCKET)):
                return None
            return next((w for w in self.conn.windows()
                         if (self.conn.title(w) or "").startswith("Weston Compositor")), None)

        self.window = self.wait_for(output_window, what="weston's output window")
        # Weston takes the X focus of its window for the keyboard focus of its seat: given
        # once before the program is there, so that it never moves away from the program later.
        self.focus()
        return {"WAYLAND_DISPLAY": SOCKET, "XDG_RUNTIME_DIR": runtime_dir,
                "SDL_VIDEODRIVER": "wayland", "DISPLAY": None}

    def cleanup(self):
        if self.process is not None:
            zintra_e2e.stop_process(self.process)
        if getattr(self, "weston", None) is not None:
            zintra_e2e.stop_process(self.weston)
        super().cleanup()
