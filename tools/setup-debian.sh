#!/usr/bin/env bash
# Installs the Debian 12 packages Tidewater builds and tests with (only those still missing).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libstb-dev
  libbullet-dev
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri mesa-utils xvfb xauth fonts-dejavu-core
  libnotify-dev
  clang-16 libclang-rt-16-dev  # the fuzz preset: clang (16: C++20 aggregates in parentheses) and libFuzzer
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
