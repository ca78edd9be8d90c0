#!/bin/sh
# Usage: deb.sh SOURCE_DIR PACKAGE_BUILD_DIR
# Builds the .deb with scripts/package.sh (which fails on a lintian error),
# checks its files and dependencies, then runs the packaged programs as a
# new user would, from a folder they can write to. Slow: runs only when
# LOOM_PACKAGE_TEST=1 (CI sets it).
set -eu
src=$1 dir=$2
if [ "${LOOM_PACKAGE_TEST:-}" != 1 ]; then
  echo "SKIP: set LOOM_PACKAGE_TEST=1 to build and check the package (CI does)"
  exit 77
fi
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v $tool >/dev/null; then
    echo "SKIP: $tool is not installed (sh scripts/deps.sh package installs it)"
    exit 77
  fi
done
. "$src/tests/install/expected.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sh "$src/scripts/package.sh" "$dir"
deb=$(ls "$dir"/hueloom_*.deb)

got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
same_files "$(expected_files games "$src")" "$got"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libgif7 libsdl2-2.0-0 libpng16-16 libavcodec59 libavformat59 libswscale6; do
  case "$depends" in
    *"$lib "*) ;;
    *) echo "FAIL: Depends ($depends) lacks $lib"; exit 1 ;;
  esac
done

dpkg-deb -x "$deb" "$work/root"
# The metainfo as installed: file names match the ids, launchables exist.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$work/root"
fi
games=$work/root/usr/games
mkdir "$work/home"
cd "$work/home"
"$games/hueloom" --headless -x >/dev/null
"$games/hueloom" --headless --frames 10 --record x.gif >/dev/null
"$games/swirlgaze" --headless --frames 2 --record s.gif
"$games/starpulse" --headless --frames 2 --record p.gif
"$games/starpulse" --headless --frames 8 --record p.mp4
"$games/hueloom" --headless -q --frames 2 --record x.png >/dev/null
for f in 64vortex.gif:GIF87a x.gif:GIF89a s.gif:GIF89a p.gif:GIF89a p.mp4:ftyp x.png:PNG; do
  case ${f#*:} in
    ftyp) magic=$(tail -c +5 "${f%:*}" | head -c 4) ;;
    PNG) magic=$(tail -c +2 "${f%:*}" | head -c 3) ;;
    *) magic=$(head -c 6 "${f%:*}") ;;
  esac
  if [ "$magic" != "${f#*:}" ]; then
    echo "FAIL: the packaged programs did not write ${f%:*}"
    exit 1
  fi
done
echo "ok: $deb"
