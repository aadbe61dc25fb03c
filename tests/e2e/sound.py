"""Sound as the tests hear it: SDL's disk audio output writes what the program plays to a file
of raw samples, the program's own format (16-bit mono at 44100 Hz)."""

import os
import re
import subprocess
import tempfile

SOUND_FORMAT = ("-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "1")
SOUND_BYTES_PER_SECOND = 44100 * 2
# Samples of silence after a tone that show the output had nothing left to play: more than any
# tone has inside it.
QUIET_SAMPLES = int(0.05 * 44100)
QUIET_LEVEL = 327  # 1 % of full scale


def without_device(test):
    """The environment of a program without a sound device, on any machine: ALSA with a
    configuration that defines no device at all (removed when the test ends)."""
    config = tempfile.NamedTemporaryFile("w", suffix=".conf", delete=False)
    config.close()
    test.addCleanup(os.remove, config.name)
    return {"SDL_AUDIODRIVER": "alsa", "ALSA_CONFIG_PATH": config.name}


class SoundFile:
    """The file that SDL's disk output (`SDL_AUDIODRIVER=disk`, `SDL_DISKAUDIOFILE`) writes;
    it does not exist before the output is open."""

    def __init__(self, path):
        self.path = path

    def environment(self):
        return {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.path}

    def bytes_written(self):
        """Bytes of sound written so far (silence included); 0 before the output has started."""
        try:
            return os.path.getsize(self.path)
        except OSError:
            return 0

    def samples(self, since=0):
        """The samples written so far from byte `since` on."""
        try:
            with open(self.path, "rb") as f:
                f.seek(since - since % 2)
                data = f.read()
        except OSError:
            data = b""
        return memoryview(data[:len(data) // 2 * 2]).cast("h")

    def tone_then_silence(self, since=0):
        """Whether the output holds, after its first `since` bytes, a sound and then 50 ms of
        silence: the output writes silence only when it has nothing left to play, so every
        tone queued before that silence is written whole."""
        samples = self.samples(since)
        last = len(samples) - 1
        while last >= 0 and abs(samples[last]) <= QUIET_LEVEL:
            last -= 1
        return last >= 0 and len(samples) - 1 - last >= QUIET_SAMPLES

    def measure(self, work_dir, since=0):
        """(rough frequency in Hz, seconds) of what was played after the first `since` bytes,
        silence at both ends cut off; None when only silence was played. `work_dir` takes
        sox's files."""
        trimmed = os.path.join(work_dir, "trimmed.wav")
        source = os.path.join(work_dir, "measured.raw")
        with open(source, "wb") as f:
            f.write(self.samples(since).tobytes())
        subprocess.run(["sox", *SOUND_FORMAT, source, trimmed, "remix", "1",
                        "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%",
                        "reverse"],
                       check=True, capture_output=True)
        stat = subprocess.run(["sox", trimmed, "-n", "stat"], capture_output=True).stderr.decode()
        length = re.search(r"Length \(seconds\):\s*([\d.]+)", stat)
        if not length or float(length.group(1)) == 0:
            return None
        frequency = re.search(r"Rough\s+frequency:\s*(-?\d+)", stat)
        return float(frequency.group(1)), float(length.group(1))
