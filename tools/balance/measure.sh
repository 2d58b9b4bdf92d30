#!/usr/bin/env bash
# Measures game length and how often each difficulty beats the others with vellumark-sim, on the
# catalogue as it stands in assets/cards. Usage: tools/balance/measure.sh [GAMES] [JOBS] [SIM]
set -euo pipefail
cd "$(dirname "$0")/../.."
games=${1:-200}
jobs=${2:-4}
sim=${3:-build/bin/vellumark-sim}
out=$(mktemp -d)
printf "%-12s %8s %8s %6s %6s  %s\n" seats rounds sd p90 max "win rates (95% interval)"
for seats in ${SEATS:-hard,hard hard,easy hard,med med,easy easy,easy}; do
  "$sim" --games "$games" --seats "$seats" --jobs "$jobs" --seed 2026 --out "$out/$seats" >"$out/$seats.txt" 2>/dev/null
  rounds=$(sed -n 's/.*rounds per game *mean \([0-9.]*\), sd \([0-9.]*\),.*p90 \([0-9]*\), max \([0-9]*\).*/\1 \2 \3 \4/p' "$out/$seats.txt")
  rates=$(awk '/seat kind/{on=1;next} on&&NF==0{on=0} on{line=$0; sub(/^ +/, "", line); gsub(/ +/, " ", line); split(line, f, " "); printf "%s %s ", f[1], f[3]; i=index(line, "["); j=index(line, "]"); printf "%s  ", substr(line, i, j-i+1)}' "$out/$seats.txt")
  read -r mean sd p90 max <<<"$rounds"
  printf "%-12s %8s %8s %6s %6s  %s\n" "$seats" "$mean" "$sd" "$p90" "$max" "$rates"
done
rm -rf "$out"
