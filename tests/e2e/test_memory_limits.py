"""The games' memory under inputs far larger than any game needs: a clipboard answer of 100 MB
in one property (the reader keeps 64 MB of it and asks for no more), a word list of 1 GiB
without a separator (the item ends the program with the out-of-memory error at 64 MB), and a
word list of items each just under that item limit (the words' total ends the program with the
out-of-memory error long before they fill the memory). The peak resident memory (VmHWM) is read
from /proc; a program whose memory runs away is stopped early."""

import os
import subprocess
import unittest

import zintra_e2e
from hostile_session import GUI_ZINTRA, ZINTRA3, start, wait_echo

CLIPBOARD_ANSWER = 100_000_000
# A request as large as the answer: Xvfb's big-request limit in units of 4 MiB (127: 508 MiB).
BIG_REQUESTS = ("-maxbigreqsize", "127")
OWNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "one_property_owner.py")
# The largest item the file reader gives: 64 MiB.
MAX_ITEM = 64 << 20
# The error dialog's face.
DIALOG_FACE = (217, 217, 217)


def memory_kb(pid, field):
    """A field of /proc/PID/status in kB (VmHWM: the peak resident memory, VmRSS: now)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise zintra_e2e.HarnessError(f"no {field} for process {pid}")


def sanitized(pid):
    """Whether the program runs under a sanitizer, whose own memory makes a bound meaningless."""
    with open(f"/proc/{pid}/maps") as f:
        return any("libasan" in line or "libtsan" in line for line in f)


class MemoryTest(unittest.TestCase):
    def assert_peak_below(self, session, limit_mb, what):
        peak = memory_kb(session.process.pid, "VmHWM") / 1024
        print(f"{what}: peak resident memory {peak:.0f} MB", flush=True)
        if sanitized(session.process.pid):
            return
        self.assertLessEqual(peak, limit_mb, what)

    def test_a_clipboard_answer_of_100_mb_in_one_property(self):
        s = start(self, ZINTRA3, timeout=60, xvfb_args=BIG_REQUESTS)
        s.key("space")
        s.wait_until(s.opened_documents, what="the editor word file to be opened")
        s.clear_clipboard()
        owner = subprocess.Popen(
            [zintra_e2e.XLIB_PYTHON, OWNER, str(CLIPBOARD_ANSWER), "plumb"], env=s.env,
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        self.addCleanup(zintra_e2e.stop_process, owner, False)
        self.assertEqual(owner.stdout.readline().strip(), b"owner")
        # The first try is a short word; the owner then sends the big answer ahead, so that the
        # second read finds it ready however slowly the machine sends 100 MB.
        s.key("Return")
        self.assertEqual(owner.stdout.readline().strip(), b"answered plumb")
        wait_echo(s, 1)
        self.assertEqual(owner.stdout.readline().strip(), b"primed")
        s.key("Return")
        wait_echo(s, 2)  # the clipboard has been read, the guess trimmed
        self.assert_peak_below(s, 130, "the clipboard game reading 100 MB")
        s.close_window()
        self.assertEqual(s.wait_exit(), 0)

    def start_with_word_list(self, program, write):
        """Starts a game with a word list that write(file) makes, and leaves its rules."""
        s = start(self, program, word_list=None, timeout=60)
        with open(os.path.join(s.run_dir, "5l_words.txt"), "wb") as f:
            write(f)
        s.key("space")
        return s

    def assert_out_of_memory(self, s, what):
        """Waits for the out-of-memory error's dialog (stopping a program whose memory runs
        away), bounds the peak and lets the program end."""
        def dialog_or_runaway():
            if memory_kb(s.process.pid, "VmRSS") > 500 * 1024:
                raise AssertionError(f"{what}: the program took over 500 MB")
            if not any("Run-time error 257" in line for line in s.errors):
                return False
            shot = s.screenshot()
            middle = (shot.width // 2 - 40, shot.height // 2 - 20, 80, 40)
            return shot.count(DIALOG_FACE, middle) > 1000
        s.wait_until(dialog_or_runaway, what="the out-of-memory error's dialog")
        self.assert_peak_below(s, 200, what)
        s.close_window()
        self.assertEqual(s.wait_exit(), 1)

    def test_a_word_list_of_one_gigabyte_without_separators(self):
        s = self.start_with_word_list(GUI_ZINTRA, lambda f: f.truncate(1 << 30))  # sparse
        self.assert_out_of_memory(s, "the windowed game reading 1 GiB without a separator")

    def test_a_word_list_of_many_items_just_under_the_item_limit(self):
        def write(f):
            for _ in range(16):  # sparse: zero bytes that take no disk, then a line end
                f.seek(MAX_ITEM - 1, os.SEEK_CUR)
                f.write(b"\n")
        for name, program in (("windowed game", GUI_ZINTRA), ("clipboard game", ZINTRA3)):
            with self.subTest(name):
                s = self.start_with_word_list(program, write)
                self.assert_out_of_memory(s, f"the {name} reading 16 items of 64 MiB - 1 bytes")
                s.cleanup()

if __name__ == "__main__":
    unittest.main()
