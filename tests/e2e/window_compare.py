#!/usr/bin/env python3
"""Compares a screenshot of pbond's window with the renderer's frame.

    window_compare.py SCREENSHOT.ppm FRAME.ppm [FRAME.ppm ...]

The screenshot must be one of the frames (the window writes both phases of
the cursor's blink, and a screenshot may fall in either). Each frame is placed as the window places it (the largest 4:3 area at a whole
multiple of its height where one fits, centred, black around it) and
stretched by nearest neighbour; every pixel must match. Prints the first
differences and exits 1 when any.
"""
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6" and fields[3] == b"255", path
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:at + 1 + width * height * 3]


def view_rect(window_width, window_height, frame_height):
    for k in range(window_height // frame_height, 0, -1):
        height = k * frame_height
        width = (height * 4 + 1) // 3
        if width <= window_width:
            return (window_width - width) // 2, (window_height - height) // 2, width, height
    height = min(window_height, window_width * 3 // 4)
    width = (height * 4 + 1) // 3
    return (window_width - width) // 2, (window_height - height) // 2, width, height


def differences(sw, sh, shot, frame_path):
    """The differences' report of the screenshot against one frame; empty when
    every pixel matches."""
    fw, fh, frame = read_ppm(frame_path)
    report = []
    vx, vy, vw, vh = view_rect(sw, sh, fh)
    # Source column of every view column: the texel whose centre is nearest.
    columns = [((2 * x + 1) * fw) // (2 * vw) for x in range(vw)]
    bad = 0
    for y in range(sh):
        row = shot[y * sw * 3:(y + 1) * sw * 3]
        if vy <= y < vy + vh:
            fy = ((2 * (y - vy) + 1) * fh) // (2 * vh)
            src = frame[fy * fw * 3:(fy + 1) * fw * 3]
            expected = bytearray(sw * 3)
            for x, fx in enumerate(columns):
                expected[(vx + x) * 3:(vx + x) * 3 + 3] = src[fx * 3:fx * 3 + 3]
        else:
            expected = bytes(sw * 3)
        if row != bytes(expected):
            for x in range(sw):
                if row[x * 3:x * 3 + 3] != expected[x * 3:x * 3 + 3]:
                    bad += 1
                    if bad <= 5:
                        report.append(f"pixel {x},{y}: {row[x*3:x*3+3].hex()} expected {bytes(expected[x*3:x*3+3]).hex()}")
    if bad:
        report.append(f"{bad} pixels differ from {frame_path} ({sw}x{sh} window, {fw}x{fh} frame in {vw}x{vh} at {vx},{vy})")
    return report


def main():
    sw, sh, shot = read_ppm(sys.argv[1])
    reports = [differences(sw, sh, shot, path) for path in sys.argv[2:]]
    if all(reports):
        for report in reports:
            print("\n".join(report))
        return 1
    return 0


sys.exit(main())
