#!/usr/bin/env bash
# Start-up, replay and idle figures of a built program, each run in a scratch folder of
# its own (mktemp -d) with the build's demo master data and asset pack (the machine may
# be shared: take several runs).
#   scripts/perf_figures.sh start  [BUILD]  headless, null drawing: start-up, the title
#                                           menu passed, one journey frame, quit
#   scripts/perf_figures.sh replay [BUILD]  headless, null drawing: the demo replay
#   scripts/perf_figures.sh raster [BUILD]  headless, raster drawing: the demo replay
#   scripts/perf_figures.sh idle   [BUILD]  the title menu in a window under Xvfb:
#                                           CPU of the process (all threads) over 10 s
# start/replay/raster print "wall user sys" seconds; idle prints the share of one core.
set -euo pipefail
kind=${1:?start, replay, raster or idle}
build=$(cd "${2:-$(dirname "$0")/../build}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
# The master data copied (the program writes into it), the asset archives and font
# folder linked; the play folder's settings, logs, options and replay input stay there.
cp "$build/play/Tk951MunB.bin" .
for f in "$build"/play/Tk951*; do
  name=$(basename "$f")
  case "$name" in
    Tk951MunB.bin | Tk951MunZ.bin) ;;
    *.bin) ln -s "$f" . ;;
    *) [ -d "$f" ] && ln -s "$f" . ;;
  esac
done
if [ "$kind" = idle ]; then
  unset TK_HEADLESS SDL_VIDEODRIVER TK_AUTOPLAY TK_DRAW
  export SDL_AUDIODRIVER=dummy
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    "$0" >/dev/null 2>&1 &
    pid=$!
    # The menu is up once the program log says so ("メニュー画面の表示を開始" in CP932).
    mark=$(printf "\x83\x81\x83\x6a\x83\x85\x81\x5b\x89\xe6\x96\xca")
    for i in $(seq 1 240); do grep -q "$mark" Tk951MunX.log 2>/dev/null && break; sleep 0.5; done
    sleep 3
    t0=$(awk "{print \$14+\$15}" /proc/$pid/stat)
    sleep 10
    t1=$(awk "{print \$14+\$15}" /proc/$pid/stat)
    kill $pid
    wait $pid 2>/dev/null || true
    echo "idle title menu: $(( (t1 - t0) * 100 / $(getconf CLK_TCK) / 10 ))% of one core"' "$build/src/tk951mun"
  exit 0
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TK_HEADLESS=1 TK_AUTOPLAY=new
[ "$kind" != raster ] && export TK_DRAW=null
if [ "$kind" != start ]; then
  cp "$source_dir/data/demo/replay/Tk951MunI.log" .
  echo "modeAR=1" >Tk951MunD.cnf
fi
/usr/bin/time -f "%e %U %S" -o time.txt "$build/src/tk951mun" >/dev/null 2>&1 || true
echo "$kind: $(cat time.txt) (wall user sys seconds)"
