"""The clipboard, the sound and the document opener, as a program on the runtime sees them."""

import os
import unittest

from probe_session import command, start


def checksum(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) % (1 << 64)
    return f"{h:016x}"


def clipboard_line(expected):
    return f"^clipboard {len(expected)} {checksum(expected)} {expected[:16].hex()}$"


class ClipboardTest(unittest.TestCase):
    def test_clipboard_text_arrives(self):
        s = start(self)
        big = bytes(b"abcdefghij"[i % 10] for i in range(1 << 20))
        # More than one request can carry: the owner sends it in chunks (INCR).
        huge = bytes(b"abcdefg"[i % 7] for i in range(20 << 20))
        cases = [
            ("plain text", b"crane", b"crane"),
            ("line ends and blanks stay", b"  two\nlines \r\n", b"  two\nlines \r\n"),
            ("cut at the first zero byte", b"ab\0cd", b"ab"),
            ("invalid UTF-8 passes as bytes", b"\xff\xfeok\xc3", b"\xff\xfeok\xc3"),
            ("a megabyte", big, big),
            ("twenty megabytes in chunks", huge, huge),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                s.set_clipboard(data)
                command(s, "c", clipboard_line(expected))

    def test_no_text_without_an_owner_or_an_answer(self):
        s = start(self)
        s.clear_clipboard()
        command(s, "c", clipboard_line(b""))
        s.silent_clipboard_owner()
        command(s, "c", clipboard_line(b""))
        # The program goes on normally after the unanswered request.
        s.set_clipboard("after")
        command(s, "c", clipboard_line(b"after"))


class SoundTest(unittest.TestCase):
    def test_beep_sounds_at_784_hz(self):
        s = start(self)
        # The first tone opens the sound device, and a tone that waits more than a second for
        # it is left out: a silent tone opens it, and the beep comes once SDL writes the
        # output (from its opening on), so that it never waits for the device.
        command(s, "s", "^silent$")
        s.wait_until(lambda: s.sound_bytes() > 0, what="the sound output to be opened")
        command(s, "b", "^beeped$")
        # A close throws away what is not written yet.
        s.wait_tones_written()
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)
        sound = s.measure_sound()
        self.assertIsNotNone(sound, "nothing was played")
        frequency, seconds = sound
        self.assertAlmostEqual(frequency, 784, delta=784 * 0.02)
        self.assertAlmostEqual(seconds, 0.2, delta=0.02)

    def test_without_a_sound_device_nothing_fails(self):
        s = start(self, extra_env={"SDL_AUDIODRIVER": "no-such-driver"})
        command(s, "b", "^beeped$")
        command(s, "c", "^clipboard ")


class OpenerTest(unittest.TestCase):
    def test_document_name_is_one_argument_and_never_run(self):
        s = start(self)
        name = "it's a $(touch pwned); `touch pwned2` & doc.txt"
        with open(os.path.join(s.run_dir, name), "w") as f:
            f.write("words\n")
        command(s, "o", "^opened$")
        opened = s.wait_until(s.opened_documents, what="the opener to run")
        self.assertEqual(opened, [[name]])
        self.assertEqual(sorted(os.listdir(s.run_dir)), [name])
        # The opener's process was reaped: the program has no zombie child.
        s.wait_until(lambda: not zombies_of(s.process.pid), what="the opener to be reaped")


def zombies_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] == "Z" and int(fields[1]) == pid:
            found.append(int(entry))
    return found


if __name__ == "__main__":
    unittest.main(verbosity=2)
