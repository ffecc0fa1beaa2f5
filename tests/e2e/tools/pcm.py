#!/usr/bin/env python3
"""Compares raw 16-bit stereo PCM recorded from the sound server with the demo disc's image.

    pcm.py locate REC BIN [SECONDS]  prints the byte offset in BIN of the first stretch of
                                     SECONDS (default 1) of the recording's sound that appears
                                     there bit-exact;
                                     exits 1 when no such stretch is found
    pcm.py silent REC [MIN_SECONDS]  exits 0 when the recording holds at least MIN_SECONDS
                                     (default 0) and every sample is zero; an idle null sink
                                     may deliver little or nothing to its monitor
    pcm.py match REC BIN [FIRST COUNT [SLACK]]
                                     finds the recording's first second of sound in BIN and
                                     checks that everything after it, to the last sound, is
                                     BIN's PCM, except that sectors FIRST to FIRST+COUNT-1 of
                                     BIN must sound as silence (the first and last of them may
                                     hold the ramps into and out of it), and the SLACK sectors on each
                                     side of them may sound as anything (silence, or the ramp
                                     into or out of it); prints the sector where the sound
                                     starts and the sectors compared; exits 1 otherwise
    pcm.py hole REC BIN FIRST COUNT  finds the recording's first second of sound in BIN and
                                     checks that everything after it, to the last sound, is
                                     BIN's PCM or one run of silence over sectors FIRST to
                                     FIRST+COUNT-1 (its first and last sectors may hold the
                                     ramps into and out of it, and a run of up to four sectors
                                     may be concealed sound); prints the silent sectors before FIRST and
                                     after the hole, and the last sector heard; exits 1
                                     otherwise
    pcm.py salvage REC BIN FIRST COUNT EVERY BAD
                                     over sectors FIRST to FIRST+COUNT-1, where the first BAD of
                                     every EVERY sectors failed: finds the recording's first
                                     second of sound in BIN and prints the readable sectors, the
                                     share of them heard bit-exact in step with the disc (in %),
                                     the failed sectors heard as exact silence, the last
                                     sector heard bit-exact in step, and the failed sectors in
                                     which a run of full-scale frames (a damaged sector's wrong
                                     bytes) was heard; exits 1 when no sound of BIN is found
    pcm.py stall REC BIN             prints the seconds of silence heard where the disc has sound
                                     and the seconds the sound took beyond the disc's own time
                                     (a stall), between the recording's first and last second
                                     of the disc's sound
    pcm.py sound_starts REC          prints the seconds from the start of the recording to its
                                     first sound
    pcm.py sound_ends REC            prints the seconds from the start of the recording to the
                                     end of its last sound
"""
import sys

FRAME = 4  # bytes per stereo frame of 16-bit samples
RATE = 44100
ANCHOR = 1024  # bytes


def first_sound(data: bytes) -> int:
    """Byte offset of the first frame that is not silent, or -1."""
    stripped = data.lstrip(b"\0")
    if not stripped:
        return -1
    return (len(data) - len(stripped)) // FRAME * FRAME


def locate(rec: bytes, image: bytes, seconds: float) -> int:
    length = int(seconds * RATE) * FRAME
    start = first_sound(rec)
    if start < 0:
        return -1
    # A machine under load may leave a short gap in the stream; a stretch cut by one will not
    # match, so later starting points get a chance. A short anchor finds the candidates fast.
    step = RATE // 20 * FRAME
    while start + length <= len(rec):
        stretch = rec[start:start + length]
        if stretch[:ANCHOR].count(0) > ANCHOR // 2:  # silence matches everywhere: skip it
            start += step
            continue
        offset = image.find(stretch[:ANCHOR])
        while offset >= 0:
            if offset % FRAME == 0 and image[offset:offset + length] == stretch:
                return offset
            offset = image.find(stretch[:ANCHOR], offset + 1)
        start += step
    return -1


