#!/usr/bin/env bash
# Builds the program and its demo data (the build's `play` target: no tests or
# benchmarks), then plays the demo journey: in a window when there is a display,
# headless otherwise. Installs what is missing first.
#
# Headless, nobody can use the title menu or play: the program replays the recorded demo
# journey (data/demo/replay/Tk951MunI.log) in its replay mode and ends at the end of the
# recording. With TK_AUTOPLAY set, the menu is passed that way instead ("new": a new
# journey; "quit"; "continue:NN" for save slot NN). The program leaves a screenshot of
# the journey's first picture in TK_SCREENSHOT (screenshot.png unless set).
#
# It says what it does, step by step; the build's own output goes to build/run-build.log
# (printed at its end when the build fails).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "run: step 1/3, the packages the build needs (scripts/setup.sh)"
bash scripts/setup.sh
echo "run: step 2/3, building the program with its demo data, asset pack and fonts into build/play/"
echo "run:   (the first build takes a while; its output goes to build/run-build.log)"
mkdir -p build
if ! { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build build -j "$(nproc)" --target play; } >build/run-build.log 2>&1; then
  tail -n 40 build/run-build.log
  echo "run: the build failed; its whole output is in $(pwd)/build/run-build.log"
  exit 1
fi
echo "run:   built build/src/tk951mun and build/play/ (the master data, the asset archives, the fonts)"
mkdir -p build/play
replay_input=data/demo/replay/Tk951MunI.log
cd build/play
# The replay switch this script adds to the options file; anything after the digit is
# ignored by the program, so the mark tells this line from the user's own.
replay_switch="modeAR=1 # scripts/run.sh: headless demo replay"
drop_replay_switch() {
  [ -f Tk951MunD.cnf ] || return 0
  grep -v -F -x "$replay_switch" Tk951MunD.cnf >Tk951MunD.cnf.new || true
  if [ -s Tk951MunD.cnf.new ]; then mv Tk951MunD.cnf.new Tk951MunD.cnf; else rm -f Tk951MunD.cnf Tk951MunD.cnf.new; fi
}
drop_replay_switch
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: step 3/3, playing in a window from $(pwd) (its logs: Tk951MunX.log, Tk951MunO.log)"
  exec ../src/tk951mun "$@"
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TK_HEADLESS=1
if [ -z "${TK_AUTOPLAY:-}" ]; then
  echo "run: step 3/3, no display: replaying the recorded demo journey headless from $(pwd)"
  cp "../../$replay_input" Tk951MunI.log
  if [ -s Tk951MunD.cnf ] && [ -n "$(tail -c 1 Tk951MunD.cnf)" ]; then echo >>Tk951MunD.cnf; fi
  echo "$replay_switch" >>Tk951MunD.cnf
  export TK_AUTOPLAY=new
else
  echo "run: step 3/3, no display: playing headless from $(pwd) (TK_AUTOPLAY=$TK_AUTOPLAY)"
fi
export TK_SCREENSHOT="${TK_SCREENSHOT:-screenshot.png}"
rm -f "$TK_SCREENSHOT"
status=0
../src/tk951mun "$@" || status=$?
play="$(pwd)"
echo "run: the program ended with exit code $status"
echo "run: program log    $play/Tk951MunX.log  (Shift-JIS: iconv -f CP932 -t UTF-8 $play/Tk951MunX.log)"
echo "run: operation log  $play/Tk951MunO.log"
drop_replay_switch
if [ -f "$TK_SCREENSHOT" ]; then
  echo "run: screenshot     $play/$TK_SCREENSHOT"
fi
exit "$status"
