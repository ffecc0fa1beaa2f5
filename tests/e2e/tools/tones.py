#!/usr/bin/env python3
"""A disc of tones for the de-emphasis test, and the check of what the sound server played.

    tones.py write BIN   writes BIN: track 1 (2 s) a chord of steady tones, track 2 (3 s)
                         sound-like noise that never repeats, as raw 16-bit stereo PCM
    tones.py check REC BIN (curve|flat)
                         finds where track 2 starts in the recording REC (its first frames
                         bit-exact), checks that everything of track 2 heard is BIN's own PCM
                         bit for bit, and that in the last half second of track 1 but a tenth each
                         tone's level against BIN's own is the de-emphasis curve's gain
                         ("curve") or 0 dB ("flat") within 0.5 dB; prints the gains; exits 1
                         otherwise
"""
import math
import random
import struct
import sys

RATE = 44100
FRAME = 4
TRACK1_FRAMES = 2 * RATE
TRACK2_FRAMES = 3 * RATE
TONES = (1000, 5000, 12000, 16000)  # Hz; whole cycles in every half second
WINDOW = RATE // 2  # frames over which each tone's level is measured
LEVEL = 5000  # each tone's amplitude: their sum stays far from full scale
ANCHOR = 4096  # bytes of track 2 that find it in the recording


def curve_db(f):
    w = 2 * math.pi * f
    return 10 * math.log10((1 + (w * 15e-6) ** 2) / (1 + (w * 50e-6) ** 2))


def write(path):
    out = bytearray()
    for n in range(TRACK1_FRAMES):
        left = sum(LEVEL * math.sin(2 * math.pi * f * n / RATE) for f in TONES)
        right = sum(LEVEL * math.cos(2 * math.pi * f * n / RATE) for f in TONES)
        out += struct.pack("<hh", round(left), round(right))
    rng = random.Random(7)
    left = right = 0.0
    for n in range(TRACK2_FRAMES):
        left = 0.9 * left + rng.uniform(-3000, 3000)
        right = 0.9 * right + rng.uniform(-3000, 3000)
        out += struct.pack("<hh", round(left), round(right))
    with open(path, "wb") as f:
        f.write(out)


def samples(data, channel):
    return struct.unpack("<%dh" % (len(data) // 2), data)[channel::2]


def level(xs, f, first):
    """The amplitude of the frequency f in xs over the window from sample `first`, whose phase
    counts from sample 0 of the disc."""
    s = c = 0.0
    for i in range(WINDOW):
        x = xs[i]
        a = 2 * math.pi * f * (first + i) / RATE
        s += x * math.sin(a)
        c += x * math.cos(a)
    return 2 * math.hypot(s, c) / WINDOW


def check(rec_path, bin_path, mode):
    rec = open(rec_path, "rb").read()
    disc = open(bin_path, "rb").read()
    track2 = TRACK1_FRAMES * FRAME
    at = rec.find(disc[track2:track2 + ANCHOR])
    while at >= 0 and at % FRAME:
        at = rec.find(disc[track2:track2 + ANCHOR], at + 1)
    if at < 0:
        print("track 2's start is not in the recording bit-exact", file=sys.stderr)
        return 1
    heard = rec[at:].rstrip(b"\0")
    heard = heard[:len(heard) // FRAME * FRAME]
    if len(heard) < RATE * FRAME // 2 or heard != disc[track2:track2 + len(heard)]:
        print("track 2 is not the disc's PCM bit for bit (%d bytes heard)" % len(heard),
              file=sys.stderr)
        return 1
    # The last half second of track 1 but a tenth, in the recording and on the disc.
    first = TRACK1_FRAMES - WINDOW - RATE // 10
    start = at - (TRACK1_FRAMES - first) * FRAME
    if start < 0:
        print("too little of track 1 in the recording", file=sys.stderr)
        return 1
    played = rec[start:start + WINDOW * FRAME]
    own = disc[first * FRAME:(first + WINDOW) * FRAME]
    worst = 0.0
    for channel in (0, 1):
        got_samples, own_samples = samples(played, channel), samples(own, channel)
        for f in TONES:
            gain = 20 * math.log10(level(got_samples, f, first) / level(own_samples, f, first))
            want = curve_db(f) if mode == "curve" else 0.0
            print("channel %d, %5d Hz: %+.3f dB (curve %+.3f dB)" % (channel, f, gain, want))
            worst = max(worst, abs(gain - want))
    if worst > 0.5:
        print("a tone is %.3f dB off" % worst, file=sys.stderr)
        return 1
    if mode == "flat" and played != own:
        print("track 1 is not the disc's PCM bit for bit", file=sys.stderr)
        return 1
    print("track 2 bit-exact over %.2f s" % (len(heard) / FRAME / RATE))
    return 0


def main():
    if sys.argv[1] == "write":
        write(sys.argv[2])
        return 0
    if sys.argv[1] == "check":
        return check(sys.argv[2], sys.argv[3], sys.argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
