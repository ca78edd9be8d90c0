#!/bin/sh
# Installs the Debian packages that are missing. Usage: deps.sh build|test|package|icons
set -e
pkgs="build-essential cmake pkg-config libsdl2-dev libgif-dev"
# What packaging needs: dpkg-shlibdeps (dpkg-dev, with file), lintian, and
# the validators of the desktop entries, metainfo, man pages and XML files.
check="dpkg-dev file lintian desktop-file-utils appstream mandoc man-db libxml2-utils"
case "$1" in
  # clang and its runtime (libFuzzer, the sanitizers) for tests/fuzz.
  test) pkgs="$pkgs libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-apps weston clang libclang-rt-14-dev $check" ;;
  package) pkgs="$pkgs $check" ;;
  icons) pkgs="$pkgs imagemagick" ;;
esac
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
