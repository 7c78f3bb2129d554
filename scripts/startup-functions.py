#!/usr/bin/env python3
"""Lists the functions of pbond's own binary that its full-screen start runs,
to its title page, for the link to put together (src/startup_functions.txt).

    scripts/startup-functions.py build-release/pbond > src/startup_functions.txt

Runs pbond under callgrind in an 80x25 pseudo-terminal (TERM=xterm-256color,
a fresh folder, the device attributes answered), with and without --quiet,
stops it once the title page is out, and prints the mangled names of the
functions of the binary that ran, one a line. Needs valgrind.
"""
import importlib.util
import os
import re
import sys
import tempfile

# The benchmark's own run of the full screen to its first screen.
_spec = importlib.util.spec_from_file_location(
    "start_compare", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench", "start_compare.py"))
start_compare = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(start_compare)


def profile(binary, extra, out):
    # The title page is out when valgrind's pbond has been quiet for 2 s.
    argv = ["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, binary] + extra
    start_compare.full_screen(argv, quiet=2.0)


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
