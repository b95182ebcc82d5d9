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

# ---- Reliability suites (docs/reliability.md) --------------------------------------------------
# The address + undefined build runs the whole suite; the thread sanitizer the tests that start
# threads (label "threads"); each libFuzzer harness runs TIDEWATER_FUZZ_SECONDS (60); a short soak
# run plays TIDEWATER_SOAK_MINUTES of game time (25: two loops of levels 1-3). On fewer than 8
# cores the thread sanitizer and the fuzzers are skipped; TIDEWATER_CI_FULL=1 runs them anyway,
# =0 skips them everywhere.
cores="$(nproc)"
full="${TIDEWATER_CI_FULL:-$([ "$cores" -ge 8 ] && echo 1 || echo 0)}"
cmake --preset asan >/dev/null
cmake --build --preset asan
# The game runs three to five times slower under the sanitizer: the sanitizer test presets set
# TIDEWATER_TEST_SLOWDOWN, which scales the process tests' waits for what happens off the game's
# frames (downloads from its local servers, other threads; tests/app/GameProcess.h), never game time.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset asan -j"$cores" --timeout 900
if [ "$full" = 1 ]; then
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan --target thread_tests
  ctest --preset tsan -L threads -j"$cores" --timeout 900
  tools/fuzz.sh "${TIDEWATER_FUZZ_SECONDS:-60}"
else
  echo "reliability: $cores cores: thread sanitizer and fuzzers skipped (TIDEWATER_CI_FULL=1 runs them)"
fi
tools/soak.sh "${TIDEWATER_SOAK_MINUTES:-25}"
# ---- end of the reliability suites ----------------------------------------------------------
