#!/usr/bin/env bash
# Sets everything up and runs the game: a window where a display exists, else the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tidewater
exec build/release/app/tidewater "$@"
