#!/usr/bin/env python3
"""Prints the disc ID of a cue sheet over one BINARY file, computed here independently of the
player: the audio tracks' INDEX 01 and, as the lead-out, the start of a data track after the
audio (a pressed disc's first session ends there) or the end of the file.

Usage: discid.py SHEET BIN
"""
import base64
import hashlib
import os
import re
import sys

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
offsets = [lead_out + 150] + [t[2] + 150 for t in tracks]
text = "%02X%02X" % (tracks[0][0], tracks[-1][0])
text += "".join("%08X" % o for o in offsets) + "00000000" * (100 - len(offsets))
digest = base64.b64encode(hashlib.sha1(text.encode()).digest()).decode()
print(digest.replace("+", ".").replace("/", "_").replace("=", "-"))
