# Sourced by the scripts that remake the project's pictures (icons.sh,
# previews.sh): their tools installed, the programs built in Release in
# build-icons ($bin), and a scratch folder ($work) that goes at exit.
sh scripts/deps.sh icons
cmake -S . -B build-icons -DCMAKE_BUILD_TYPE=Release -DLOOM_TESTS=OFF -DLOOM_BENCH=OFF >/dev/null
cmake --build build-icons -j"$(nproc)" --target hueloom swirlgaze starpulse
bin=$(pwd)/build-icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
