#!/usr/bin/env python3
"""Compares a screenshot of pbond's window with the renderer's frame.

    window_compare.py [--scale=integer] SCREENSHOT.ppm FRAME.ppm [FRAME.ppm ...]

The screenshot must be one of the frames (the window writes both phases of
the cursor's blink, and a screenshot may fall in either). Each frame is
placed and scaled as the window's software path does it, in the same
integers: the picture is the largest 4:3 area, centred, black around it
(with --scale=integer, a whole multiple of the frame's height where one
fits); an output pixel inside one source pixel takes its colour, one that
an edge crosses blends the two by how much of it each covers (nearest
neighbour with --scale=integer, plain linear where the picture is smaller
than the frame). Every pixel must match. Prints the first differences and
exits 1 when any.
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


def picture_rect(window_width, window_height, frame_height, integer):
    if integer:
        for k in range(window_height // frame_height, 0, -1):
            height = k * frame_height
            width = (height * 4 + 1) // 3
            if width <= window_width:
                return (window_width - width) // 2, (window_height - height) // 2, width, height
    height = max(0, min(window_height, window_width * 3 // 4))
    width = (height * 4 + 1) // 3
    return (window_width - width) // 2, (window_height - height) // 2, width, height


def axis_taps(source, target, integer):
    """(first, second, weight of 256 on second) for every output pixel."""
    taps = []
    for x in range(target):
        if integer:
            n = (2 * x + 1) * source // (2 * target)
            taps.append((n, n, 0))
        elif target >= source:
            first = x * source // target
            over = (x + 1) * source - (first + 1) * target
            weight = (over * 256 + source // 2) // source if over > 0 else 0
            taps.append((first, first + 1, weight) if weight else (first, first, 0))
        else:
            numerator = (2 * x + 1) * source - target
            denominator = 2 * target
            at, rest = (numerator // denominator, numerator % denominator) if numerator > 0 else (0, 0)
            second = min(at + 1, source - 1)
            weight = (rest * 256 + denominator // 2) // denominator if second != at else 0
            taps.append((at, second, weight) if weight else (at, at, 0))
    return taps


def blend(a, b, w):
    if w == 0 or a == b:
        return a
    out = 0
    for shift in (0, 8, 16):
        ca, cb = a >> shift & 255, b >> shift & 255
        out |= ((ca * (256 - w) + cb * w + 128) >> 8) << shift
    return out


def pixels(row_bytes):
    return [row_bytes[i] << 16 | row_bytes[i + 1] << 8 | row_bytes[i + 2] for i in range(0, len(row_bytes), 3)]


def differences(sw, sh, shot_rows, frame_path, integer):
    """The differences' report of the screenshot against one frame; empty when
    every pixel matches."""
    fw, fh, frame = read_ppm(frame_path)
    vx, vy, vw, vh = picture_rect(sw, sh, fh, integer)
    columns = axis_taps(fw, vw, integer)
    rows = axis_taps(fh, vh, integer)
    scaled = {}

    def scaled_row(r):
        if r not in scaled:
            src = pixels(frame[r * fw * 3:(r + 1) * fw * 3])
            scaled[r] = [blend(src[a], src[b], w) for a, b, w in columns]
        return scaled[r]

    report, bad = [], 0
    black = [0] * sw
    for y in range(sh):
        if vy <= y < vy + vh:
            a, b, w = rows[y - vy]
            top = scaled_row(a)
            middle = top if w == 0 else [blend(p, q, w) for p, q in zip(top, scaled_row(b))]
            expected = [0] * vx + middle + [0] * (sw - vx - vw)
        else:
            expected = black
        if shot_rows[y] != expected:
            for x in range(sw):
                if shot_rows[y][x] != expected[x]:
                    bad += 1
                    if bad <= 5:
                        report.append(f"pixel {x},{y}: {shot_rows[y][x]:06x} expected {expected[x]:06x}")
    if bad:
        report.append(f"{bad} pixels differ from {frame_path} ({sw}x{sh} window, {fw}x{fh} frame in {vw}x{vh} at {vx},{vy})")
    return report


def main():
    args = sys.argv[1:]
    integer = "--scale=integer" in args
    args = [a for a in args if a != "--scale=integer"]
    sw, sh, shot = read_ppm(args[0])
    shot_rows = [pixels(shot[y * sw * 3:(y + 1) * sw * 3]) for y in range(sh)]
    reports = []
    for path in args[1:]:
        report = differences(sw, sh, shot_rows, path, integer)
        if not report:
            return 0
        reports.append(report)
    for report in reports:
        print("\n".join(report))
    return 1


sys.exit(main())
