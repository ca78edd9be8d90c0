#!/bin/sh
# Builds the three programs for the browser (installing what is missing)
# into build-web/ and serves the pages on 127.0.0.1.
#   sh scripts/web.sh [PORT]   build, then serve on http://127.0.0.1:PORT/ (8000; 0: any free one)
#   sh scripts/web.sh build    build only
set -e
port=${1:-8000}
case "$port" in
  build) ;;
  '' | *[!0-9]*) echo "web.sh: not a port number: $port" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
sh scripts/deps.sh web
out=build-web
mkdir -p "$out"

# giflib, zlib and libpng from Debian's sources: the versions the desktop
# build links. Each is fetched once into build-web/NAME.
fetch() {
  [ -f "$out/$1/$3" ] && return
  rm -rf "$out/$1-src" "$out/$1" && mkdir "$out/$1-src"
  (cd "$out/$1-src" && apt-get source -qq "$2" >/dev/null)
  mv "$out/$1-src"/*/ "$out/$1"
  rm -rf "$out/$1-src"
}
fetch giflib giflib gif_lib.h
fetch zlib zlib zlib.h
fetch libpng libpng1.6 png.h

# Emscripten's tools find their JavaScript modules here when the node that
# runs them is not Debian's.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DLOOM_TESTS=OFF -DLOOM_BENCH=OFF \
  -DLOOM_GIFLIB_SOURCE="$(pwd)/$out/giflib" -DLOOM_ZLIB_SOURCE="$(pwd)/$out/zlib" \
  -DLOOM_LIBPNG_SOURCE="$(pwd)/$out/libpng" >/dev/null
cmake --build "$out" -j"${JOBS:-$(nproc)}"

[ "$1" = build ] && exit 0
cd "$out/site"
exec python3 -c '
import http.server, sys
handler = http.server.SimpleHTTPRequestHandler
handler.extensions_map[".wasm"] = "application/wasm"
handler.extensions_map[".js"] = "text/javascript"
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler)
except (OSError, OverflowError) as e:
    sys.exit("web.sh: cannot serve on 127.0.0.1:%s: %s" % (sys.argv[1], getattr(e, "strerror", None) or e))
print("serving the pages on http://127.0.0.1:%d/ (Ctrl+C ends)" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$port"
