#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is missing.
# Safe to run again: it does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential g++ clang cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  libssl-dev zlib1g-dev libpng-dev libjpeg-dev
  libsdl2-dev libcairo2-dev libpixman-1-dev
  libogg-dev libvorbis-dev libopus-dev libopusfile-dev libtheora-dev libtiff-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libfreetype-dev fonts-ipafont-gothic xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
