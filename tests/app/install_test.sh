#!/usr/bin/env bash
# Installs the built game into a temporary prefix, moves the prefix elsewhere, and plays the demo
# of level 1 from there: the executable must find its content relative to itself.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
exe="$work/moved/bin/tidewater"
test -x "$exe"
test -f "$work/moved/share/applications/tidewater.desktop"
test -f "$work/moved/share/icons/hicolor/scalable/apps/tidewater.svg"
"$exe" --version | grep -q '^tidewater [0-9]'
"$exe" --help | grep -q -- '--demo'
# Nothing points back at the build or the source tree.
unset TIDEWATER_CONTENT_DIR
cd "$work"
TIDEWATER_DATA_DIR="$work/data" "$exe" --headless --demo --levels 1 >"$work/demo.log" 2>&1 || {
  tail -20 "$work/demo.log"
  exit 1
}
grep -q "content: $work/moved/share/tidewater/content" "$work/demo.log" || {
  grep "content:" "$work/demo.log"
  exit 1
}
grep -q "outcome: level 1 complete" "$work/demo.log"
