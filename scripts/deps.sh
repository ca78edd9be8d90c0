#!/bin/sh
# Installs the Debian packages that are missing. Usage: deps.sh build|test
set -e
pkgs="build-essential cmake pkg-config libsdl2-dev libgif-dev libpng-dev"
pkgs="$pkgs libavformat-dev libavcodec-dev libswscale-dev libavutil-dev"
if [ "$1" = test ]; then
  pkgs="$pkgs libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-apps ffmpeg"
fi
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
