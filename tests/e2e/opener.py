"""The desktop's opener as a session sets it up: the real xdg-open, whose text/plain handler
(the session's own XDG config and data directories, mimeapps.list) is a script that records the
arguments that arrive, one file per call."""

import os

RECORDER = """#!/bin/sh
# Records the arguments the desktop's opener passes: one file per call, each argument
# NUL-terminated. The file gets its final name only once it is complete.
f=$(mktemp "{dir}/partial.XXXXXX")
for a in "$@"; do printf '%s\\0' "$a" >> "$f"; done
mv "$f" "{log}.${{f##*.}}"
"""

# Variables by which xdg-open would pick a desktop environment's own opener.
DESKTOP_VARIABLES = ("XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                     "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                     "BROWSER", "WAYLAND_DISPLAY")


class RecordingOpener:
    """The recording text/plain handler in folder `dir` (a session's own)."""

    def __init__(self, dir):
        self.dir = dir
        self.log = os.path.join(dir, "opened")
        config = os.path.join(dir, "config")
        share = os.path.join(dir, "share")
        os.makedirs(config)
        os.makedirs(os.path.join(share, "applications"))
        recorder = os.path.join(dir, "record-open")
        with open(recorder, "w") as f:
            f.write(RECORDER.format(dir=dir, log=self.log))
        os.chmod(recorder, 0o755)
        with open(os.path.join(share, "applications", "zintra-recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                    f"Exec={recorder} %f\nMimeType=text/plain;\n")
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ntext/plain=zintra-recorder.desktop\n")
        self.variables = {"HOME": dir, "XDG_CONFIG_HOME": config, "XDG_CONFIG_DIRS": config,
                          "XDG_DATA_HOME": share, "XDG_DATA_DIRS": share}

    def environment(self, base):
        """`base` without the variables that pick a desktop's own opener, with the session's
        XDG folders."""
        env = {k: v for k, v in base.items() if k not in DESKTOP_VARIABLES}
        env.update(self.variables)
        return env

    def documents(self):
        """The argument list of each call of the text/plain handler, oldest first."""
        prefix = os.path.basename(self.log) + "."
        calls = []
        for name in os.listdir(self.dir):
            if name.startswith(prefix):
                path = os.path.join(self.dir, name)
                with open(path, "rb") as f:
                    args = [a.decode(errors="replace") for a in f.read().split(b"\0")[:-1]]
                calls.append((os.path.getmtime(path), args))
        return [args for _, args in sorted(calls)]
