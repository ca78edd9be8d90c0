#!/bin/sh
# What starting costs: on a private Xvfb, the time from exec to the end of
# a run that shows one frame in a window (median of interleaved runs), as
# a ratio to a minimal SDL program that shows one frame through its
# window's surface (swirlgaze is left out: it draws its spiral for seconds
# before its first frame, on purpose); then, for a window run of a few
# seconds, the memory resident, the shared libraries mapped and the
# threads, beside the same minimal program held open.
# Usage: startup_cost.sh [BUILD_DIR] [RUNS] [-- EXTRA_ARGS...]
#   BUILD_DIR   a Release or RelWithDebInfo build (default build-release;
#               configured and built when missing)
#   RUNS        runs of each command for the medians (default 15)
#   EXTRA_ARGS  passed to every program (e.g. --present gpu)
set -e
cd "$(dirname "$0")/.."
build=build-release
runs=15
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  build=$1
  shift
fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  runs=$1
  shift
fi
[ "$1" = "--" ] && shift
extra="$*"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLOOM_TESTS=OFF -DLOOM_BENCH=ON >/dev/null
fi
cmake --build "$build" -j3 --target hueloom swirlgaze starpulse bench_first_frame >/dev/null

name_of_script=startup_cost
. scripts/private_x.sh

bin=$build
mkdir -p "$scratch/cache"
export HUELOOM="$scratch/cache/"
for r in 640 1280; do "$bin/hueloom" -x -r $r --headless >/dev/null; done

ms() { date +%s%N; }
# once FILE COMMAND...: the milliseconds COMMAND takes, appended to FILE.
once() {
  out=$1
  shift
  t0=$(ms)
  "$@" >/dev/null 2>"$scratch/err" || { echo "failed: $*" >&2; cat "$scratch/err" >&2; exit 1; }
  t1=$(ms)
  echo $(((t1 - t0) / 1000)) >>"$out"
}
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.1f", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2000 }'; }

# shellcheck disable=SC2086
set -- \
  "floor640|$bin/bench/bench_first_frame 640" \
  "floor1280|$bin/bench/bench_first_frame 1280" \
  "hueloom -r 640|$bin/hueloom -q -r 640 --frames 1 $extra" \
  "hueloom -r 1280|$bin/hueloom -q -r 1280 --frames 1 $extra" \
  "starpulse|$bin/starpulse --frames 1 $extra"
i=0
while [ $i -lt "$runs" ]; do
  n=0
  for c in "$@"; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    once "$scratch/t$n" ${c#*|}
  done
  i=$((i + 1))
done
echo "presentation: ${LOOM_PRESENT:-default} ${extra}; medians of $runs runs, exec to exit after one frame"
floor640=$(median "$scratch/t1")
floor1280=$(median "$scratch/t2")
n=0
for c in "$@"; do
  n=$((n + 1))
  m=$(median "$scratch/t$n")
  case "$c" in *1280*) f=$floor1280 ;; *) f=$floor640 ;; esac
  awk -v n="${c%%|*}" -v m="$m" -v f="$f" 'BEGIN { printf "%-18s %7.1f ms  %5.2fx the minimal SDL program\n", n, m, m / f }'
done

# memory NAME COMMAND...: resident memory, libraries and threads of a run
# two seconds after its window shows.
memory() {
  name=$1
  shift
  "$@" >/dev/null 2>"$scratch/err" &
  pid=$!
  if ! xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    echo "$name: no window" >&2
    kill "$pid" 2>/dev/null || true
    return
  fi
  sleep 2
  rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$pid"/status)
  threads=$(awk '/^Threads/ { print $2 }' /proc/"$pid"/status)
  libs=$(awk '$6 ~ /\.so/ { print $6 }' /proc/"$pid"/maps | sort -u | wc -l)
  av=$(awk '$6 ~ /lib(av|sw)[a-z]*\.so/ { print $6 }' /proc/"$pid"/maps | sort -u | wc -l)
  gl=$(awk '$6 ~ /(dri|GL|gallium|LLVM)/ { print $6 }' /proc/"$pid"/maps | sort -u | wc -l)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$name $rss $libs $av $gl $threads" >>"$scratch/memory"
}
: >"$scratch/memory"
# shellcheck disable=SC2086
{
  memory floor640 "$bin/bench/bench_first_frame" 640 6000
  memory floor1280 "$bin/bench/bench_first_frame" 1280 6000
  memory "hueloom -r 640" "$bin/hueloom" -q -r 640 --frames 400 $extra
  memory "hueloom -r 1280" "$bin/hueloom" -q -r 1280 --frames 400 $extra
  memory swirlgaze "$bin/swirlgaze" --frames 600 $extra
  memory starpulse "$bin/starpulse" --frames 400 $extra
}
echo "resident two seconds after the window shows"
awk '
  $1 == "floor640" { f640 = $2 } $1 == "floor1280" { f1280 = $2 }
  { line[NR] = $0 }
  END {
    for (i = 1; i <= NR; i++) {
      n = split(line[i], v, " ")
      name = v[1]; for (j = 2; j <= n - 5; j++) name = name " " v[j]
      f = name ~ /1280/ ? f1280 : f640
      printf "%-18s %6.1f MB  %5.2fx  %3d libraries (%d video, %d GL)  %2d threads\n",
             name, v[n-4] / 1024, v[n-4] / f, v[n-3], v[n-2], v[n-1], v[n]
    }
  }' "$scratch/memory"
