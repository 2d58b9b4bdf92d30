#!/usr/bin/env bash
# Regenerates the curated plain word lists in assets/words/ from the Debian "scowl" package.
# The lists are committed so that the game's data does not depend on the build machine;
# run this only when the word data is meant to change.
#
#   main.txt   human words checked by the dictionary  (SCOWL sizes up to 80)
#   hard.txt   computer opponent, Hard                  (sizes up to 70)
#   med.txt    computer opponent, Medium                (sizes up to 50)
#   easy.txt   computer opponent, Easy                  (sizes up to 35)
#
# Only lower-case words of the letters a-z are kept (no possessives, capitals, digits or
# punctuation). Each list is sorted in byte order with duplicates removed. Smaller sizes are
# subsets of larger ones, so every computer word is also a dictionary word.
set -euo pipefail
cd "$(dirname "$0")/../.."
scowl=${SCOWL_DIR:-/usr/share/dict/scowl}
out=assets/words
[ -r "$scowl/english-words.10" ] || { echo "SCOWL not found in $scowl (apt-get install scowl)" >&2; exit 1; }

sizes_up_to() {
  local max=$1
  for f in "$scowl"/english-words.* "$scowl"/american-words.*; do
    local size=${f##*.}
    if [ "$size" -le "$max" ]; then echo "$f"; fi
  done
}

make_list() {
  local max=$1 file=$2
  # SCOWL ships UTF-8; anything outside a-z is dropped by the pattern.
  sizes_up_to "$max" | xargs cat | LC_ALL=C grep -E '^[a-z]+$' | LC_ALL=C sort -u >"$out/$file.tmp"
  mv "$out/$file.tmp" "$out/$file"
  echo "$file: $(wc -l <"$out/$file") words (sizes up to $max)"
}

make_list 80 main.txt
make_list 70 hard.txt
make_list 50 med.txt
make_list 35 easy.txt

{
  echo "The word lists main.txt, hard.txt, med.txt and easy.txt in this folder are derived from"
  echo "SCOWL (Spell Checker Oriented Word Lists) as packaged by Debian (package \"scowl\"),"
  echo "filtered to lower-case words of the letters a-z. Its copyright notice follows."
  echo
  cat /usr/share/doc/scowl/copyright
} >"$out/SCOWL-COPYRIGHT.txt"
