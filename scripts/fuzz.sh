#!/bin/sh
# Builds the libFuzzer harnesses of tests/fuzz (clang, ASan and UBSan, in
# build-fuzz/) and runs each for SECONDS (default 30), from a seed corpus
# the programs make. A finding stops its harness and fails the script; the
# input that found it is left in build-fuzz/findings/.
# Usage: fuzz.sh [SECONDS [JOBS]]   (a long run: fuzz.sh 3600 2)
set -e
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${2:-1}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: no clang++: fuzzing left out (sh scripts/deps.sh test installs it)"
  exit 0
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DLOOM_FUZZ=ON -DLOOM_TESTS=OFF -DLOOM_BENCH=OFF >/dev/null
cmake --build build-fuzz -j4 --target hueloom starpulse fuzz_cache_loader fuzz_short_options \
  fuzz_long_options fuzz_keys >/dev/null

b=build-fuzz
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p $b/findings

# Seeds the programs make, kept small so that a run gets far: the start of
# hueloom's cache files (descriptors, colour tables, the first rows) and a
# starpulse recording for the loader, the command-line words of hueloom's --help
# (one argument to a NUL-separated seed) for the option parsers.
seed=$b/seeds
if [ ! -d $seed ]; then
  mkdir -p $seed/cache_loader $seed/short_options $seed/long_options $seed/keys
  for s in vortex spider; do
    HUELOOM=$b/ $b/hueloom --headless -x -s $s >/dev/null
    head -c 1700 $b/64$s.gif >$seed/cache_loader/$s.gif
    rm $b/64$s.gif
  done
  $b/starpulse --headless --frames 2 --record $seed/cache_loader/starpulse.gif >/dev/null
  $b/hueloom --help | sed -n 's/^ *\(-[^ ]*\)\( [^ ]*\)\{0,1\}.*/\1\2/p' | {
    n=0
    while read -r words; do
      n=$((n + 1))
      printf '%s' "$words" | tr ' ' '\000' >$seed/short_options/$n
      case $words in --*) cp $seed/short_options/$n $seed/long_options/$n ;; esac
    done
  }
  $b/hueloom --help | sed -n 's/.*\(FRAME:KEY,\.\.\.\).*/\1/p' | tr -d '\n' >$seed/keys/help
  printf 'esc,enter,f1..f12' >$seed/keys/names
fi

# Run from build-fuzz/: with more than one job, libFuzzer writes each
# job's log there (fuzz-N.log).
cd $b
many=""
[ "$jobs" -gt 1 ] && many="-jobs=$jobs -workers=$jobs"
for h in cache_loader short_options long_options keys; do
  mkdir -p corpus/$h
  echo "fuzz_$h: $seconds s"
  rm -f fuzz-*.log
  # shellcheck disable=SC2086
  tests/fuzz/fuzz_$h -max_total_time="$seconds" $many -close_fd_mask=3 \
    -artifact_prefix=findings/$h- corpus/$h seeds/$h >fuzz_$h.log 2>&1 ||
    {
      for log in fuzz_$h.log fuzz-*.log; do if [ -f "$log" ]; then tail -40 "$log"; fi; done
      echo "fuzz.sh: fuzz_$h found something: the input is in $b/findings/"
      exit 1
    }
  cat fuzz_$h.log fuzz-*.log 2>/dev/null | grep -E '^Done [0-9]+ runs' | sort -u
done
echo "fuzz.sh: no finding. A longer run: sh scripts/fuzz.sh SECONDS [JOBS]" \
  "(the corpus grows in build-fuzz/corpus/), or by hand:" \
  "build-fuzz/tests/fuzz/fuzz_NAME build-fuzz/corpus/NAME (libFuzzer's -help=1 lists its flags)"
