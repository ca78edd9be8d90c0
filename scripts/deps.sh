#!/bin/sh
# Installs the Debian packages that are missing.
# Usage: deps.sh build|test|package|icons|web
#   build:   the desktop programs
#   test:    the desktop programs and every test (the browser build's too)
#   package: the .deb and its checks
#   icons:   remaking the icons
#   web:     the browser build (emscripten, the sources of giflib, zlib and libpng, a web server)
set -e
cd "$(dirname "$0")/.."
pkgs="build-essential cmake pkg-config libsdl2-dev libx11-dev libxext-dev libgif-dev libpng-dev"
# Video recordings: ffmpeg's libraries; the tests read them back with ffprobe.
pkgs="$pkgs libavformat-dev libavcodec-dev libswscale-dev libavutil-dev"
# What packaging needs: dpkg-shlibdeps (dpkg-dev, with file), lintian, and
# the validators of the desktop entries, metainfo, man pages and XML files.
check="dpkg-dev file lintian desktop-file-utils appstream mandoc man-db libxml2-utils"
web_pkgs="emscripten make dpkg-dev python3"
case "$1" in
  # clang and its runtime (libFuzzer, the sanitizers) for tests/fuzz.
  test) pkgs="$pkgs libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-apps weston xscreensaver ffmpeg clang libclang-rt-14-dev $check $web_pkgs chromium" ;;
  package) pkgs="$pkgs $check" ;;
  icons) pkgs="$pkgs imagemagick" ;;
  web) pkgs="cmake $web_pkgs" ;;
esac
# bench_gif_size's yardstick.
if [ "$1" = test ]; then pkgs="$pkgs gifsicle"; fi
# The modes that build for the browser.
web=""
case "$1" in test | web) web=1 ;; esac
# Root's commands: as root, else through sudo; without sudo, the command to
# run as root is named and the script stops.
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
no_root() {
  echo "deps.sh: $1" >&2
  echo "deps.sh: run as root: $2" >&2
  exit 1
}

missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing="$missing $p"
done
# Any node will do (emscripten runs on it; the browser tests are driven by
# it): Debian's only where there is none.
if [ -n "$web" ]; then
  command -v node >/dev/null 2>&1 || missing="$missing nodejs"
  if [ "$1" = test ] && ! command -v npm >/dev/null 2>&1; then missing="$missing npm"; fi
fi

updated=""
if [ -n "$missing" ]; then
  if [ -n "$sudo" ] && ! command -v sudo >/dev/null 2>&1; then
    no_root "missing Debian packages:$missing" \
      "apt-get update && apt-get install --no-install-recommends$missing"
  fi
  echo "installing:$missing"
  $sudo apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

if [ -n "$web" ]; then
  # giflib, zlib and libpng have no build for the browser: their sources
  # come from the Debian mirror this machine already uses, through a
  # deb-src entry added once.
  if ! grep -rqsE '^deb-src |^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # The first entry that is not the security archive, one-line or deb822,
    # with its signing key (apt refuses two keys for one source).
    line=$(grep -hsE '^deb (\[[^]]*\] )?https?://' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
      grep -v security | head -n 1)
    if [ -n "$line" ]; then
      entry="deb-src ${line#deb }"
      file=loom-deb-src.list
    else
      entry=$(awk -v suite="$codename" '
        /^URIs:/ { uri = $2 } /^Signed-By:/ { key = $2 }
        /^$/ { if (uri != "" && uri !~ /security/ && !done) { print_it(); done = 1 } uri = ""; key = "" }
        END { if (uri != "" && uri !~ /security/ && !done) print_it() }
        function print_it() {
          print "Types: deb-src\nURIs: " uri "\nSuites: " suite "\nComponents: main"
          if (key != "") print "Signed-By: " key
        }' /etc/apt/sources.list.d/*.sources 2>/dev/null)
      file=loom-deb-src.sources
    fi
    [ -n "$entry" ] && [ -n "$codename" ] || {
      echo "deps.sh: no Debian mirror found for the sources of giflib, zlib and libpng" >&2
      exit 1
    }
    if [ -n "$sudo" ] && ! command -v sudo >/dev/null 2>&1; then
      no_root "the sources of giflib, zlib and libpng need a deb-src entry" \
        "printf '%s\\n' '$entry' >/etc/apt/sources.list.d/$file && apt-get update"
    fi
    echo "adding a deb-src entry: /etc/apt/sources.list.d/$file"
    printf '%s\n' "$entry" | $sudo tee /etc/apt/sources.list.d/$file >/dev/null
    updated=""
  fi
  # apt-get source reads the source index, which an update fetches.
  if [ -z "$updated" ] && ! apt-get source --print-uris -qq giflib >/dev/null 2>&1; then
    if [ -n "$sudo" ] && ! command -v sudo >/dev/null 2>&1; then
      no_root "the index of Debian's sources is not fetched yet" "apt-get update"
    fi
    $sudo apt-get update -qq
  fi
fi

# The browser tests' driver, pinned by its lock file.
if [ "$1" = test ] && ! cmp -s tests/web/package-lock.json tests/web/node_modules/.loom-lock; then
  echo "installing tests/web/node_modules"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error &&
    cp package-lock.json node_modules/.loom-lock)
fi
exit 0
