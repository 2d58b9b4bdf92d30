#!/usr/bin/env python3
"""Synthesises the game's sound effects and music tracks with SoX into assets/sounds/ (OGG Vorbis).

Everything is made here from sine, triangle, pluck and noise generators: no recordings. SoX
comes from scripts/setup (packages sox and libsox-fmt-base). The files are committed, so the build
does not need this; run it again after changing a recipe:  tools/sounds/make_sounds.py
"""
import os
import shutil
import subprocess
import sys
import tempfile

RATE = "44100"
OUT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds"))
SOX = shutil.which("sox")


def sox(*args):
    subprocess.run([SOX, "-q", *map(str, args)], check=True)


def gen(path, seconds, *tones, effects=()):
    """One clip from generators playing together: sox -n path synth seconds TONE ... EFFECTS."""
    synth = ["synth", seconds]
    for t in tones:
        synth += t.split()
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, path, *synth, *effects)


def to_ogg(src, name, gain=-3.0, quality=5):
    """Normalises to `gain` dBFS and writes the OGG."""
    dst = os.path.join(OUT, name)
    tmp = dst + ".part.ogg"
    sox(src, "-C", quality, tmp, "gain", "-n", gain)
    os.replace(tmp, dst)
    print("wrote", os.path.relpath(dst), f"({float(subprocess.check_output([SOX, '--i', '-D', dst]).decode()):.2f} s)")


def chain(work, name, parts, gap=0.0, effects=()):
    """Plays clips one after the other (optionally with a silent gap) into one file."""
    files = []
    for i, p in enumerate(parts):
        files.append(p)
        if gap > 0 and i + 1 < len(parts):
            g = os.path.join(work, f"gap{gap}.wav")
            if not os.path.exists(g):
                sox("-n", "-r", RATE, "-c", 1, "-b", 16, g, "trim", 0, gap)
            files.append(g)
    out = os.path.join(work, name)
    sox(*files, out, *effects)
    return out


# ---------------------------------------------------------------- effects

