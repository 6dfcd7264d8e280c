#!/usr/bin/env bash
# The window records a game as it is played and escape-script replays the recording to the same
# end state: the real window program on SDL's dummy drivers, driven by timed window events, writes
# its recording and its end state; the replay's dump must be the same, line for line.
#   window_replay.sh ESCAPE ESCAPE_SCRIPT
set -euo pipefail
escape=$1
runner=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ESCAPE_DATA_DIR=$work/data
mkdir -p "$ESCAPE_DATA_DIR"

fail() { echo "window_replay: $*" >&2; exit 1; }

# play NAME INPUT [OPTION...]: the window's run, then its replay; their end states compared.
play() {
  local name=$1 input=$2
  shift 2
  "$escape" "$@" --input "$input" --record "$work/$name.escape" --dump-at-exit "$work/$name.window.json" \
    2>"$work/$name.log" || fail "$name: the window exited $? ($(tail -3 "$work/$name.log"))"
  [[ -s "$work/$name.window.json" ]] || fail "$name: the window wrote no end state"
  { cat "$work/$name.escape"; echo "dump $work/$name.replay.json"; } >"$work/$name.replay.escape"
  "$runner" "$work/$name.replay.escape" || fail "$name: the replay stopped"
  diff -u "$work/$name.window.json" "$work/$name.replay.json" >&2 || fail "$name: the replay ended elsewhere"
}

# A new game into the first rooms, on a fixed clock (quick and the same every run).
play new_game "$here/new_game.input" --fixed-step 33.333333
grep -q '^input down' "$work/new_game.escape" || fail "new_game: no touch recorded"
grep -q '^event deactivate' "$work/new_game.escape" || fail "new_game: the lost focus was not recorded"
grep -q '"label": "f1"' "$work/new_game.window.json" || fail "new_game: the window did not reach the room f1"

# The game it saved when the window closed, continued on the wall clock: the recording carries the
# saved game, and the replay starts from it in a folder of its own.
play continue "$here/continue.input"
grep -q '^saved kestrel06 ' "$work/continue.escape" || fail "continue: the saved game is not in the recording"
grep -q 'store=keep' "$work/continue.escape" || fail "continue: the launch does not keep the saved game"
grep -q '"label": "f1"' "$work/continue.window.json" || fail "continue: the saved room was not continued"
echo "window_replay: 2 passed, 0 failed"