def last_sound(data: bytes) -> int:
    """Byte offset just past the last frame that is not silent, or 0."""
    return (len(data.rstrip(b"\0")) + FRAME - 1) // FRAME * FRAME


def match(rec: bytes, image: bytes, hole: range, slack: int) -> int:
    offset = locate(rec, image, 1.0)
    if offset < 0:
        print("the recording's sound is not the image's PCM", file=sys.stderr)
        return 1
    start = rec.find(image[offset:offset + ANCHOR])
    end = last_sound(rec)
    sector = 2352
    silence = b"\0" * FRAME
    near = range(hole.start - slack, hole.stop + slack) if hole else range(0)
    for at in range(start, end, FRAME):
        wanted = image[offset + at - start:offset + at - start + FRAME]
        at_sector = (offset + at - start) // sector
        if at_sector in (hole.start, hole.stop - 1):
            continue  # may hold the ramp into or out of the silence
        if at_sector in hole:
            wanted = silence
        elif at_sector in near:
            continue  # silence, or the ramp into or out of it
        if rec[at:at + FRAME] != wanted:
            print(f"the sound differs at sector {(offset + at - start) // sector}", file=sys.stderr)
            return 1
    print(offset // sector, (end - start) // sector)
    return 0


def hole(rec: bytes, image: bytes, first: int, count: int) -> int:
    offset = locate(rec, image, 1.0)
    if offset < 0:
        print("the recording's sound is not the image's PCM", file=sys.stderr)
        return 1
    start = rec.find(image[offset:offset + ANCHOR])
    end = last_sound(rec)
    silent = []  # image sectors heard as silence
    concealed = []  # image sectors heard as neither the disc's sound nor silence
    sector = 2352
    zero = b"\0" * sector
    base = offset - start  # image byte = recording byte + base
    for at in range(start - (offset % sector), end, sector):
        lo, hi = max(at, start), min(at + sector, end)
        heard, wanted = rec[lo:hi], image[lo + base:hi + base]
        if heard == wanted:
            continue
        number = (at + base) // sector
        if heard == zero[:hi - lo] or all(
                heard[i:i + FRAME] in (wanted[i:i + FRAME], b"\0" * FRAME)
                for i in range(0, hi - lo, FRAME)):
            silent.append(number)
            continue
        concealed.append(number)
    # Sound that is neither the disc's nor silence may stand only where the loss is concealed:
    # the ramps into and out of the silence (its first and last sector), or the whole of a
    # loss of up to four sectors.
    if concealed:
        run = sorted(set(silent) | set(concealed))
        edges = {run[0], run[-1]}
        for number in concealed:
            if number not in edges and len(run) > 4:
                print(f"the sound differs at sector {number}", file=sys.stderr)
                return 1
        silent = run
    holes = range(first, first + count)
    # The disc's own silence (a pregap) inside the run is part of it.
    silent += [n for n in range(silent[0], silent[-1]) if n not in silent and
               image[n * sector:(n + 1) * sector] == zero] if silent else []
    silent.sort()
    if not silent or silent != list(range(silent[0], silent[-1] + 1)) or \
            silent[0] > holes.start or silent[-1] < holes.stop - 1:
        print(f"the silence is not one run over the hole: {silent[:3]}..{silent[-3:]}",
              file=sys.stderr)
        return 1
    print(holes.start - silent[0], silent[-1] + 1 - holes.stop, (end + base) // sector)
    return 0


def salvage(rec: bytes, image: bytes, first: int, count: int, every: int, bad: int) -> int:
    offset = locate(rec, image, 1.0)
    if offset < 0:
        print("the recording's sound is not the image's PCM", file=sys.stderr)
        return 1
    sector = 2352
    base = offset - rec.find(image[offset:offset + ANCHOR])  # image byte = recording byte + base
    readable = exact = silent = wrong = 0
    last = -1
    loud = b"\xff\x7f" * 2 * 4  # four frames of full scale: a damaged sector's wrong bytes
    for number in range(offset // sector, len(image) // sector):
        lo, hi = number * sector - base, (number + 1) * sector - base
        if hi > len(rec):
            break
        heard, wanted = rec[lo:hi], image[number * sector:(number + 1) * sector]
        damaged = first <= number < first + count and (number - first) % every < bad
        if heard == wanted and any(wanted):
            last = number
        if damaged:
            silent += heard == b"\0" * sector
            wrong += loud in heard and loud not in wanted
        elif first <= number < first + count:
            readable += 1
            exact += heard == wanted
    print(readable, f"{100.0 * exact / max(readable, 1):.1f}", silent, last, wrong)
    return 0


def stall(rec: bytes, image: bytes) -> int:
    first = locate(rec, image, 1.0)
    end = last_sound(rec)
    second = RATE * FRAME
    last = -1
    for back in range(second, end, second // 4):  # the last second that is the disc's own
        last = image.find(rec[end - back:end - back + second]) if end - back >= 0 else -1
        if last >= 0 and last % FRAME == 0:
            end -= back - second
            break
    if first < 0 or last < 0:
        print("the recording's sound is not the image's PCM", file=sys.stderr)
        return 1
    start = rec.find(image[first:first + ANCHOR])
    heard = rec[start:end]
    disc = image[first:last + second]
    quiet = sum(1 for i in range(0, len(heard), FRAME) if heard[i:i + FRAME] == b"\0" * FRAME)
    own = sum(1 for i in range(0, len(disc), FRAME) if disc[i:i + FRAME] == b"\0" * FRAME)
    print(f"{(quiet - own) / RATE:.2f} {(len(heard) - len(disc)) / second:.2f}")
    return 0


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[2], "rb") as f:
        rec = f.read()
    rec = rec[: len(rec) // FRAME * FRAME]
    if sys.argv[1] == "locate":
        with open(sys.argv[3], "rb") as f:
            image = f.read()
        seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
        offset = locate(rec, image, seconds)
        if offset < 0 and first_sound(rec) < 0:
            print("the recording is silent", file=sys.stderr)
        if offset < 0:
            return 1
        print(offset)
        return 0
    if sys.argv[1] == "silent":
        minimum = float(sys.argv[3]) if len(sys.argv) > 3 else 0.0
        if len(rec) < minimum * RATE * FRAME:
            print(f"the recording is too short: {len(rec)} bytes", file=sys.stderr)
            return 1
        loud = sum(1 for i in range(0, len(rec), FRAME) if rec[i:i + FRAME] != b"\0" * FRAME)
        if loud:
            print(f"{loud} of {len(rec) // FRAME} frames carry sound", file=sys.stderr)
            return 1
        return 0
    if sys.argv[1] == "match":
        with open(sys.argv[3], "rb") as f:
            image = f.read()
        first, count = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) > 5 else (0, 0)
        slack = int(sys.argv[6]) if len(sys.argv) > 6 else 0
        return match(rec, image, range(first, first + count), slack)
    if sys.argv[1] == "hole":
        with open(sys.argv[3], "rb") as f:
            image = f.read()
        return hole(rec, image, int(sys.argv[4]), int(sys.argv[5]))
    if sys.argv[1] == "salvage":
        with open(sys.argv[3], "rb") as f:
            image = f.read()
        return salvage(rec, image, *(int(a) for a in sys.argv[4:8]))
    if sys.argv[1] == "stall":
        with open(sys.argv[3], "rb") as f:
            image = f.read()
        return stall(rec, image)
    if sys.argv[1] == "sound_starts":
        print(f"{max(first_sound(rec), 0) / FRAME / RATE:.3f}")
        return 0
    if sys.argv[1] == "sound_ends":
        print(f"{last_sound(rec) / FRAME / RATE:.3f}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