def effects(work):
    w = lambda n: os.path.join(work, n)
    made = {}

    def clip(name, seconds, *tones, fx=(), gain=-4.0):
        gen(w(name + ".wav"), seconds, *tones, effects=fx)
        made[name] = w(name + ".wav")
        to_ogg(w(name + ".wav"), name + ".ogg", gain)

    # Buttons: a soft wooden tick.
    clip("button", 0.07, "sine 1500", "sine 2950", fx=("fade", "q", 0.002, 0.07, 0.06, "lowpass", 5000), gain=-6)
    # A card slides within a row: a tiny, quiet tick.
    clip("card_shift", 0.05, "pinknoise", fx=("bandpass", 2500, "1q", "fade", "q", 0.003, 0.05, 0.045), gain=-12)

    # Drawing a card: a short papery swish, three shapes.
    for i, (centre, length) in enumerate(((1800, 0.16), (2300, 0.13), (1500, 0.19)), 1):
        clip(f"draw_{i}", length, "pinknoise", fx=("bandpass", centre, "0.7q", "fade", "h", 0.03, length, length - 0.04),
             gain=-9)

    # Shuffle: a riffle of quick swishes.
    riffle = []
    for i in range(9):
        n = w(f"riffle{i}.wav")
        gen(n, 0.045, "pinknoise", effects=("bandpass", 1800 + 180 * (i % 4), "1q", "fade", "q", 0.004, 0.045, 0.03))
        riffle.append(n)
    made["shuffle"] = chain(work, "shuffle.wav", riffle, gap=0.012, effects=("fade", "t", 0.01, 0, 0.12))
    to_ogg(made["shuffle"], "shuffle.ogg", -8)

    # Coins: two bright pings, three pitches.
    for i, (a, b) in enumerate((("E6", "B6"), ("D6", "A6"), ("F6", "C7")), 1):
        p1, p2 = w(f"coin{i}a.wav"), w(f"coin{i}b.wav")
        gen(p1, 0.09, f"sine {a}", f"sine {a}+12", effects=("fade", "q", 0.002, 0.09, 0.08))
        gen(p2, 0.28, f"sine {b}", f"sine {b}+12", effects=("fade", "q", 0.002, 0.28, 0.26))
        clip_file = chain(work, f"money_{i}.wav", [p1, p2])
        to_ogg(clip_file, f"money_{i}.ogg", -8)

    # Prestige: a gentle rising three-note bell, three keys.
    for i, notes in enumerate((("C5", "E5", "G5"), ("D5", "F#5", "A5"), ("A4", "C#5", "E5")), 1):
        parts = []
        for j, n in enumerate(notes):
            f = w(f"vp{i}{j}.wav")
            last = j == len(notes) - 1
            gen(f, 0.5 if last else 0.09, f"pluck {n}", f"sine {n}+12",
                effects=("fade", "q", 0.003, 0.5 if last else 0.09, 0.45 if last else 0.02))
            parts.append(f)
        to_ogg(chain(work, f"prestige_{i}.wav", parts), f"prestige_{i}.ogg", -7)

    # Overlays: a soft rising and a soft falling glide.
    clip("overlay_open", 0.18, "sine 520-880", "sine 1040-1760", fx=("fade", "q", 0.01, 0.18, 0.1), gain=-10)
    clip("overlay_close", 0.18, "sine 880-520", "sine 1760-1040", fx=("fade", "q", 0.01, 0.18, 0.1), gain=-10)

    # A card bought: a warm major chord plucked.
    clip("card_bought", 0.6, "pluck G4", "pluck B4", "pluck D5", "sine G5", fx=("fade", "q", 0.003, 0.6, 0.5), gain=-6)
    # An advert bought: a short two-step fanfare.
    a1, a2 = w("adv1.wav"), w("adv2.wav")
    gen(a1, 0.14, "triangle C5", "triangle G5", effects=("fade", "q", 0.005, 0.14, 0.05))
    gen(a2, 0.45, "triangle F5", "triangle C6", "sine A5", effects=("fade", "q", 0.005, 0.45, 0.35))
    to_ogg(chain(work, "advert.wav", [a1, a2], gap=0.03), "advert.ogg", -8)

    # Ink: a round drop (falling sine with a little bubble).
    clip("ink", 0.22, "sine 900-320", "sine 1800-640", fx=("fade", "q", 0.003, 0.22, 0.15, "tremolo", 28, 30), gain=-7)
    # Ink remover: a bright rising swish.
    clip("remover", 0.3, "pinknoise", "sine 400-1400", fx=("bandpass", 2200, "1q", "fade", "h", 0.08, 0.3, 0.12),
         gain=-9)
    # Sweeping the offer row: a longer swish across the cards.
    clip("sweep", 0.55, "pinknoise", fx=("sinc", "600-6000", "fade", "h", 0.18, 0.55, 0.3, "tremolo", 14, 40), gain=-9)
    # A word is liked: a warm two-note "ding-dong" upward.
    l1, l2 = w("like1.wav"), w("like2.wav")
    gen(l1, 0.16, "sine A5", "sine A6", effects=("fade", "q", 0.003, 0.16, 0.12))
    gen(l2, 0.5, "sine E6", "sine E7", effects=("fade", "q", 0.003, 0.5, 0.45))
    to_ogg(chain(work, "word_liked.wav", [l1, l2]), "word_liked.ogg", -9)
    # A refused word: two soft low notes falling, not a buzzer.
    i1, i2 = w("inv1.wav"), w("inv2.wav")
    gen(i1, 0.14, "triangle A3", "sine A4", effects=("fade", "q", 0.005, 0.14, 0.06))
    gen(i2, 0.3, "triangle F3", "sine F4", effects=("fade", "q", 0.005, 0.3, 0.22))
    to_ogg(chain(work, "invalid_word.wav", [i1, i2], gap=0.04), "invalid_word.ogg", -7)
    # Replay viewer: a seat's turn (soft chime) and its summary (a fuller chord).
    clip("turn_screen", 0.7, "pluck E5", "sine B5", "sine E6", fx=("fade", "q", 0.005, 0.7, 0.6), gain=-9)
    clip("summary", 0.9, "pluck C5", "pluck E5", "pluck G5", "sine C6", fx=("fade", "q", 0.005, 0.9, 0.8), gain=-8)
    # A card goes to jail: a muted metal clank (inharmonic partials, fast decay).
    clip("jail", 0.4, "sine 220", "sine 587", "sine 1043", "brownnoise",
         fx=("lowpass", 2500, "fade", "p", 0.002, 0.4, 0.36), gain=-7)
    # Held for the game's use: a sad falling line and a scene change whoosh.
    s1, s2, s3 = w("lose1.wav"), w("lose2.wav"), w("lose3.wav")
    for f, n, d in ((s1, "G4", 0.25), (s2, "E4", 0.25), (s3, "C4", 0.7)):
        gen(f, d, f"triangle {n}", f"sine {n}", effects=("fade", "q", 0.005, d, d * 0.7))
    to_ogg(chain(work, "lose.wav", [s1, s2, s3]), "lose.ogg", -8)
    clip("scene_change", 0.5, "pinknoise", fx=("sinc", "300-3000", "fade", "h", 0.2, 0.5, 0.28), gain=-12)


