#!/usr/bin/env python3
"""Fits the first-order digital de-emphasis filter used by the CD-audio engine.

The filter is y[n] = b0*x[n] + b1*x[n-1] - a1*y[n-1] at 44.1 kHz. Its magnitude is fitted to
the analogue 50/15 us curve H(f) = (1 + j*2*pi*f*15us) / (1 + j*2*pi*f*50us) from 20 Hz to
20 kHz, keeping a gain of exactly 1 at DC. A plain bilinear transform matches the curve at low
frequencies but is off by several tenths of a dB near the top, so the pole and zero are moved
to minimise the largest error in dB over the band (a minimax fit, by Nelder-Mead from the
bilinear design). Pure Python, no packages.

Run it to print the coefficients and their largest error; with --check it verifies the
coefficients that the engine uses (Deemphasis.cpp) against the curve and exits non-zero when
they are off by more than 0.1 dB or their impulse response has a negative tap.
"""

import cmath
import math
import sys

RATE = 44100.0
T1 = 50e-6  # pole of the analogue curve
T2 = 15e-6  # zero
BAND = (20.0, 20000.0)

# What Deemphasis.cpp uses.
ENGINE = (0.46055545069104997, -0.087348757968865764, -0.62679330727781579)


def grid(points=400):
    lo, hi = (math.log(f) for f in BAND)
    return [math.exp(lo + (hi - lo) * i / (points - 1)) for i in range(points)]


def analogue_db(f):
    w = 2 * math.pi * f
    return 20 * math.log10(abs((1 + 1j * w * T2) / (1 + 1j * w * T1)))


def digital_db(coeffs, f):
    b0, b1, a1 = coeffs
    z1 = cmath.exp(-2j * math.pi * f / RATE)  # z^-1
    return 20 * math.log10(abs((b0 + b1 * z1) / (1 + a1 * z1)))


def worst_error(coeffs, freqs):
    return max(abs(digital_db(coeffs, f) - analogue_db(f)) for f in freqs)


def from_pole_zero(pole, zero):
    # DC gain 1: b0 * (1 - zero) / (1 - pole) == 1.
    b0 = (1 - pole) / (1 - zero)
    return (b0, -b0 * zero, -pole)


def bilinear():
    k = 2 * RATE
    pole = (k * T1 - 1) / (k * T1 + 1)
    zero = (k * T2 - 1) / (k * T2 + 1)
    return pole, zero


def nelder_mead(fn, start, step=0.02, iterations=4000):
    n = len(start)
    simplex = [list(start)]
    for i in range(n):
        p = list(start)
        p[i] += step
        simplex.append(p)
    values = [fn(p) for p in simplex]
    for _ in range(iterations):
        order = sorted(range(n + 1), key=lambda i: values[i])
        simplex = [simplex[i] for i in order]
        values = [values[i] for i in order]
        centroid = [sum(p[i] for p in simplex[:-1]) / n for i in range(n)]
        worst = simplex[-1]
        reflected = [c + (c - w) for c, w in zip(centroid, worst)]
        fr = fn(reflected)
        if fr < values[0]:
            expanded = [c + 2 * (c - w) for c, w in zip(centroid, worst)]
            fe = fn(expanded)
            simplex[-1], values[-1] = (expanded, fe) if fe < fr else (reflected, fr)
        elif fr < values[-2]:
            simplex[-1], values[-1] = reflected, fr
        else:
            contracted = [c + 0.5 * (w - c) for c, w in zip(centroid, worst)]
            fc = fn(contracted)
            if fc < values[-1]:
                simplex[-1], values[-1] = contracted, fc
            else:
                best = simplex[0]
                simplex = [best] + [[b + 0.5 * (x - b) for b, x in zip(best, p)] for p in simplex[1:]]
                values = [values[0]] + [fn(p) for p in simplex[1:]]
    best = min(range(n + 1), key=lambda i: values[i])
    return simplex[best], values[best]


def impulse_nonnegative(coeffs, taps=64):
    b0, b1, a1 = coeffs
    y_prev, x_prev = 0.0, 0.0
    for n in range(taps):
        x = 1.0 if n == 0 else 0.0
        y = b0 * x + b1 * x_prev - a1 * y_prev
        if y < 0:
            return False
        x_prev, y_prev = x, y
    return True


def main():
    freqs = grid()
    pole, zero = bilinear()
    print(f"bilinear: worst error {worst_error(from_pole_zero(pole, zero), freqs):.3f} dB")

    def cost(p):
        if not (0 <= p[0] < 1 and -1 < p[1] < 1):
            return 1e9
        return worst_error(from_pole_zero(*p), freqs)

    (pole, zero), err = nelder_mead(cost, [pole, zero])
    fitted = from_pole_zero(pole, zero)
    print("fitted:   b0=%.17g b1=%.17g a1=%.17g" % fitted)
    print(f"          worst error {err:.4f} dB, impulse response >= 0: {impulse_nonnegative(fitted)}")

    engine_err = worst_error(ENGINE, grid(2000))
    print("engine:   b0=%.17g b1=%.17g a1=%.17g" % ENGINE)
    print(f"          worst error {engine_err:.4f} dB, DC gain {(ENGINE[0] + ENGINE[1]) / (1 + ENGINE[2]):.15f}, "
          f"impulse response >= 0: {impulse_nonnegative(ENGINE)}")
    if "--check" in sys.argv and (engine_err > 0.1 or not impulse_nonnegative(ENGINE)):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
