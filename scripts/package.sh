#!/bin/sh
# Builds the Debian package hueloom_VERSION_ARCH.deb: a Release build
# installed to /usr in its own folder (build-package/, or the folder given),
# packed by cpack, then checked with lintian. Installs what is missing.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh package
dir=${1:-build-package}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DLOOM_TESTS=OFF -DLOOM_BENCH=OFF >/dev/null
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$dir"/hueloom_*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/hueloom_*.deb)
echo "lintian $deb:"
lintian --fail-on error "$deb"
echo "built $deb"
