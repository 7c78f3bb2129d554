#!/usr/bin/env python3
"""Start-up, a subcommand's time and the full-screen program's memory of
several builds side by side, in one run (the runs of each interleaved, so a
busy machine weighs on all alike).

    bench/start_compare.py [--runs N] NAME=COMMAND [NAME=COMMAND ...]
    e.g. bench/start_compare.py window=build/pbond \\
             'no window=build-nowindow/pbond' 'dialog=dialog --msgbox Hello 8 30'

For each: the full-screen start, from the start to the last byte of its
first screen, in an 80x25 pseudo-terminal (TERM=xterm-256color, a fresh
folder each run; the device attributes query answered at once, as a
terminal does; the screen is done when the output has been quiet for
50 ms), then its resident memory (VmRSS) and the shared objects it has
mapped; for pbond builds also `pbond price ...` run to its end. Medians.
"""
import os
import pty
import select
import shlex
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

QUIET = 0.05
PRICE = ["price", "--maturity", "2030-11-15", "--coupon", "7.5", "--today", "2026-12-24", "--yield", "7.12"]


def full_screen(argv, quiet=QUIET):
    """(ms to the first screen's last byte, VmRSS KiB, shared objects); the
    screen is done when the output has been quiet for `quiet` seconds."""
    folder = tempfile.mkdtemp(prefix="pbond-start.")
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.chdir(folder)
            os.environ["TERM"] = "xterm-256color"
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)  # only where the exec failed: the parent says so
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    last = None
    seen = b""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            if last is not None:
                break
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        last = time.perf_counter()
        # Answered at once, as a terminal does: the device attributes.
        seen = (seen + data)[-16:]
        if b"\x1b[c" in seen:
            os.write(fd, b"\x1b[?62;22c")
            seen = b""
    if last is None or os.waitpid(pid, os.WNOHANG) != (0, 0):
        os.close(fd)
        subprocess.run(["rm", "-rf", folder])
        sys.exit(f"start_compare: {shlex.join(argv)} showed no screen (cannot be run, or ended at once)")
    rss = 0
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    with open(f"/proc/{pid}/maps") as maps:
        objects = {line.split()[-1] for line in maps if ".so" in line.split()[-1]}
    os.kill(pid, signal.SIGTERM)
    while True:  # drain what it writes on the way out
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(fd)
    subprocess.run(["rm", "-rf", folder])
    return (last - start) * 1000, rss, len(objects)


def subcommand(argv):
    start = time.perf_counter()
    done = subprocess.run(argv + PRICE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    elapsed = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        sys.exit(f"start_compare: {shlex.join(argv + PRICE)} failed with status {done.returncode}")
    return elapsed


def command(text):
    """The command's words, a program named by a path made absolute: each
    full-screen run starts in a folder of its own."""
    argv = shlex.split(text)
    if "/" in argv[0]:
        argv[0] = os.path.abspath(argv[0])
    return argv


def main():
    args = sys.argv[1:]
    runs = 21
    if args[:1] == ["--runs"]:
        runs, args = int(args[1]), args[2:]
    builds = [(a.split("=", 1)[0], command(a.split("=", 1)[1])) for a in args]
    results = {name: {"start": [], "rss": [], "objects": [], "price": []} for name, _ in builds}
    for _ in range(runs):
        for name, argv in builds:
            ms, rss, objects = full_screen(argv)
            r = results[name]
            r["start"].append(ms)
            r["rss"].append(rss)
            r["objects"].append(objects)
            if os.path.basename(argv[0]) == "pbond":
                r["price"].append(subcommand(argv))
    print(f"{runs} runs each, medians")
    print(f"| {'':12} | full-screen start ms | pbond price ms | memory MiB | shared objects |")
    print("|---|---:|---:|---:|---:|")
    for name, _ in builds:
        r = results[name]
        price = f"{statistics.median(r['price']):.1f}" if r["price"] else "-"
        print(f"| {name:12} | {statistics.median(r['start']):.1f} | {price} | "
              f"{statistics.median(r['rss']) / 1024:.1f} | {statistics.median(r['objects']):.0f} |")


if __name__ == "__main__":
    main()
