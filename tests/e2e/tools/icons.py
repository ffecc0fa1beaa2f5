#!/usr/bin/env python3
"""Checks an installed hicolor icon set of the player (ImageMagick reads the PNG files).

    icons.py THEME_DIR SIZE...
        exits 0 when THEME_DIR/<size>x<size>/apps/rizur-player.png exists for every SIZE and is
        that size, THEME_DIR/scalable/apps/rizur-player.svg is an SVG, and each SIZE above 32
        that is a whole multiple of it is the 32 x 32 icon's picture drawn sharp: its k x k
        blocks, averaged, are the icon's pixels (within a rendering's difference), and many of
        them are not one colour, as they all are in a picture enlarged by whole pixels
"""
import subprocess
import sys

# The mean difference of a block's average from the icon's pixel, per channel of 255, that
# rendering the same drawing at another size may give; another picture is far beyond it.
MEAN_DIFFERENCE = 12
# The share of blocks that must hold more than one colour.
SHARP_SHARE = 0.25


def rgba(path, size):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    if len(raw) != size * size * 4:
        sys.exit(f"{path}: not {size} x {size}")
    return raw


def premultiplied(raw, i):
    a = raw[i + 3]
    return (raw[i] * a / 255, raw[i + 1] * a / 255, raw[i + 2] * a / 255, a)


def compare(raw, size, base):
    """(mean difference per channel, share of blocks of more than one colour)."""
    k = size // 32
    difference, mixed = 0.0, 0
    for by in range(32):
        for bx in range(32):
            sums, colours = [0.0] * 4, set()
            for y in range(by * k, by * k + k):
                for x in range(bx * k, bx * k + k):
                    i = (y * size + x) * 4
                    colours.add(raw[i:i + 4])
                    for c, v in enumerate(premultiplied(raw, i)):
                        sums[c] += v
            want = premultiplied(base, (by * 32 + bx) * 4)
            difference += sum(abs(s / (k * k) - w) for s, w in zip(sums, want))
            mixed += len(colours) > 1
    return difference / (32 * 32 * 4), mixed / (32 * 32)


def main(theme, sizes):
    path = lambda s: f"{theme}/{s}x{s}/apps/rizur-player.png"
    scalable = f"{theme}/scalable/apps/rizur-player.svg"
    try:
        with open(scalable, encoding="utf-8") as f:
            if "<svg" not in f.read():
                sys.exit(f"{scalable}: not an SVG")
    except OSError as e:
        sys.exit(f"no scalable icon: {e}")
    base = rgba(path(32), 32)
    for size in sizes:
        raw = rgba(path(size), size)
        if size <= 32 or size % 32:
            continue
        difference, sharp = compare(raw, size, base)
        if difference > MEAN_DIFFERENCE:
            sys.exit(f"{path(size)}: not the icon's picture (mean difference {difference:.1f})")
        if sharp < SHARP_SHARE:
            sys.exit(f"{path(size)}: enlarged, not drawn: {sharp:.0%} of its blocks hold detail")
        print(f"{path(size)}: difference {difference:.1f}, {sharp:.0%} of blocks with detail")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], [int(s) for s in sys.argv[2:]]))
