#!/bin/sh
# Builds and runs every test twice: a normal build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer, without the browser
# tests (they would build and check the same pages again). The window
# tests start an X server (Xvfb) of their own. Then each fuzzing harness runs for
# 30 seconds (scripts/fuzz.sh, where clang is installed).
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh test
jobs=$(nproc)
export LOOM_REQUIRE_X=1

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOM_TESTS=ON -DLOOM_WEB_TESTS=ON -DLOOM_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLOOM_SANITIZE=ON -DLOOM_TESTS=ON -DLOOM_WEB_TESTS=OFF \
  -DLOOM_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

sh scripts/fuzz.sh 30
