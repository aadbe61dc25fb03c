"""The programs that the end-to-end tests run, the time a test has, and the processes it starts:
the programs under test (their paths come from CMake through the environment), the helper
clients of this folder, and stopping a process.

Time: a test waits for what takes as long as the machine makes it (a program starting, reading,
drawing; a sanitizer's pace) until its own deadline, which CTest's timeout sets
(`ZINTRA_E2E_TEST_SECONDS`, passed by CMake), less a margin for reporting what it waited for.
A shorter bound stands only where the program promises promptness, and says so."""

import os
import select
import signal
import subprocess
import sys
import threading
import time


class HarnessError(Exception):
    pass


# The interpreter running the tests, which has python3-xlib (CMake chose it for that): the
# helper clients in this folder (clipboard owners, the window destroyer) run with it too.
XLIB_PYTHON = sys.executable

HERE = os.path.dirname(os.path.abspath(__file__))

# CTest's timeout of one test file (CMake passes the one it sets), and what is kept of it for
# the report of a wait that timed out and for the cleanup after it.
TEST_SECONDS = float(os.environ.get("ZINTRA_E2E_TEST_SECONDS", "300"))
REPORT_MARGIN_SECONDS = 20
_TEST_STARTED = time.monotonic()


def test_deadline():
    """The monotonic time by which a wait of this test gives up: CTest's timeout from the start
    of the test, less the margin that lets the wait say what it waited for."""
    return _TEST_STARTED + TEST_SECONDS - REPORT_MARGIN_SECONDS


def seconds_left():
    """The time left until the test's deadline (never below one second)."""
    return max(1.0, test_deadline() - time.monotonic())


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


ZINTRA3 = program_path("ZINTRA3")
GUI_ZINTRA = program_path("GUI_ZINTRA")
PROBE = program_path("ZINTRA_PROBE")


def stop_process(process, group=True):
    """Ends a process (its whole process group unless `group` is False): SIGTERM, then
    SIGKILL."""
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


class HelperClient:
    """A helper client on a session's display: one of this folder's scripts (`script`, e.g.
    "drip_owner.py", run with python3-xlib) or a program built for the tests (`script` its
    path). It speaks in lines on standard output, which are collected in `lines` as they come;
    `wait_line` waits for one. `tell` writes a line to its standard input."""

    def __init__(self, script, *args, env):
        self.name = os.path.basename(script)
        if script.endswith(".py"):
            command = [XLIB_PYTHON, os.path.join(HERE, script)]
        else:
            command = [script]
        self.lines = []
        self._cond = threading.Condition()
        self._ended = False
        self.process = subprocess.Popen(
            [*command, *map(str, args)], env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._reader = threading.Thread(target=self._collect, daemon=True)
        self._reader.start()

    def _collect(self):
        for raw in self.process.stdout:
            with self._cond:
                self.lines.append(raw.decode(errors="replace").rstrip("\n"))
                self._cond.notify_all()
        with self._cond:
            self._ended = True
            self._cond.notify_all()

    def wait_line(self, accept, start=0, what=None):
        """Waits for a line from index `start` on for which accept(line) holds (a string:
        the line itself) and returns its index. Raises when the client ends first, or at the
        test's deadline."""
        test = (lambda line: line == accept) if isinstance(accept, str) else accept
        what = what or (repr(accept) if isinstance(accept, str) else "a line")
        with self._cond:
            while True:
                for i in range(start, len(self.lines)):
                    if test(self.lines[i]):
                        return i
                if self._ended:
                    raise HarnessError(f"{self.name} ended before saying {what}: "
                                       f"{self.lines[-5:]}; {self._stderr()}")
                left = test_deadline() - time.monotonic()
                if left <= 0:
                    raise HarnessError(f"{self.name} did not say {what} by the test's "
                                       f"deadline; it said {self.lines[-5:]}")
                self._cond.wait(min(left, 0.5))

    def _stderr(self):
        if self.process.poll() is None or not select.select([self.process.stderr], [], [], 0)[0]:
            return "stderr: (none yet)"
        return "stderr: " + self.process.stderr.read().decode(errors="replace")[-2000:]

    def tell(self, line):
        """Writes a line to the client's standard input."""
        self.process.stdin.write(line.encode() + b"\n")
        self.process.stdin.flush()

    def stop(self):
        """Stops the client; `lines` then holds all that it said."""
        stop_process(self.process, group=False)
        self._reader.join(5)
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            stream.close()
