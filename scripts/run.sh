#!/bin/sh
# Builds the three programs (installing what is missing) and runs hueloom
# with the given options.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh build
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DLOOM_TESTS=OFF -DLOOM_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target hueloom swirlgaze starpulse
exec ./build-release/hueloom "$@"
