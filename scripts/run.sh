#!/usr/bin/env bash
# Builds the program and its demo data, then plays the demo journey: in a window when
# there is a display, headless otherwise. Installs what is missing first.
#
# Headless, nobody can use the title menu: TK_AUTOPLAY chooses for the player ("new"
# unless set: a new journey; "quit"; "continue:NN" for save slot NN), and the program
# leaves a screenshot of its last picture in TK_SCREENSHOT (screenshot.png unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
mkdir -p build/play
cd build/play
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ../src/tk951mun "$@"
fi
echo "run: no display, playing headless"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TK_HEADLESS=1
export TK_AUTOPLAY="${TK_AUTOPLAY:-new}"
export TK_SCREENSHOT="${TK_SCREENSHOT:-screenshot.png}"
rm -f "$TK_SCREENSHOT"
status=0
../src/tk951mun "$@" || status=$?
play="$(pwd)"
echo "run: the program ended with exit code $status"
echo "run: program log    $play/Tk951MunX.log  (Shift-JIS: iconv -f CP932 -t UTF-8 $play/Tk951MunX.log)"
echo "run: operation log  $play/Tk951MunO.log"
if [ -f "$TK_SCREENSHOT" ]; then
  echo "run: screenshot     $play/$TK_SCREENSHOT"
fi
exit "$status"
