#!/usr/bin/env bash
# Plants includes in copies of src/ (with the table of layers and the check script only) and sees
# scripts/check-layers fail naming each planted file and line: quoted and angle-bracket includes,
# a subfolder, a relative path, outside headers, and one include for every pair of libraries the
# table does not allow. Allowed pairs pass; so does the tree itself. Usage: check_layers_test.sh SOURCE_DIR
set -uo pipefail
root=$(cd "${1:?source dir}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() { echo "FAIL: $*"; failures=$((failures + 1)); }

copy() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1/scripts" "$work/$1/cmake"
  cp -r "$root/src" "$work/$1/"
  cp "$root/cmake/layers.txt" "$root/cmake/rules-own-fills.txt" "$work/$1/cmake/"
  cp "$root/scripts/check-layers" "$work/$1/scripts/"
}
# plant COPY FILE LINE: appends the line to the file and records where it went.
plant() {
  local file="$work/$1/$2"
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$3" >>"$file"
  echo "$2:$(wc -l <"$file")" >>"$work/$1.planted"
}
# expect_named COPY: the check fails and names every planted file and line.
expect_named() {
  local output
  if output=$("$work/$1/scripts/check-layers" 2>&1); then
    problem "$1: the check passed with upward includes planted"
  fi
  while read -r where; do
    grep -qF "$where:" <<<"$output" || problem "$1: the check did not name $where"
  done <"$work/$1.planted"
  echo "$output" >"$work/$1.output"
}

if ! output=$("$root/scripts/check-layers" 2>&1); then problem "the check fails on the tree: $output"; fi

# The table, read here on its own: each library's places, and what it may use, transitively.
declare -A places uses may
libs=()
while IFS='|' read -r lib where use _; do
  lib=$(echo $lib)
  [ -z "$lib" ] || [ "$lib" = "-" ] && continue
  libs+=("$lib")
  places[$lib]=$(echo $where)
  uses[$lib]=$(echo $use)
  for u in ${uses[$lib]}; do
    may[$lib,$u]=1
    for o in "${libs[@]}"; do [ -n "${may[$u,$o]:-}" ] && may[$lib,$o]=1; done
  done
