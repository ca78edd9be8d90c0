#!/bin/sh
# Videos to share, as a user sends them: 3.5 s of each of hueloom's eleven
# effects (at 640, so encoded at 1280x960), of swirlgaze and of starpulse,
# seeded, as MP4 and WebM. Prints each file's size and its PSNR against the
# exact frames (the AVI of the same run, scaled by nearest pixels), and
# fails when a file is over 7.7 MB (16 Mbit/s and a tenth) or effect c or
# d is under 35 dB. video_share_test runs a few of these rows.
# Usage: share_check.sh [BUILD_DIR] [-- EXTRA_ARGS...]
#   BUILD_DIR   a Release or RelWithDebInfo build (default build)
#   EXTRA_ARGS  passed to every program (e.g. --video-bitrate 8)
set -e
cd "$(dirname "$0")/.."
build=build
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  build=$1
  shift
fi
[ "$1" = "--" ] && shift
extra_args="$*"
for p in hueloom swirlgaze starpulse; do
  [ -x "$build/$p" ] || { echo "share_check: no $build/$p (build it first)" >&2; exit 2; }
done
command -v ffmpeg >/dev/null || { echo "share_check: needs ffmpeg (scripts/deps.sh test)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HUELOOM="$dir/"
failed=0

# Frames are paired by their number: WebM keeps times in whole
# milliseconds, so by time a third of its frames at 60 or 70 a second would
# be set against the exact frame before.
psnr() {
  ffmpeg -hide_banner -i "$1" -i "$2" -lavfi \
    "[0:v]settb=AVTB,setpts=N,scale=in_color_matrix=bt709:in_range=tv,format=rgb24[v];[1:v]settb=AVTB,setpts=N[e];[e][v]scale2ref=flags=neighbor[x][v];[x]format=rgb24[x];[v][x]psnr" \
    -f null - 2>&1 | sed -n 's/.*average:\([0-9.inf]*\).*/\1/p' | tail -1
}

# row NAME MIN_PSNR PROGRAM ARGS...
row() {
  name=$1 least=$2 program=$3
  shift 3
  "$build/$program" --headless --seed 11 "$@" --record "$dir/exact.avi" >/dev/null
  for ext in mp4 webm; do
    start=$(date +%s.%N)
    "$build/$program" --headless --seed 11 "$@" $extra_args --record "$dir/run.$ext" >/dev/null
    took=$(echo "$(date +%s.%N) - $start" | bc)
    bytes=$(stat -c %s "$dir/run.$ext")
    db=$(psnr "$dir/run.$ext" "$dir/exact.avi")
    verdict=ok
    [ "$bytes" -le 7700000 ] || verdict="over 7.7 MB"
    if [ "$least" != 0 ] && [ "$(echo "$db < $least" | bc)" = 1 ]; then verdict="under $least dB"; fi
    [ "$verdict" = ok ] || failed=1
    printf '%-12s %-5s %6.2f MB %6.1f dB %5.1f s  %s\n' "$name" "$ext" "$(echo "$bytes / 1000000" | bc -l)" "$db" "$took" "$verdict"
  done
}

printf '%-12s %-5s %9s %9s %7s\n' what kind size PSNR run
for key in 1 2 3 4 a b c d e f g; do
  least=0
  case $key in c | d) least=35 ;; esac
  row "hueloom $key" $least hueloom -q --frames 210 --keys 30:$key
done
row swirlgaze 0 swirlgaze --frames 105
row starpulse 0 starpulse --frames 245
exit $failed
