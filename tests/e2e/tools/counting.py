#!/usr/bin/env python3
"""A counting disc: every stereo frame of 16-bit PCM holds its own place in the image, so a
recording of it shows which frames were heard, in which order.

    counting.py write BIN SECONDS  writes an image of SECONDS whose frame n holds n's low 16
                                   bits on the left and 0x4000 + n's high bits on the right
                                   (never a silent frame)
    counting.py last REC           prints the place of the last frame of sound in the
                                   recording's last tenth of a second, -1 when that is silent
    counting.py check REC [SLACK]  checks that the recording's sound, its silences left out,
                                   is the disc's frames one after the other: prints the frames
                                   heard, the places heard twice and the places missing at
                                   each break; exits 1 when a place is heard twice or missing,
                                   beyond SLACK frames (default 0) at any one break
"""
import array
import sys

MARK = 0x4000


def places(path: str, tail: int = 0) -> list[int]:
    """The place of every frame of sound in the recording (in its last `tail` frames if given),
    silent frames left out."""
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    if tail:
        data = data[max(len(data) // 4 - tail, 0) * 4:]
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    found = []
    for i in range(0, len(samples), 2):
        left, right = samples[i] & 0xFFFF, samples[i + 1] & 0xFFFF
        if left == 0 and right == 0:
            continue
        found.append(((right - MARK) << 16) | left)
    return found


def check(found: list[int], slack: int) -> int:
    repeated = missing = steps = worst = 0
    for before, after in zip(found, found[1:]):
        if after == before + 1:
            continue
        steps += 1
        worst = max(worst, abs(after - before - 1))
        if after <= before:
            repeated += before + 1 - after
            print(f"after place {before}: back to {after}, {before + 1 - after} frames again")
        else:
            missing += after - before - 1
            print(f"after place {before}: on at {after}, {after - before - 1} frames missing")
    print(f"{len(found)} frames heard, {steps} breaks, {repeated} heard twice, {missing} missing,"
          f" at most {worst} at a break")
    return 1 if worst > slack or not found else 0


def main() -> int:
    if len(sys.argv) == 4 and sys.argv[1] == "write":
        frames = int(float(sys.argv[3]) * 44100)
        out = array.array("h")
        for n in range(frames):
            low = n & 0xFFFF
            out.append(low - 0x10000 if low >= 0x8000 else low)
            out.append(MARK + (n >> 16))
        if sys.byteorder != "little":
            out.byteswap()
        with open(sys.argv[2], "wb") as f:
            f.write(out.tobytes())
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "last":
        found = places(sys.argv[2], 4410)
        print(found[-1] if found else -1)
        return 0
    if len(sys.argv) in (3, 4) and sys.argv[1] == "check":
        return check(places(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) == 4 else 0)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
