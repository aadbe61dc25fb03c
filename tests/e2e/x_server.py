"""The X server of a session: Xvfb on a free display number."""

import os
import select
import subprocess
import time

from programs import HarnessError, stop_process, test_deadline


class XServer:
    """Xvfb on a free display number (-displayfd), its screen `depth` bits deep; `args` go to
    Xvfb as well (e.g. ("-extension", "GLX") for a server without OpenGL)."""

    def __init__(self, width=1280, height=1024, args=(), depth=24):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
             "-nolisten", "tcp", "-noreset", *args],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        number = b""
        try:
            while not number.endswith(b"\n"):
                left = test_deadline() - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise HarnessError("Xvfb did not report a display by the test's deadline")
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
