"""Sound outputs that never take a tone: a PulseAudio server that accepts the connection and
never answers, and SDL's file output into a FIFO that nobody reads. The beep comes back on
time, the program goes on, and closing the window ends it at once. Without a sound device the
program says so in one line."""

import os
import socket
import tempfile
import threading
import unittest

from probe_session import command, start
from sound import without_device

# A beep returns at once: the program thread hands its tones to the sound output and goes on,
# however long the output takes to open. The bound is longer than a beep's 0.45 s by far, even
# on a busy machine, and far shorter than the 30 s that the PulseAudio client waits for an
# answer.
BEEP_BOUND = 10


class SilentServer:
    """A unix socket server that accepts every connection, reads nothing and answers nothing."""

    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.bind(path)
        self.socket.listen(16)
        self.connections = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return  # closed
            self.connections.append(connection)

    def close(self):
        self.socket.close()
        for connection in self.connections:
            connection.close()


class SilentSoundOutputTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zintra-sound-")
        self.addCleanup(os.rmdir, self.dir)

    def outputs(self):
        server_path = os.path.join(self.dir, "pulse")
        server = SilentServer(server_path)
        self.addCleanup(os.remove, server_path)
        self.addCleanup(server.close)
        fifo = os.path.join(self.dir, "fifo")
        os.mkfifo(fifo)
        self.addCleanup(os.remove, fifo)
        return [
            ("PulseAudio server that never answers",
             {"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": "unix:" + server_path}),
            ("file output into a FIFO nobody reads",
             {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": fifo}),
        ]

    def test_beeps_return_and_a_close_ends_the_program(self):
        for name, env in self.outputs():
            with self.subTest(name):
                s = start(self, extra_env=env)
                first = len(s.lines)
                s.key("b")
                s.wait_line("^beeped$", timeout=BEEP_BOUND, start=first,
                            promise="a beep returns without waiting for the sound output")
                command(s, "b", "^beeped$")  # the device is still being opened
                command(s, "c", "^clipboard ")
                s.close_window()
                self.assertEqual(s.wait_prompt_exit("the close"), 0)
                s.cleanup()


class NoSoundDeviceTest(unittest.TestCase):
    def test_one_line_says_there_is_no_sound(self):
        s = start(self, extra_env=without_device(self))
        command(s, "b", "^beeped$")
        command(s, "b", "^beeped$")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(len(s.errors), 1, s.errors)
        self.assertRegex(s.errors[0], "no sound")


if __name__ == "__main__":
    unittest.main()
