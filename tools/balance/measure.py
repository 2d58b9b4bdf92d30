#!/usr/bin/env python3
"""Measures the balance of the card catalogue and of the computer difficulties with vellumark-sim,
on the catalogue and word lists of the build.

For every seat list it plays GAMES games, split over SEEDS run seeds, and prints
  - rounds per finished game (mean, median, p90),
  - the win rate of each seat kind (a seat wins as at the game's own end: the highest prestige,
    a tie broken by ink), with a 95 % Wilson interval,
  - the collected-genre table: the win rate of the seats that ended with a card of each genre,
    against the fair share of 1 / seats.

  measure.py                              the full table of NOTES.md (2,000 games a seat list)
  measure.py --games 400 --seats hard,hard,hard
  measure.py --jobs 3 --sim build/bin/vellumark-sim
"""
import argparse
import csv
import math
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
GENRES = ("Adventure", "Horror", "Mystery", "Romance")
# Difficulty pairings first, then the genre balance with two to five Hard seats.
DEFAULT_SEATS = ["hard,med", "med,easy", "hard,easy", "easy,easy", "hard,hard", "hard,hard,hard",
                 "hard,hard,hard,hard", "hard,hard,hard,hard,hard"]
DEFAULT_SEEDS = [2026, 2027, 2028, 2029]


def wilson(k, n, z=1.96):
    if n == 0:
        return 0.0, 1.0
    p = k / n
    z2 = z * z / n
    centre = (p + z2 / 2) / (1 + z2)
    half = z * math.sqrt(p * (1 - p) / n + z2 / (4 * n)) / (1 + z2)
    return max(0.0, centre - half), min(1.0, centre + half)


class Rate:
    def __init__(self):
        self.won = 0
        self.n = 0

    def add(self, won):
        self.n += 1
        self.won += 1 if won else 0

    def pct(self):
        return 100.0 * self.won / self.n if self.n else 0.0

    def text(self):
        lo, hi = wilson(self.won, self.n)
        return f"{self.pct():5.1f}% [{100 * lo:4.1f}, {100 * hi:4.1f}]"


def run_sim(sim, seats, games, seed, jobs, target, out):
    """Plays one run and returns its games: {game: [seat rows]}."""
    cmd = [sim, "--games", str(games), "--seats", seats, "--seed", str(seed), "--jobs", str(jobs),
           "--target", str(target), "--out", out]
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise SystemExit(f"measure.py: {' '.join(cmd)} failed ({done.returncode}):\n{done.stderr}")
    games_of = {}
    with open(os.path.join(out, "games.csv"), newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            games_of.setdefault(int(row["game"]), []).append(row)
    return games_of


class Measure:
    """What the runs of one seat list came to."""

    def __init__(self, seats):
        self.seats = seats
        self.kinds = seats.split(",")
        self.rounds = []
        self.unfinished = 0
        self.kind = {k: Rate() for k in dict.fromkeys(self.kinds)}
        self.genre = {g: Rate() for g in GENRES}
        self.games = 0

    def add(self, rows):
        self.games += 1
        if rows[0]["finished"] != "1":
            self.unfinished += 1
            return
        self.rounds.append(int(rows[0]["rounds"]))
        # A kind wins a game when any seat of that kind won it.
        for k in self.kind:
            self.kind[k].add(any(r["won"] == "1" for r in rows if r["kind"] == k))
        for r in rows:
            for g in filter(None, r["genres"].split("|")):
                self.genre[g].add(r["won"] == "1")

    def fair(self):
        return 100.0 / len(self.kinds)

    def median(self):
        return statistics.median(self.rounds) if self.rounds else 0

    def p90(self):
        s = sorted(self.rounds)
        return s[int(0.9 * (len(s) - 1))] if s else 0


def measure(sim, seats, games, seeds, jobs, target):
    m = Measure(seats)
    per_seed = max(1, games // len(seeds))
    with tempfile.TemporaryDirectory(prefix="vm-balance-") as tmp:
        for seed in seeds:
            out = os.path.join(tmp, str(seed))
            for _, rows in sorted(run_sim(sim, seats, per_seed, seed, jobs, target, out).items()):
                m.add(rows)
    return m


def rounds_line(m):
    extra = f"  ({m.unfinished} unfinished)" if m.unfinished else ""
    return (f"{m.seats:<26} {m.games:6d} {statistics.mean(m.rounds) if m.rounds else 0:7.1f} "
            f"{m.median():7.1f} {m.p90():5d}{extra}")


def report(results, out=sys.stdout):
    print("Rounds per finished game", file=out)
    print(f"    {'seats':<26} {'games':>6} {'mean':>7} {'median':>7} {'p90':>5}", file=out)
    for m in results:
        print("    " + rounds_line(m), file=out)
    mixed = [m for m in results if len(m.kind) > 1]
    if mixed:
        print("\nDifficulty pairings: games won by each kind (95% interval; a tie broken by ink, "
              "both win when the ink ties too)", file=out)
        for m in mixed:
            parts = "   ".join(f"{k} {r.text()}" for k, r in m.kind.items())
            print(f"    {m.seats:<26} {parts}", file=out)
    print("\nCollected genre: win rate of the seats that ended with a card of the genre (95% interval)",
          file=out)
    print(f"    {'seats':<26} {'fair':>5}  " + "  ".join(f"{g:<21}" for g in GENRES), file=out)
    for m in results:
        cells = "  ".join(f"{m.genre[g].text():<21}" for g in GENRES)
        print(f"    {m.seats:<26} {m.fair():4.1f}%  {cells}", file=out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--games", type=int, default=2000, help="games a seat list, over all seeds (default 2000)")
    ap.add_argument("--seeds", default=",".join(map(str, DEFAULT_SEEDS)), help="run seeds, comma-separated")
    ap.add_argument("--seats", action="append", help="a seat list (repeatable); default: the table of NOTES.md")
    ap.add_argument("--jobs", type=int, default=4, help="worker processes a run (default 4)")
    ap.add_argument("--target", type=int, default=60)
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "bin", "vellumark-sim"))
    a = ap.parse_args()
    seeds = [int(s) for s in a.seeds.split(",") if s]
    results = []
    for seats in a.seats or DEFAULT_SEATS:
        results.append(measure(a.sim, seats, a.games, seeds, a.jobs, a.target))
        print(f"measured {seats}", file=sys.stderr)
    report(results)


if __name__ == "__main__":
    main()
