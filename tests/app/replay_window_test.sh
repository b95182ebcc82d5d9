#!/usr/bin/env bash
# Records the autopilot playing in a window of 1000 x 600 for a few seconds of real time (its
# taps on the consent panel, the name field and the menus, at the window's size and frame times),
# replays the recording headless, and compares the store and the analytics record by their hashes.
# Without a display there is no window to record: the test is skipped (exit 77).
# usage: replay_window_test.sh TIDEWATER_EXE
set -euo pipefail
exe="$1"
source "$(dirname "$0")/replay_matches.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display (run under xvfb-run to include this)"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/recorded"
LD_PRELOAD="${TIDEWATER_GL_PRELOAD:-${LD_PRELOAD:-}}" "$exe" --demo --levels 1 --size 1000x600 --seconds 10 --data-dir "$work/recorded" --record "$work/run.tape" \
  >"$work/recorded.log" 2>&1 || {
  tail -20 "$work/recorded.log"
  exit 1
}
# The window's size went into the recording, and the autopilot tapped the screen through it.
grep -q '^0 b screen 1000 600 ' "$work/run.tape"
grep -q " b pointer down " "$work/run.tape"
replay_matches "$exe" "$work/recorded" "$work/run.tape" "$work/replayed"
