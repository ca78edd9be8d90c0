#!/bin/sh
# Usage: deb.sh SOURCE_DIR PACKAGE_BUILD_DIR
# Builds the .deb with scripts/package.sh (which fails on a lintian error),
# checks its files and dependencies, then runs the packaged programs as a
# new user would, from a folder they can write to. Slow: runs only when
# LOOM_PACKAGE_TEST=1 (CI sets it). With LOOM_PACKAGE_INSTALL=1 too (CI), it
# installs the package with apt-get, runs it as nobody and purges it.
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
same_files "$(expected_files games "$src" "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)")" "$got"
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
# Runs the packaged programs in GAMES as a new user would, from a folder
# they can write to, with RUN before each command (e.g. another user's).
try_programs() {
  games=$1 home=$2
  shift 2
  (
    cd "$home"
    # Their own HOME, with the desktop's folders where they would be.
    export HOME="$home"
    unset HUELOOM XDG_CACHE_HOME XDG_CONFIG_HOME
    "$@" "$games/hueloom" --headless -x >/dev/null
    "$@" "$games/hueloom" --headless --frames 10 --record x.gif >/dev/null
    "$@" "$games/swirlgaze" --headless --frames 2 --record s.gif
    "$@" "$games/starpulse" --headless --frames 2 --record p.gif
    "$@" "$games/starpulse" --headless --frames 8 --record p.mp4
    "$@" "$games/hueloom" --headless -q --frames 2 --record x.png >/dev/null
    for f in .cache/hueloom/64vortex.gif:GIF87a x.gif:GIF89a s.gif:GIF89a p.gif:GIF89a p.mp4:ftyp x.png:PNG; do
      case ${f#*:} in
        ftyp) magic=$(tail -c +5 "${f%:*}" | head -c 4) ;;
        PNG) magic=$(tail -c +2 "${f%:*}" | head -c 3) ;;
        *) magic=$(head -c 6 "${f%:*}") ;;
      esac
      if [ "$magic" != "${f#*:}" ]; then
        echo "FAIL: the packaged programs ($games) did not write ${f%:*}"
        exit 1
      fi
    done
  )
}
mkdir "$work/home"
try_programs "$work/root/usr/games" "$work/home"

# On a machine that is there to be changed (CI, as root): installed with
# apt-get as a user would, run by an ordinary user, then purged again.
if [ "${LOOM_PACKAGE_INSTALL:-}" = 1 ]; then
  if [ "$(id -u)" -ne 0 ] || dpkg-query -W hueloom >/dev/null 2>&1; then
    echo "SKIP (install): needs root and no hueloom package installed already"
  else
    trap 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq hueloom >/dev/null 2>&1; rm -rf "$work"' EXIT
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$(realpath "$deb")" >/dev/null
    mkdir "$work/user"
    chmod 755 "$work"
    chown nobody "$work/user"
    try_programs /usr/games "$work/user" setpriv --reuid=nobody --regid=nogroup --clear-groups
    for p in hueloom swirlgaze starpulse; do
      [ -x "/usr/libexec/xscreensaver/$p" ] || { echo "FAIL: /usr/libexec/xscreensaver/$p missing"; exit 1; }
      man -w "$p" >/dev/null || { echo "FAIL: man $p finds no page"; exit 1; }
    done
    echo "ok: installed with apt-get and run as nobody"
  fi
fi
echo "ok: $deb"
