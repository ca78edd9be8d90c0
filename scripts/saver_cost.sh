#!/bin/sh
# What a screensaver run costs beside the program's own window of the same
# size: each program on the root window of a private 1280x1024 Xvfb
# (-root) and in its own window covering that screen, as CPU
# time per frame (the process's CPU time over a stretch of its run after
# the start-up, divided by the frames the clock paced), and their ratio.
# Usage: saver_cost.sh [BUILD_DIR]   (SPAN=seconds measured, default 10;
#   ROUNDS=runs of each, default 3: the medians are compared)
#   BUILD_DIR   a Release or RelWithDebInfo build (default build-release;
#               configured and built when missing)
set -e
cd "$(dirname "$0")/.."
build=${1:-build-release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLOOM_TESTS=OFF -DLOOM_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j8 --target hueloom swirlgaze starpulse >/dev/null

name_of_script=saver_cost
. scripts/private_x.sh

# per_frame MODE FPS SKIP SPAN COMMAND...: CPU milliseconds a frame of the
# command's run in MODE (window: waits for its window first), measured over
# SPAN seconds after SKIP; empty when it failed.
per_frame() {
  mode=$1 fps=$2 skip=$3 span=$4
  shift 4
  "$@" >/dev/null 2>"$scratch/err" &
  pid=$!
  if [ "$mode" = window ]; then
    # No window manager on the server: the window is put over the screen.
    id=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null) || { cat "$scratch/err" >&2; mode=failed; }
    [ "$mode" = window ] && xdotool windowmove "$id" 0 0 windowsize --sync "$id" 1280 1024
  fi
  sleep "$skip"
  if [ "$mode" = window ] && ! xdotool getwindowgeometry "$id" | grep -q 'Geometry: 1280x1024'; then
    echo "the window is not 1280x1024: $(xdotool getwindowgeometry "$id")" >&2
  elif [ "$mode" != failed ]; then
    share=$(cpu_share "$pid" "$span")
    [ -n "$share" ] && awk -v s="$share" -v f="$fps" 'BEGIN { printf "%.3f\n", 1000 * s / f }'
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# median VALUES...: the middle one (the lower middle of an even count).
median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# compare NAME FPS SKIP COMMAND...: the command in its own window and as a
# screensaver, ROUNDS times each in turn (default 3, so that a busy moment
# of the machine does not decide), the medians and their ratio, one line.
compare() {
  name=$1 fps=$2 skip=$3
  shift 3
  owns="" savers=""
  round=0
  while [ "$round" -lt "${ROUNDS:-3}" ]; do
    round=$((round + 1))
    own=$(per_frame window "$fps" "$skip" "${SPAN:-10}" "$@")
    saver=$(per_frame saver "$fps" "$skip" "${SPAN:-10}" "$@" -root)
    if [ -z "$own" ] || [ -z "$saver" ]; then
      echo "$name: a run failed" >&2
      return
    fi
    owns="$owns $own" savers="$savers $saver"
  done
  # shellcheck disable=SC2086
  own=$(median $owns) saver=$(median $savers)
  awk -v n="$name" -v o="$own" -v s="$saver" 'BEGIN {
    printf "%-22s own window %6.3f ms/frame   -root %6.3f ms/frame   ratio %.2f\n", n, o, s, s / o }'
}

bin=$build
mkdir -p "$scratch/cache"
export HUELOOM="$scratch/cache/"
unset XSCREENSAVER_WINDOW
# The screens are drawn once beforehand, so that the runs load them.
for r in 640 1280; do "$bin/hueloom" -x -r $r --headless >/dev/null; done

echo "1280x1024, presentation: ${LOOM_PRESENT:-default}"
compare "hueloom -r 640" 60 2 "$bin/hueloom" -q -r 640
compare "hueloom -r 1280" 60 2 "$bin/hueloom" -q -r 1280
compare "swirlgaze" 60 7 "$bin/swirlgaze"
compare "starpulse" 70 2 "$bin/starpulse"
