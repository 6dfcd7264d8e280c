#!/bin/sh
# Screenshots of every close-up view, opened one after another from a new game, and a contact
# sheet of them (ImageMagick's montage). Run from the repository root after a debug build:
#   scripts/closeup_sheet.sh OUT_FOLDER [escape-script] [SETUP.escape]
# SETUP.escape, when given, is played after the start (set lines, say), to show other states.
set -eu
out=${1:?usage: closeup_sheet.sh OUT_FOLDER [escape-script] [SETUP.escape]}
runner=${2:-build/debug/escape-script}
setup=${3:-}
mkdir -p "$out"
script="$out/closeups.escape"
{
  echo "launch ads=none rating=off"
  echo "wait 13000"
  echo "press @play_btn"
  echo "tap @next_btn"
  # The study lies behind the passage; the drum is listed late in the game.
  echo "set MyVar.tools_hitted true"
  echo 'set MyVar.MArr3 ["", 1, 2, 3, 4, 5, 6, 7, 8]'
  if [ -n "$setup" ]; then cat "$setup"; fi
  for room in main:8 f1:5 f2:6 f3:4 f4:8 f5:5 f6:6 f7:5; do
    name=${room%:*}
    count=${room#*:}
    k=1
    while [ "$k" -le "$count" ]; do
      echo "open spot $name $k"
      echo "wait 200"
      echo "screenshot $out/${name}_m$k.png"
      k=$((k + 1))
    done
  done
} >"$script"
"$runner" "$script"
montage "$out"/main_m*.png "$out"/f1_m*.png "$out"/f2_m*.png "$out"/f3_m*.png "$out"/f4_m*.png \
  "$out"/f5_m*.png "$out"/f6_m*.png "$out"/f7_m*.png -tile 6x -geometry 400x240+4+4 -label '%t' \
  "$out/sheet.png"
echo "$out/sheet.png"
