#!/usr/bin/env python3
"""Retunes the card catalogue (assets/cards/catalogue.csv) in place, for balance runs with
vellumark-sim (see measure.py and NOTES.md).

Only supply cards change; the basic and starting cards and every card the tutorial names keep
their numbers, because the tutorial's script counts on them.

  retune.py --prestige-scale 1.5 --min-cost 4    prestige printed on cards costing 4 or more, x1.5
  retune.py --cost-shift -1 --min-cost 7          cards costing 7 or more get 1 cheaper
  retune.py --genre Romance --prestige-scale 0.7  Romance cards only (--genre repeats)
  retune.py --dry ...                             show what would change, write nothing
"""
import argparse
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE = os.path.join(HERE, "..", "..", "assets", "cards", "catalogue.csv")
# Cards the tutorial names: its hands, its offer row and the supply it deals.
TUTORIAL = {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B10", "B18", "Adventure0", "Adventure12", "Adventure19",
            "Romance69", "Mystery83", "Horror124", "Mystery100", "Mystery71", "Romance54", "Horror120"}
# Field numbers of the definition row (after ID, lists, abilities).
PRESTIGE, COMBO_PRESTIGE, BUY_PRESTIGE, COST = 5, 13, 22, 27
OFFSET = 3


def number(v):
    return int(v) if v.strip() else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--prestige-scale", type=float, default=1.0)
    ap.add_argument("--prestige-add", type=int, default=0, help="added to printed prestige that is already there")
    ap.add_argument("--cost-shift", type=int, default=0)
    ap.add_argument("--min-cost", type=int, default=0, help="only cards costing at least this much")
    ap.add_argument("--max-cost", type=int, default=99)
    ap.add_argument("--genre", action="append", help="only cards of this genre (repeatable)")
    ap.add_argument("--dry", action="store_true")
    a = ap.parse_args()

    with open(CATALOGUE, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out, changed = [], 0
    for line in lines:
        if not line or line.startswith("#"):
            out.append(line)
            continue
        r = line.split(",")
        if "supply" not in r[1].split("|") or r[0] in TUTORIAL or len(r) < OFFSET + COST + 1:
            out.append(line)
            continue
        if a.genre and r[OFFSET].strip() not in a.genre:
            out.append(line)
            continue
        cost = number(r[OFFSET + COST])
        if not (a.min_cost <= cost <= a.max_cost):
            out.append(line)
            continue
        before = list(r)
        for field in (PRESTIGE, COMBO_PRESTIGE):
            p = number(r[OFFSET + field])
            if p > 0:
                # A card that printed prestige keeps at least 1: scaling does not blank it.
                p = max(1, int(math.floor(p * a.prestige_scale + 0.5)) + a.prestige_add)
                r[OFFSET + field] = str(p)
        if a.cost_shift:
            r[OFFSET + COST] = str(max(2, cost + a.cost_shift))
        if r != before:
            changed += 1
            if a.dry:
                print(f"{r[0]}: prestige {before[OFFSET + PRESTIGE] or 0}->{r[OFFSET + PRESTIGE] or 0}, "
                      f"combo prestige {before[OFFSET + COMBO_PRESTIGE] or 0}->{r[OFFSET + COMBO_PRESTIGE] or 0}, "
                      f"cost {before[OFFSET + COST]}->{r[OFFSET + COST]}")
        out.append(",".join(r))
    print(f"{changed} cards changed", file=sys.stderr)
    if a.dry:
        return
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(CATALOGUE), prefix=".catalogue.")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    os.replace(tmp, CATALOGUE)


if __name__ == "__main__":
    main()
