#!/usr/bin/env python3
"""A small fixed-seed slice of measure.py's table, for the test suite: the seeded games must
still come out balanced, so that a change to the catalogue or the word lists that tips a genre or
flattens a difficulty step is seen. It asserts on what the seeded games gave, with bounds wider
than the full measurement's targets (NOTES.md), which a slice of a few hundred games can hold.

  check_balance.py --sim build/bin/vellumark-sim
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402

SEEDS = [2026]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sim", default=os.path.join(measure.ROOT, "build", "bin", "vellumark-sim"))
    ap.add_argument("--jobs", type=int, default=3)
    a = ap.parse_args()
    run = lambda seats, games: measure.measure(a.sim, seats, games, SEEDS, a.jobs, 60)
    hard2, hard3, hard_med, med_easy = run("hard,hard", 800), run("hard,hard,hard", 400), run("hard,med", 300), run("med,easy", 300)
    results = [hard2, hard3, hard_med, med_easy]
    measure.report(results)

    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    for m, low, high in ((hard2, 40, 60), (hard3, 25, 42)):
        for g, r in m.genre.items():
            check(low <= r.pct() <= high, f"{m.seats}: {g} seats won {r.pct():.1f}% (wanted {low}-{high}%)")
    check(hard_med.kind["hard"].pct() >= 65, f"hard beat med in {hard_med.kind['hard'].pct():.1f}% (wanted 65% or more)")
    check(med_easy.kind["med"].pct() >= 70, f"med beat easy in {med_easy.kind['med'].pct():.1f}% (wanted 70% or more)")
    check(15 <= hard2.median() <= 25, f"hard,hard median {hard2.median()} rounds (wanted 15-25)")
    for m in results:
        check(m.unfinished == 0, f"{m.seats}: {m.unfinished} games never ended")
    for f in failures:
        print("balance: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
