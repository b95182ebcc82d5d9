#!/usr/bin/env bash
# The soak run: builds tidewater_soak (tests/soak/SoakRun.cpp; preset SOAK_PRESET, default debug)
# and plays MINUTES of game time (default 60: an hour) in one process, the network flapping every
# 30 s and the configuration server failing half its answers; fails when resident memory or open
# descriptors grow past their bounds. Further arguments go to tidewater_soak (see its header).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-60}"
shift || true
preset="${SOAK_PRESET:-debug}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target tidewater_soak -j"${SOAK_BUILD_JOBS:-$(nproc)}"
mkdir -p "build/$preset/soak"
exec "build/$preset/tests/soak/tidewater_soak" --minutes "$minutes" --log "build/$preset/soak/pilot.log" "$@"
