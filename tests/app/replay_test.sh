#!/usr/bin/env bash
# Records the autopilot's run of levels 1 and 2, replays the recording headless into another
# profile, and compares what both runs leave: the preference store (every key, type and value) and
# the analytics record, by their hashes. The recording holds no secret setting in full.
# usage: replay_test.sh TIDEWATER_EXE
set -euo pipefail
exe="$1"
source "$(dirname "$0")/replay_matches.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/recorded"
"$exe" --headless --demo --levels 1-2 --data-dir "$work/recorded" --record "$work/run.tape" \
  --set ads.max.sdkKey=secret-max-key-do-not-write --set adServer.latencyMs=30 >"$work/recorded.log" 2>&1 || {
  tail -20 "$work/recorded.log"
  exit 1
}
grep -q "outcome: level 2 complete" "$work/recorded.log"
if grep -q "secret-max-key" "$work/run.tape"; then
  echo "a secret reached the recording"
  exit 1
fi
# Levers and pedals are pointer events in the recording, never slider values.
grep -q " b pointer down " "$work/run.tape"
replay_matches "$exe" "$work/recorded" "$work/run.tape" "$work/replayed"

# A run laid out on another screen replays on that screen: its taps land where they did.
mkdir "$work/small-recorded"
"$exe" --headless --demo --levels 1 --size 960x540 --data-dir "$work/small-recorded" --record "$work/small.tape" \
  >/dev/null 2>&1
grep -q '^0 b screen 960 540 ' "$work/small.tape"
replay_matches "$exe" "$work/small-recorded" "$work/small.tape" "$work/small-replayed"

# An automation session's requests are inputs too: the frames they step run again in the replay.
mkdir "$work/auto-recorded"
printf '%s\n' '{"id":1,"cmd":"step","frames":400}' '{"id":2,"cmd":"find","name":"YesButton"}' \
  '{"id":3,"cmd":"step","frames":600}' '{"id":4,"cmd":"quit"}' |
  "$exe" --headless --automation --data-dir "$work/auto-recorded" --record "$work/auto.tape" >/dev/null 2>&1
replay_matches "$exe" "$work/auto-recorded" "$work/auto.tape" "$work/auto-replayed"