done < <(sed 's/#.*//' "$root/cmake/layers.txt" | grep -v '^[[:space:]]*$')
[ ${#libs[@]} -ge 10 ] || problem "read only ${#libs[@]} libraries from the table"

# A header of each library, and the place a planted include goes.
named=" "
for lib in "${libs[@]}"; do for p in ${places[$lib]}; do [[ $p == */ ]] || named+="$p "; done; done
declare -A header home
for lib in "${libs[@]}"; do
  for p in ${places[$lib]}; do
    if [[ $p == */ ]]; then
      [ -n "${home[$lib]:-}" ] || home[$lib]="new:src/$p"
      for h in "$root/src/$p"*.h; do
        h=${h#"$root/src/"}
        [[ $named == *" ${h%.h} "* ]] && continue
        [ -n "${header[$lib]:-}" ] || header[$lib]=$h
      done
    else
      [ -n "${home[$lib]:-}" ] || home[$lib]="old:src/$p.cpp"
      [ -n "${header[$lib]:-}" ] || { [ -f "$root/src/$p.h" ] && header[$lib]=$p.h; }
    fi
  done
  [ -n "${header[$lib]:-}" ] || problem "no header of $lib to include"
done
place_for() {  # place_for LIB TARGET: a file of LIB to plant in
  case ${home[$1]} in
    new:*) echo "${home[$1]#new:}LayerPlant_$2.cpp" ;;
    old:*) echo "${home[$1]#old:}" ;;
  esac
}

# Every pair the table forbids, in one copy.
copy pairs
pairs=0
for lib in "${libs[@]}"; do
  for target in "${libs[@]}"; do
    [ "$lib" = "$target" ] || [ -n "${may[$lib,$target]:-}" ] && continue
    plant pairs "$(place_for "$lib" "$target")" "#include \"${header[$target]}\""
    pairs=$((pairs + 1))
  done
done
[ $pairs -ge 40 ] || problem "only $pairs forbidden pairs"
expect_named pairs

# Each kind of include the check must see.
copy kinds
plant kinds src/game/TurnMaster.cpp '#include <ui_kit/BaseOverlay.h>'
plant kinds src/persistence/SaveGame.cpp '#include "game/GameMaster.h"'
plant kinds src/online/Backend.cpp '#include "scenes/MainScene.h"'
plant kinds src/game/sub/Deeper.cpp '#include "scenes/MainScene.h"'
plant kinds src/game/sub/deeper/Header.h '#  include   <ui_kit/MenuStyle.h>'
plant kinds src/game/sub/Relative.cpp '#include "../../ui_kit/BaseOverlay.h"'
plant kinds src/words/index/Reader.cpp '#include "words/DictMaster.h"'
plant kinds src/game/Window.cpp '#include <SDL.h>'
plant kinds src/platform/Files.cpp '#include <curl/curl.h>'
plant kinds src/platform/Files.cpp '#include "platform/Renderer.h"'
plant kinds src/table_ui/Mixer.cpp '#include <SDL_mixer.h>'
touch "$work/kinds/src/newfolder/Orphan.cpp" 2>/dev/null || { mkdir -p "$work/kinds/src/newfolder"; touch "$work/kinds/src/newfolder/Orphan.cpp"; }
expect_named kinds
grep -qF "src/newfolder/Orphan.cpp: belongs to no library" "$work/kinds.output" || problem "a file of no library was not named"

# Every pair the table allows passes, in one copy.
copy allowed
for lib in "${libs[@]}"; do
  for target in "${libs[@]}"; do
    [ -n "${may[$lib,$target]:-}" ] || continue
    printf '#include "%s"\n#include <%s>\n' "${header[$target]}" "${header[$target]}" >>"$work/allowed/$(place_for "$lib" "$target")"
  done
done
mkdir -p "$work/allowed/src/scenes/sub"
echo '#include "../../ui_kit/BaseOverlay.h"' >"$work/allowed/src/scenes/sub/Relative.cpp"
if ! output=$("$work/allowed/scripts/check-layers" 2>&1); then problem "allowed includes refused: $output"; fi

# The README's picture is the table's: a changed table fails until the picture is drawn again.
copy picture
sed -i 's/| dictionary check,/| the dictionary check,/' "$work/picture/cmake/layers.txt"
if output=$("$work/picture/scripts/check-layers" 2>&1); then problem "a picture that differs from the table passed"; fi
grep -q "src/README.md: the picture of the layers is not the one drawn" <<<"$output" || problem "the differing picture was not named: $output"
"$work/picture/scripts/check-layers" --update-readme >/dev/null || problem "the picture could not be drawn again"
grep -q "the dictionary check" "$work/picture/src/README.md" || problem "the drawn picture lacks the table's text"
if ! output=$("$work/picture/scripts/check-layers" 2>&1); then problem "the picture drawn again still fails: $output"; fi

# A slot of the rules filled by the rules themselves is named; the same fill by the layer above is not.
copy fills
echo 'void Planted(DeckMaster* dm) { dm->hooks.sweep = [] {}; }' >>"$work/fills/src/cards/TrashMaster.cpp"
echo 'void Planted(DeckMaster* dm) { dm->hooks.sweep = [] {}; }' >>"$work/fills/src/scenes/MainScene.cpp"
if output=$("$work/fills/scripts/check-layers" 2>&1); then problem "a fill of a rules slot inside the rules passed"; fi
grep -q "src/cards/TrashMaster.cpp:dm->hooks.sweep  <- the rules fill their own slot" <<<"$output" || problem "the fill inside the rules was not named: $output"
grep -q "MainScene" <<<"$output" && problem "a fill by the scenes was named: $output"

if [ $failures -gt 0 ]; then
  echo "$failures problem(s)"
  exit 1
fi
echo "layer check: $pairs forbidden pairs, every kind of include, the picture and the rules' own fills checked"
