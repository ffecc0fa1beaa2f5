#!/usr/bin/env python3
"""Prints the disc ID of a cue sheet over one BINARY file, computed here independently of the
player: the audio tracks' INDEX 01 and, as the lead-out, the start of a data track after the
audio (a pressed disc's first session ends there) or the end of the file.

Usage: discid.py SHEET BIN          the ID
       discid.py SHEET BIN toc      the table as the lookup's toc parameter
       discid.py --table FIRST LAST LEAD-OUT START...
                                    the ID of a table counted from the lead-in
"""
import base64
import hashlib
import os
import re
import sys


def disc_id(first, last, lead_out, starts):
    offsets = [lead_out] + starts
    text = "%02X%02X" % (first, last)
    text += "".join("%08X" % o for o in offsets) + "00000000" * (100 - len(offsets))
    digest = base64.b64encode(hashlib.sha1(text.encode()).digest()).decode()
    return digest.replace("+", ".").replace("/", "_").replace("=", "-")


if sys.argv[1] == "--table":
    numbers = [int(n) for n in sys.argv[2:]]
    print(disc_id(numbers[0], numbers[1], numbers[2], numbers[3:]))
    sys.exit(0)

sheet, binary = sys.argv[1], sys.argv[2]
tracks = []  # (number, audio, start sector)
for line in open(sheet):
    m = re.match(r"\s*TRACK\s+(\d+)\s+(\S+)", line)
    if m:
        tracks.append([int(m.group(1)), m.group(2) == "AUDIO", None])
    m = re.match(r"\s*INDEX\s+01\s+(\d+):(\d+):(\d+)", line)
    if m:
        mm, ss, ff = map(int, m.groups())
        tracks[-1][2] = (mm * 60 + ss) * 75 + ff
lead_out = os.path.getsize(binary) // 2352
while tracks and not tracks[-1][1]:
    lead_out = tracks.pop()[2]
first, last = tracks[0][0], tracks[-1][0]
starts = [t[2] + 150 for t in tracks]
if len(sys.argv) > 3 and sys.argv[3] == "toc":
    print("+".join(str(n) for n in [first, last, lead_out + 150] + starts))
else:
    print(disc_id(first, last, lead_out + 150, starts))
