#!/usr/bin/env python3
"""Measures the real programs under Xvfb, as a player runs them.

- board latency: the time from the key that leaves the windowed game's rules screen to the
  window showing the whole board (the "Check Guess" button, the last control painted, is in
  the window). The key is sent through the XTEST extension straight from this process, so the
  clock starts when the X server gets the press; the window is then read a few pixels at a time,
  about every millisecond.
- idle CPU: user + system time of the process over 10 s without input, for gui-zintra with the
  board shown and for zintra3 waiting for Enter, in percent of one core.
- peak resident memory: VmHWM of each program after its idle stretch, and beside it RssAnon,
  the program's own anonymous memory (VmHWM also counts the pages of shared libraries, such as
  the OpenGL driver, that the program has touched).

Prints one JSON object of lists, one value per run: board_ms, gui_idle_cpu, zintra3_idle_cpu,
gui_rss_mb, zintra3_rss_mb, gui_anon_mb, zintra3_anon_mb.

Usage: measure_programs.py GUI_ZINTRA ZINTRA3 DATA_DIR [--runs N] [--idle-runs N]
"""

import argparse
import json
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import zintra_e2e  # noqa: E402

BUTTON_FILL = (224, 224, 224)   # the "Check Guess" button, colour code 888
BUTTON_PROBE = (500, 100)       # inside the button, away from its caption
IDLE_SECONDS = 10.0
TICKS = os.sysconf("SC_CLK_TCK")


# ---- X protocol helpers on the harness's connection -----------------------------------------

def xtest_opcode(conn):
    name = b"XTEST"
    reply = conn._request(98, 0, struct.pack("<HH", len(name), 0) + name)
    if not reply[8]:
        raise zintra_e2e.HarnessError("the X server has no XTEST extension")
    return reply[9]


def keycode_of(conn, keysym):
    first, count = 8, 248
    reply = conn._request(101, 0, struct.pack("<BBH", first, count, 0))
    per = reply[1]
    syms = struct.unpack("<%dI" % (per * count), reply[32:32 + 4 * per * count])
    for i in range(count):
        if keysym in syms[i * per:(i + 1) * per]:
            return first + i
    raise zintra_e2e.HarnessError(f"no keycode for keysym {keysym:#x}")


def fake_key(conn, opcode, keycode, press):
    body = struct.pack("<BBHII8xHH7xB", 2 if press else 3, keycode, 0, 0, 0, 0, 0, 0)
    conn.sock.sendall(struct.pack("<BBH", opcode, 2, 1 + len(body) // 4) + body)


def pixel(conn, window, x, y):
    """(r, g, b) of one window pixel; None while the window does not reach it."""
    try:
        reply = conn._request(73, 2, struct.pack("<IhhHHI", window, x, y, 1, 1, 0xFFFFFFFF))
    except zintra_e2e.HarnessError:
        return None
    b = reply[32:36]
    return (b[2], b[1], b[0]) if conn.image_byte_order == 0 else (b[1], b[2], b[3])


# ---- /proc ----------------------------------------------------------------------------------

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS   # utime, stime


def status_mb(pid, field):
    """A memory line of /proc/PID/status (VmHWM: peak resident; RssAnon: the process's own
    anonymous pages now, without the shared libraries' pages) in MB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def idle_cpu_percent(pid):
    time.sleep(1.0)   # let start-up work finish
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(IDLE_SECONDS)
    used, elapsed = cpu_seconds(pid) - start_cpu, time.monotonic() - start
    return 100.0 * used / elapsed


# ---- The runs -------------------------------------------------------------------------------

def gui_run(program, data_dir, measure_idle):
    result = {}
    with zintra_e2e.Session(program, data_files=[os.path.join(data_dir, "5l_words.txt")],
                            timeout=30) as s:
        s.wait_window("^GUI Zintra$")
        s.wait_until(lambda: s.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) != (0, 0, 0),
                     what="the rules screen")
        conn = s.conn
        opcode = xtest_opcode(conn)
        space = keycode_of(conn, 0x20)
        s.focus()
        time.sleep(0.2)
        start = time.monotonic()
        fake_key(conn, opcode, space, True)
        fake_key(conn, opcode, space, False)
        conn._request(43)   # GetInputFocus: the server has the key
        deadline = start + 30
        while pixel(conn, s.window, *BUTTON_PROBE) != BUTTON_FILL:
            if time.monotonic() > deadline:
                raise zintra_e2e.HarnessError("the board did not appear")
            time.sleep(0.0005)
        result["board_ms"] = 1000.0 * (time.monotonic() - start)
        if measure_idle:
            result["idle_cpu"] = idle_cpu_percent(s.process.pid)
            result["rss_mb"] = status_mb(s.process.pid, "VmHWM")
            result["anon_mb"] = status_mb(s.process.pid, "RssAnon")
        s.close_window()
        s.wait_exit()
    return result


def clipboard_run(program, data_dir):
    files = [os.path.join(data_dir, f) for f in ("5l_words.txt", "5 Letter Words Z3.txt")]
    with zintra_e2e.Session(program, data_files=[f for f in files if os.path.exists(f)],
                            timeout=30) as s:
        s.wait_window("^Zintra 3$")
        s.wait_until(lambda: s.screenshot().pixel(8 * 26 + 3, 16 * 7 + 8) != (0, 0, 0),
                     what="the rules screen")
        s.key("space")
        s.wait_until(lambda: s.opened_documents(), what="the editor word file opened")
        result = {"idle_cpu": idle_cpu_percent(s.process.pid),
                  "rss_mb": status_mb(s.process.pid, "VmHWM"),
                  "anon_mb": status_mb(s.process.pid, "RssAnon")}
        s.close_window()
        s.wait_exit()
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("gui_zintra")
    parser.add_argument("zintra3")
    parser.add_argument("data_dir")
    parser.add_argument("--runs", type=int, default=5, help="board latency runs")
    parser.add_argument("--idle-runs", type=int, default=3, help="idle CPU and memory runs")
    args = parser.parse_args()
    args.gui_zintra = os.path.abspath(args.gui_zintra)
    args.zintra3 = os.path.abspath(args.zintra3)
    args.data_dir = os.path.abspath(args.data_dir)

    out = {"board_ms": [], "gui_idle_cpu": [], "gui_rss_mb": [], "gui_anon_mb": [],
           "zintra3_idle_cpu": [], "zintra3_rss_mb": [], "zintra3_anon_mb": []}
    for i in range(max(args.runs, args.idle_runs)):
        r = gui_run(args.gui_zintra, args.data_dir, measure_idle=i < args.idle_runs)
        out["board_ms"].append(r["board_ms"])
        if "idle_cpu" in r:
            out["gui_idle_cpu"].append(r["idle_cpu"])
            out["gui_rss_mb"].append(r["rss_mb"])
            out["gui_anon_mb"].append(r["anon_mb"])
    for _ in range(args.idle_runs):
        r = clipboard_run(args.zintra3, args.data_dir)
        out["zintra3_idle_cpu"].append(r["idle_cpu"])
        out["zintra3_rss_mb"].append(r["rss_mb"])
        out["zintra3_anon_mb"].append(r["anon_mb"])
    json.dump(out, sys.stdout)
    print()


if __name__ == "__main__":
    main()
