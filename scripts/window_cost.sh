#!/bin/sh
# What a window costs: each program in its window on a private Xvfb, as the
# share of a core its process uses (CPU time over wall time, measured over
# a stretch of its run after the window shows and the start-up is done),
# beside a minimal SDL program that presents a static texture of the same
# size the default way.
# Usage: window_cost.sh [BUILD_DIR] [-- EXTRA_ARGS...]
#   BUILD_DIR   a Release or RelWithDebInfo build (default build-release;
#               configured and built when missing)
#   EXTRA_ARGS  passed to every program (e.g. --present gpu)
# LOOM_PRESENT in the environment reaches the programs as it is.
set -e
cd "$(dirname "$0")/.."
build=build-release
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  build=$1
  shift
fi
[ "$1" = "--" ] && shift
extra="$*"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLOOM_TESTS=OFF -DLOOM_BENCH=ON >/dev/null
fi
cmake --build "$build" -j8 --target hueloom swirlgaze starpulse bench_static_texture >/dev/null

name_of_script=window_cost
. scripts/private_x.sh

# measure NAME SKIP SPAN COMMAND...: runs the command, waits for its window
# and SKIP seconds more, then measures SPAN seconds of its run.
measure() {
  name=$1 skip=$2 span=$3
  shift 3
  "$@" >/dev/null 2>"$scratch/err" &
  pid=$!
  if ! xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    echo "$name: no window" >&2
    cat "$scratch/err" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return
  fi
  sleep "$skip"
  share=$(cpu_share "$pid" "$span")
  [ -n "$share" ] || { echo "$name: ended before the measurement did" >&2; return; }
  awk -v n="$name" -v s="$share" 'BEGIN { printf "%-34s %5.1f %% of a core\n", n, 100 * s }'
  wait "$pid" 2>/dev/null || true
}

bin=$build
mkdir -p "$scratch/cache"
export HUELOOM="$scratch/cache/"
# The screens are drawn once beforehand, so that the runs load them.
for r in 640 1280; do "$bin/hueloom" -x -r $r --headless >/dev/null; done

echo "presentation: ${LOOM_PRESENT:-default} ${extra}"
# shellcheck disable=SC2086
{
  measure "hueloom -r 1280 (600 frames)" 2 6 "$bin/hueloom" -q -r 1280 --frames 600 $extra
  measure "hueloom -r 640 (600 frames)" 2 6 "$bin/hueloom" -q -r 640 --frames 600 $extra
  measure "starpulse (700 frames)" 1 7 "$bin/starpulse" --frames 700 $extra
  measure "swirlgaze (600 frames)" 7 8 "$bin/swirlgaze" --frames 600 $extra
  measure "static texture 1280x960 (SDL)" 1 7 "$bin/bench/bench_static_texture" 1280 960 600 60
  measure "static texture 640x480 (SDL)" 1 7 "$bin/bench/bench_static_texture" 640 480 600 60
  measure "static texture 320x200 (SDL)" 1 7 "$bin/bench/bench_static_texture" 320 200 700 70
  measure "static texture 1024x768 (SDL)" 1 7 "$bin/bench/bench_static_texture" 1024 768 600 60
}
