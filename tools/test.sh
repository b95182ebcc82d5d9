#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite (windowed tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
export TIDEWATER_TEST_DATA_ROOT="${TMPDIR:-/tmp}"
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset debug -j"$(nproc)" --timeout 600
# The autopilot plays all twenty levels from a fresh profile (about two minutes); it fails unless
# every level is won within two tries.
build/debug/app/tidewater --headless --demo --levels 1-20

# And a farm mission (level 9, ploughing, in the second sea) from a profile with every level open.
farm_profile="$(mktemp -d)" && build/debug/app/tidewater prefs set unlockLevel int 20 --data-dir "$farm_profile" >/dev/null
build/debug/app/tidewater --headless --demo --levels 9 --data-dir "$farm_profile" --set demo.environment=2
rm -rf "$farm_profile"
