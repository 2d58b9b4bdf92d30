#!/usr/bin/env bash
# Regenerates the plain word lists in assets/words/ from their sources:
#   - SCOWL (Spell Checker Oriented Word Lists), the Debian package "scowl";
#   - the blocklist of slurs and obscenities, the npm package "naughty-words" (the English list
#     of "List of Dirty, Naughty, Obscene and Otherwise Bad Words"), pinned by package-lock.json.
# The lists are committed so that the game's data does not depend on the build machine; run this
# only when the word data is meant to change (a new SCOWL or blocklist version, other sizes).
#
#   main.txt       human words checked by the dictionary  (SCOWL sizes up to 80)
#   hard.txt       computer opponent, Hard                  (sizes up to 80)
#   med.txt        computer opponent, Medium                (sizes up to 20)
#   easy.txt       computer opponent, Easy                  (sizes up to 20)
# The computer sizes set how much stronger each difficulty plays (tools/balance/NOTES.md);
# MAIN_SIZE, HARD_SIZE, MED_SIZE and EASY_SIZE in the environment override them.
#   blocklist.txt  words refused with "Family-friendly words", never played by a computer seat
#
# SCOWL gives lower-case words of the letters a-z (no possessives, capitals, digits or
# punctuation); build_lists.py then drops one-letter words other than "a" and "i", makes the
# blocklist and takes it out of the computer lists (its docstring has the rules). Each list is
# sorted in byte order without duplicates. tutorial.txt is written by hand for the tutorial's
# steps and is not touched.
set -euo pipefail
cd "$(dirname "$0")/../.."
scowl=${SCOWL_DIR:-/usr/share/dict/scowl}
out=assets/words
MAIN_SIZE=${MAIN_SIZE:-80}
HARD_SIZE=${HARD_SIZE:-80}
MED_SIZE=${MED_SIZE:-20}
EASY_SIZE=${EASY_SIZE:-20}
[ -r "$scowl/english-words.10" ] || { echo "SCOWL not found in $scowl (apt-get install scowl)" >&2; exit 1; }
(cd tools/wordlists && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
blocked=tools/wordlists/node_modules/naughty-words
[ -r "$blocked/en.json" ] || { echo "npm did not install naughty-words" >&2; exit 1; }

raw=$(mktemp -d)
trap 'rm -rf "$raw"' EXIT

raw_list() {
  local max=$1 file=$2
  for f in "$scowl"/english-words.* "$scowl"/american-words.*; do
    local size=${f##*.}
    if [ "$size" -le "$max" ]; then echo "$f"; fi
  done | xargs cat | LC_ALL=C grep -E '^[a-z]+$' | LC_ALL=C sort -u >"$raw/$file"
}

raw_list "$MAIN_SIZE" main.txt
raw_list "$HARD_SIZE" hard.txt
raw_list "$MED_SIZE" med.txt
raw_list "$EASY_SIZE" easy.txt
python3 tools/wordlists/build_lists.py --main "$raw/main.txt" --hard "$raw/hard.txt" --med "$raw/med.txt" \
  --easy "$raw/easy.txt" --blocked "$blocked/en.json" --out "$out"

{
  echo "The word lists main.txt, hard.txt, med.txt and easy.txt in this folder are derived from"
  echo "SCOWL (Spell Checker Oriented Word Lists) as packaged by Debian (package \"scowl\"),"
  echo "filtered to lower-case words of the letters a-z. Its copyright notice follows."
  echo
  cat /usr/share/doc/scowl/copyright
} >"$out/SCOWL-COPYRIGHT.txt"

version=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["version"])' "$blocked/package.json")
{
  echo "blocklist.txt in this folder is adapted from \"List of Dirty, Naughty, Obscene and Otherwise"
  echo "Bad Words\" (English list), as published in the npm package naughty-words $version by its"
  echo "authors (https://github.com/LDNOOBW/List-of-Dirty-Naughty-Obscene-and-Otherwise-Bad-Words),"
  echo "licensed under the Creative Commons Attribution 4.0 International licence (CC BY 4.0)."
  echo "Changes: only the single words of the letters a-z are kept, and their regular plurals and"
  echo "verb forms found in main.txt are added (tools/wordlists/build_lists.py). The licence follows."
  echo
  cat "$blocked/LICENSE"
} >"$out/BLOCKLIST-LICENSE.txt"
