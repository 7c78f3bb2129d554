#!/usr/bin/env python3
"""The window's time from a key to its new picture, under a fresh Xvfb
screen: from starting `xdotool key` (Down and Up in turn, on the title page)
to the frame file the window writes once it has presented the picture.

    bench/window_key_to_frame.py PBOND [WIDTHxHEIGHT] [--runs N]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    args = sys.argv[1:]
    runs = 21
    if "--runs" in args:
        at = args.index("--runs")
        runs = int(args[at + 1])
        del args[at:at + 2]
    pbond = os.path.realpath(args[0])
    size = args[1] if len(args) > 1 else "1280x1024"
    work = tempfile.mkdtemp(prefix="pbond-keys.")
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"],
                            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = os.read(read_fd, 32).decode().strip()
    env = dict(os.environ, DISPLAY=":" + display, PBOND_FRAME_FILE=os.path.join(work, "frame.ppm"))
    frame = env["PBOND_FRAME_FILE"] + ".off"
    window_program = subprocess.Popen([pbond, "--window", "--quiet"], cwd=work, env=env)
    try:
        window = ""
        for _ in range(200):
            found = subprocess.run(["xdotool", "search", "--name", "^pbond"], env=env, capture_output=True, text=True)
            window = found.stdout.split()[0] if found.stdout.split() else ""
            if window and os.path.exists(frame):
                break
            time.sleep(0.05)

        def written():
            try:
                return os.stat(frame).st_mtime_ns
            except FileNotFoundError:
                return 0

        times = []
        for i in range(runs):
            before = written()
            start = time.perf_counter()
            subprocess.run(["xdotool", "key", "--window", window, "Down" if i % 2 == 0 else "Up"], env=env)
            while written() == before:
                time.sleep(0.0005)
            times.append((time.perf_counter() - start) * 1000)
            time.sleep(0.1)
        start = time.perf_counter()
        subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True)
        alone = (time.perf_counter() - start) * 1000
        print(f"key to picture: median {statistics.median(times):.1f} ms, slowest {max(times):.1f} ms of {runs}"
              f" (xdotool's own start about {alone:.1f} ms)")
    finally:
        window_program.kill()
        window_program.wait()
        xvfb.kill()
        xvfb.wait()
        subprocess.run(["rm", "-rf", work])


main()
