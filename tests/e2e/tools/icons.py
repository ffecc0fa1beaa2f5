#!/usr/bin/env python3
"""Checks an installed hicolor icon set of the player (ImageMagick reads the PNG files).

    icons.py THEME_DIR SIZE...
        exits 0 when THEME_DIR/<size>x<size>/apps/rizur-player.png exists for every SIZE, is
        that size, and, for a whole multiple of the 32 x 32 icon, is that icon enlarged by
        whole pixels: every k x k block one colour, the 32 x 32 icon's pixel
"""
import subprocess
import sys


def rgba(path, size):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    if len(raw) != size * size * 4:
        sys.exit(f"{path}: not {size} x {size}")
    return raw


def at(raw, size, x, y):
    i = (y * size + x) * 4
    return raw[i:i + 4]


def main(theme, sizes):
    path = lambda s: f"{theme}/{s}x{s}/apps/rizur-player.png"
    base = rgba(path(32), 32)
    for size in sizes:
        raw = rgba(path(size), size)
        if size % 32:
            continue
        k = size // 32
        for y in range(size):
            for x in range(size):
                if at(raw, size, x, y) != at(base, 32, x // k, y // k):
                    sys.exit(f"{path(size)}: pixel {x},{y} is not a whole-pixel enlargement")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], [int(s) for s in sys.argv[2:]]))
