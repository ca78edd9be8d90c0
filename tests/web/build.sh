#!/bin/sh
# The browser build for the web tests (scripts/web.sh build into build-web/),
# skipped (77) where its tools are missing; sh scripts/deps.sh test installs them.
cd "$(dirname "$0")/../.."
for tool in emcc node; do
  command -v $tool >/dev/null 2>&1 || { echo "skipped: no $tool (sh scripts/deps.sh test)"; exit 77; }
done
exec sh scripts/web.sh build
