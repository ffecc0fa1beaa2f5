#!/usr/bin/env python3
"""Looks at screenshots of the player window, taken as binary PPM (P6) files.

    pixels.py same SHOT X Y PICTURE PX PY W H
                        exits 0 when the W x H pixels of SHOT at X, Y equal those of PICTURE
                        at PX, PY; prints how many differ otherwise and exits 1
    pixels.py columns SHOT Y0 Y1 COLOUR
                        prints the first and last column in rows Y0 to Y1 that hold a pixel of
                        COLOUR ("red" or "green": that channel full, the others dark, as the
                        captions draw it); prints nothing when there is none
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum value
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def pixel(image, x, y):
    width, height, rgb = image
    if not (0 <= x < width and 0 <= y < height):
        return None
    i = (y * width + x) * 3
    return rgb[i:i + 3]


def same(args):
    shot, picture = read_ppm(args[0]), read_ppm(args[3])
    x, y, px, py, w, h = map(int, args[1:3] + args[4:8])
    differ = sum(pixel(shot, x + i, y + j) != pixel(picture, px + i, py + j) or
                 pixel(shot, x + i, y + j) is None
                 for j in range(h) for i in range(w))
    if differ:
        print(f"{differ} of {w * h} pixels differ")
        return 1
    return 0


COLOURS = {"red": 0, "green": 1}


def columns(args):
    shot = read_ppm(args[0])
    y0, y1, channel = int(args[1]), int(args[2]), COLOURS[args[3]]
    found = [x for x in range(shot[0]) for y in range(y0, y1 + 1)
             if (p := pixel(shot, x, y)) is not None and p[channel] > 200 and
             all(p[c] < 80 for c in range(3) if c != channel)]
    if found:
        print(min(found), max(found))
    return 0


if __name__ == "__main__":
    commands = {"same": same, "columns": columns}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    sys.exit(commands[sys.argv[1]](sys.argv[2:]))
