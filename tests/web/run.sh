#!/bin/sh
# Runs one of the web tests (node:test); skipped (77) without node.
command -v node >/dev/null 2>&1 || { echo "skipped: no node (sh scripts/deps.sh test)"; exit 77; }
# Run directly, not under --test: a test program that skips exits with 77,
# which the runner would turn into a failure.
exec node "$@"
