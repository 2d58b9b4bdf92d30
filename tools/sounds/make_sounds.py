#!/usr/bin/env python3
"""Writes the game's small synthesised sound effects into assets/sounds/ (16-bit mono WAV).

Run it again after changing a recipe; the files are committed, so the build does not need it.
"""
import math
import os
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds")


def write(name, samples):
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))
    print("wrote", os.path.normpath(path), f"({len(samples) / RATE:.2f} s)")


def click():
    # A short woody tick: a fast-decaying 1.8 kHz tone with a little noise-free overtone.
    n = int(RATE * 0.06)
    return [0.6 * math.exp(-t / (RATE * 0.008)) * (math.sin(2 * math.pi * 1800 * t / RATE)
            + 0.3 * math.sin(2 * math.pi * 3700 * t / RATE)) for t in range(n)]


def chime():
    # Two soft bell tones, a fifth apart, for confirmations.
    n = int(RATE * 0.7)
    out = []
    for t in range(n):
        s = 0.0
        for start, freq in ((0.0, 880.0), (0.12, 1318.5)):
            u = t / RATE - start
            if u >= 0:
                s += 0.35 * math.exp(-u / 0.18) * math.sin(2 * math.pi * freq * u)
        attack = min(1.0, t / (RATE * 0.004))
        out.append(s * attack)
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("click.wav", click())
    write("chime.wav", chime())
