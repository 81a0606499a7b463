#!/usr/bin/env bash
# Builds the program and its demo data, then plays the demo journey: in a window when
# there is a display, headless otherwise. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
mkdir -p build/play
cd build/play
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display, playing headless"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TK_HEADLESS=1
fi
exec ../tk951mun "$@"
