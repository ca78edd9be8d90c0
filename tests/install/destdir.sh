#!/bin/sh
# Usage: destdir.sh BUILD_DIR SOURCE_DIR GAMESDIR LIBDIR
# Installs the build with DESTDIR under a prefix other than the configured
# one and checks that exactly the expected files arrive, all under the
# prefix; that the xscreensaver links are relative and lead to the
# programs; and that the gzipped files carry no name or time stamp.
set -eu
build=$1 src=$2 games=$3 libdir=$4
case "$games" in /*) echo "SKIP: LOOM_GAMESDIR is absolute ($games)"; exit 77 ;; esac
. "$src/tests/install/expected.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
prefix=/opt/loom-test
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null

outside=$(cd "$stage" && find . ! -type d ! -path "./${prefix#/}/*")
if [ -n "$outside" ]; then
  echo "FAIL: written outside the prefix: $outside"
  exit 1
fi
got=$(cd "$stage$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
same_files "$(expected_files "$games" "$src" "$libdir")" "$got"

for p in hueloom swirlgaze starpulse; do
  link=$stage$prefix/libexec/xscreensaver/$p
  case "$(readlink "$link")" in
    /*) echo "FAIL: $link is an absolute link"; exit 1 ;;
  esac
  if [ "$(readlink -f "$link")" != "$(readlink -f "$stage$prefix/$games/$p")" ]; then
    echo "FAIL: $link leads to $(readlink -f "$link"), not to the program"
    exit 1
  fi
done

# A gzip header: ID1 ID2 CM FLG MTIME(4) XFL OS. gzip -9n leaves FLG
# (no name) and MTIME at 0 and sets XFL to 2 (best compression).
for f in $(cd "$stage$prefix" && find . -name '*.gz'); do
  header=$(od -An -tu1 -j3 -N6 "$stage$prefix/$f" | tr -s ' ')
  if [ "$header" != " 0 0 0 0 0 2" ]; then
    echo "FAIL: $f is not compressed with gzip -9n (header bytes 3..8:$header)"
    exit 1
  fi
done
echo "ok: $(echo "$got" | wc -l) files under $prefix"
