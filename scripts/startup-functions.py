#!/usr/bin/env python3
"""Lists the functions of pbond's own binary that its full-screen start runs,
to its title page, for the link to put together (src/startup_functions.txt).

    scripts/startup-functions.py build-release/pbond > src/startup_functions.txt

Runs pbond under callgrind in an 80x25 pseudo-terminal (TERM=xterm-256color,
a fresh folder, the device attributes answered), with and without --quiet,
stops it once the title page is out, and prints the mangled names of the
functions of the binary that ran, one a line. Needs valgrind.
"""
import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time


def profile(binary, extra, out):
    folder = tempfile.mkdtemp(prefix="pbond-startup.")
    argv = ["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, binary] + extra
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.chdir(folder)
            os.environ["TERM"] = "xterm-256color"
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    seen = False
    while True:
        ready, _, _ = select.select([fd], [], [], 2.0)  # the screen is done when quiet this long
        if not ready:
            if seen:
                break
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        if b"\x1b[c" in data or b"\x1b[0c" in data:
            os.write(fd, b"\x1b[?62;c")
        seen = True
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)


def functions(path, binary):
    names = set()
    objects, found, current = {}, {}, None
    for line in open(path):
        line = line.rstrip("\n")
        m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line)
        if m:
            kind, key, name = m.groups()
            if name:
                objects[key] = name
            if kind == "ob":
                current = objects[key]
            continue
        m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
        if m:
            kind, key, name = m.groups()
            if name:
                found[key] = name
            if kind == "fn" and current == binary and re.match(r"^[_A-Za-z]", found[key]):
                names.add(found[key])
    return names


def main():
    binary = os.path.realpath(sys.argv[1])
    names = set()
    with tempfile.TemporaryDirectory() as scratch:
        for k, extra in enumerate([[], ["--quiet"]]):
            out = os.path.join(scratch, f"callgrind.{k}")
            profile(binary, extra, out)
            names |= functions(out, binary)
    # A constructor or destructor runs as its complete-object symbol (C1, D1)
    # but is emitted in the section of its base-object one (C2, D2).
    for name in list(names):
        names.add(re.sub(r"([CD])1(E)", r"\g<1>2\2", name))
    for name in sorted(names):
        print(name)


main()
