#!/usr/bin/env python3
"""Makes the plain word lists of assets/words from their sources (regenerate.sh fetches them).

  build_lists.py --main M --hard H --med E --easy Y --blocked B --out DIR

M, H, E and Y are the raw lists of the four sizes (one word a line, lower case a-z), B the
English list of the blocklist package (a JSON array of words and phrases). Writes main.txt,
hard.txt, med.txt, easy.txt and blocklist.txt to DIR. The result depends on the inputs only:

- One-letter entries other than "a" and "i" are dropped from every list: a lone "q" is no word
  to a player, and every hand would spell something.
- The blocklist is the package's single words of the letters a-z, with their regular plurals and
  verb forms (-s, -es, -ed, -ing) where the main list has them.
- The computer lists are cut to the main list and lose every blocklisted word, so a computer seat
  plays only words a person could play and never a blocklisted one. The main list keeps them:
  whether people may play them is the lobby's "Family-friendly words" option.
"""
import argparse
import json
import os
import re
import tempfile

WORD = re.compile(r"[a-z]+")
ONE_LETTER_WORDS = {"a", "i"}


def read_words(path):
    with open(path, encoding="utf-8") as f:
        return {w for w in (line.strip() for line in f) if WORD.fullmatch(w)}


def keep(words):
    return {w for w in words if len(w) > 1 or w in ONE_LETTER_WORDS}


def inflections(w):
    out = {w + "s", w + "ed", w + "ing"}
    if re.search(r"(s|x|z|ch|sh)$", w):
        out.add(w + "es")
    if w.endswith("e"):
        out |= {w + "d", w[:-1] + "ing"}
    if re.search(r"[^aeiou][aeiou][^aeiouwxy]$", w):
        out |= {w + w[-1] + "ed", w + w[-1] + "ing"}
    if w.endswith("c"):  # "-ced" and "-cing" are other words
        out -= {w + "ed", w + "ing"}
    return out


def blocklist(source, main):
    base = {w for w in source if isinstance(w, str) and WORD.fullmatch(w)}
    blocked = set(base)
    for w in base:
        blocked |= inflections(w) & main
    return blocked


def write_list(path, words):
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".words.")
    with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(w + "\n" for w in sorted(words)))
    os.replace(tmp, path)
    print(f"{os.path.basename(path)}: {len(words)} words")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for name in ("main", "hard", "med", "easy", "blocked", "out"):
        ap.add_argument("--" + name, required=True)
    a = ap.parse_args()
    main_words = keep(read_words(a.main))
    with open(a.blocked, encoding="utf-8") as f:
        blocked = blocklist(json.load(f), main_words)
    write_list(os.path.join(a.out, "main.txt"), main_words)
    for name in ("hard", "med", "easy"):
        write_list(os.path.join(a.out, name + ".txt"), (keep(read_words(getattr(a, name))) & main_words) - blocked)
    write_list(os.path.join(a.out, "blocklist.txt"), blocked)


if __name__ == "__main__":
    main()