# ---------------------------------------------------------------- music

NOTE = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def note_name(midi):
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    return f"{names[midi % 12]}{midi // 12 - 1}"


def midi(n):
    """'C4' -> 60."""
    return NOTE[n[:-1]] + (int(n[-1]) + 1) * 12


class Track:
    """A loopable piece: bars of a chord progression, each bar a pad chord, a bass line and an
    arpeggio. Rendered twice end to end through the reverb and cut to the second copy, so the
    reverb tail of the end rings into the start and the loop has no seam."""

    def __init__(self, work, name, bpm, progression, pattern, repeats, pad="sine", lead="pluck", bass="sine"):
        self.work, self.name, self.bpm = work, name, bpm
        self.progression, self.pattern, self.repeats = progression, pattern, repeats
        self.pad, self.lead, self.bass = pad, lead, bass
        self.cache = {}

    def note(self, kind, notes, length, fade_in, fade_out, vol):
        key = (kind, tuple(notes), length, fade_in, fade_out, vol)
        if key not in self.cache:
            f = os.path.join(self.work, f"{self.name}_{len(self.cache)}.wav")
            if notes:
                tones = [f"{kind} {n}" for n in notes]
                gen(f, length, *tones, effects=("vol", vol, "fade", "q", fade_in, length, fade_out))
            else:
                sox("-n", "-r", RATE, "-c", 1, "-b", 16, f, "trim", 0, length)
            self.cache[key] = f
        return self.cache[key]

    def render(self):
        beat = 60.0 / self.bpm
        bar = 4 * beat
        step = beat / 2  # eighth notes
        pads, basses, leads = [], [], []
        for r in range(self.repeats):
            for ci, chord in enumerate(self.progression):
                tones = [midi(n) for n in chord]
                root = tones[0] - 12
                pads.append(self.note(self.pad, [note_name(t) for t in tones], bar, 0.6, 1.2, 0.16))
                basses.append(self.note(self.bass, [note_name(root)], bar / 2, 0.02, 0.9, 0.4))
                basses.append(self.note(self.bass, [note_name(root + (7 if ci % 2 else 0))], bar / 2, 0.02, 0.9, 0.35))
                # The arpeggio rests on the first pass, so the piece opens gently.
                for k in self.pattern:
                    if r == 0 and ci < 2:
                        leads.append(self.note(self.lead, [], step, 0, 0, 0))
                    elif k is None:
                        leads.append(self.note(self.lead, [], step, 0, 0, 0))
                    else:
                        octave, idx = divmod(k, len(tones))
                        n = tones[idx] + 12 * (octave + 1)
                        leads.append(self.note(self.lead, [note_name(n)], step, 0.004, step * 0.8, 0.3))
        layers = []
        for label, parts in (("pad", pads), ("bass", basses), ("lead", leads)):
            layers.append(chain(self.work, f"{self.name}_{label}.wav", parts))
        mixed = os.path.join(self.work, f"{self.name}_mix.wav")
        sox("-m", *layers, mixed)
        length = float(subprocess.check_output([SOX, "--i", "-D", mixed]).decode())
        twice = os.path.join(self.work, f"{self.name}_twice.wav")
        sox(mixed, mixed, twice, "reverb", 45, 50, 80, "channels", 2)
        final = os.path.join(self.work, f"{self.name}.wav")
        # A 5 ms fade at both ends: a loop (or the next track) starts from silence, so nothing clicks.
        sox(twice, final, "trim", length, length, "fade", "t", 0.005, 0, 0.005)
        to_ogg(final, f"{self.name}.ogg", gain=-4, quality=4)


def music(work):
    # Eighth-note patterns over the chord's tones (index into the chord; 3+ climbs an octave).
    flowing = [0, 1, 2, 3, 2, 1, 2, 1]
    rising = [0, 2, 1, 3, 2, 4, 3, None]
    lilting = [0, None, 2, 1, 3, None, 2, 1]
    Track(work, "music_1", 84, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
          flowing, 6).render()
    Track(work, "music_2", 76, [["D4", "F#4", "A4"], ["B3", "D4", "F#4"], ["G3", "B3", "D4"], ["A3", "C#4", "E4"]],
          rising, 6, lead="sine").render()
    Track(work, "music_3", 92, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"], ["G3", "B3", "D4"]],
          lilting, 7, pad="triangle").render()


if __name__ == "__main__":
    if not SOX:
        sys.exit("make_sounds: SoX is missing; run scripts/setup (it installs sox and libsox-fmt-base)")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        only = sys.argv[1:] or ["effects", "music"]
        if "effects" in only:
            effects(work)
        if "music" in only:
            music(work)
