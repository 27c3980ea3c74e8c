#!/usr/bin/env python3
"""Makes the game's interface pictures, as PNG files under content/sprites/.

    python3 tools/make_sprites.py           # (re)write content/sprites/*.png
    python3 tools/make_sprites.py --check   # exit 1 if a file there is missing or out of date

Pictures are white shapes on transparency, drawn with 4x4 supersampling so their edges are
smooth; the image that shows one tints it with its colour. Only the standard library is used
(zlib for the PNG data), so the same recipes give the same bytes.
"""

import argparse
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
SIZE = 96
SAMPLES = 4


def png(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(inside):
    """A SIZE x SIZE picture; `inside(x, y)` with x, y in -1..1 (y up) says what is white."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2
                    hits += inside(x, y)
            alpha = round(255 * hits / (SAMPLES * SAMPLES))
            row += [255, 255, 255, alpha]
        rows.append(row)
    return png(SIZE, SIZE, rows)


def eye_outline(x, y):
    """The almond of an eye: between two arcs, as a ring of stroke width 0.12."""
    def lid(x):
        return 0.55 * (1 - x * x)
    if abs(x) > 0.9:
        return False
    edge = lid(x / 0.9)
    return edge - 0.12 <= abs(y) <= edge + 0.02


def pupil(x, y):
    return x * x + y * y <= 0.26 * 0.26


def open_eye(x, y):
    """Come out: an open eye."""
    return eye_outline(x, y) or pupil(x, y)


def closed_eye(x, y):
    """Hide: a shut eye (the lower lid, with lashes) crossed out."""
    if abs(x) <= 0.9:
        lid = -0.35 * (1 - (x / 0.9) ** 2) + 0.1
        if lid - 0.07 <= y <= lid + 0.07:
            return True
    for lash in (-0.5, 0.0, 0.5):
        base = -0.35 * (1 - (lash / 0.9) ** 2) + 0.1
        if abs(x - lash * 1.15) <= 0.05 and base - 0.35 <= y <= base:
            return True
    # The stroke across, from top left to bottom right.
    d = abs(x + y) / math.sqrt(2)
    return d <= 0.07 and abs(x - y) <= 1.6


def arrows(x, y, outward):
    # Along the diagonal from bottom left to top right, s is the distance from the middle.
    s = (x + y) / math.sqrt(2)
    across = abs(x - y) / math.sqrt(2)
    if abs(s) > 1.1:
        return False
    shaft = across <= 0.06 and 0.15 <= abs(s) <= 0.95
    # The head sits at the tip: at the corner when growing, next to the middle when shrinking.
    tip = 1.0 if outward else 0.15
    back = tip - 0.4 if outward else tip + 0.4
    lo, hi = min(tip, back), max(tip, back)
    a = abs(s)
    head = lo <= a <= hi and across <= 0.3 * abs(a - back) / 0.4
    return shaft or head


def grow(x, y):
    """Make the window large: arrows out to two corners."""
    return arrows(x, y, True)


def shrink(x, y):
    """Make the window small: arrows in from two corners."""
    return arrows(x, y, False)


SPRITES = {
    "hide.png": closed_eye,
    "unhide.png": open_eye,
    "grow.png": grow,
    "shrink.png": shrink,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 if a picture is missing or out of date")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, shape in SPRITES.items():
        data = render(shape)
        path = os.path.join(OUT, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if args.check:
            stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/make_sprites.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
